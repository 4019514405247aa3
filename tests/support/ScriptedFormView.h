#pragma once

#include "forms/ControlFacts.h"
#include "forms/FormView.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace pimalorvesta::testing {

// A window's view played by a script, for testing a presenter without a toolkit. It keeps what the
// presenter shows in each control and answers as both toolkits' controls do: a field whose text is
// set reports the change as a typed one does, and an arrow control reports a step, within its range,
// but leaves moving to the presenter, as a Win32 scroll bar does. The test acts as the pilot.
template <typename View, typename Form> class ScriptedFormView : public View {
public:
    using Control = typename Form::Control;

    struct ControlState {
        std::string Text;
        std::vector<std::string> Lines;
        bool Checked = false;
        bool Enabled = true;
        bool Shown = true;
        int Minimum = 0;
        int Maximum = 0;
        int Position = 0;
        std::optional<UnsortedLookupList> List;
        std::string Picture; // "file:NAME" or "built-in"
    };

    // Every control starts with the text its form gives it.
    ScriptedFormView() : m_controls(std::size(Form::kControls)) {
        for (std::size_t index = 0; index < m_controls.size(); ++index)
            m_controls[index].Text = Form::kControls[index].Text;
    }

    // The presenter that hears of the pilot's actions.
    void Listen(forms::FormEvents<Form>& events) { m_events = &events; }

    // --- the pilot
    // Replaces a control's text as typing over it does. A multi-line box displays each paragraph as one
    // line, as a box does with short ones.
    void Type(Control control, const std::string& text) {
        SetBoxText(control, text);
        if (Form::kControls[Index(control)].Family == forms::ControlFamily::Edit)
            Events().TextChanged(static_cast<typename Form::Edit>(control));
    }
    void Click(typename Form::Button button) { Events().Click(button); }
    // One press of an arrow: up lowers the position by one, down raises it, within the range.
    void StepArrow(typename Form::ScrollBar control, bool up, int times = 1) {
        for (int i = 0; i < times; ++i) {
            const ControlState& bar = State(static_cast<Control>(control));
            const int position = std::clamp(bar.Position + (up ? -1 : 1), bar.Minimum, bar.Maximum);
            if (position != bar.Position)
                Events().ArrowChanged(control, position);
        }
    }
    void Close() { Events().CloseRequested(); }
    // The lines a multi-line box displays once it has wrapped a long text at its width.
    void Wrap(Control memo, std::vector<std::string> lines) {
        State(memo).Text.clear();
        for (const std::string& line : lines)
            State(memo).Text += line;
        State(memo).Lines = std::move(lines);
    }
    // Picks one radio button of a group, which unchecks the others of its frame.
    void Check(Control radio) {
        for (std::size_t index = 0; index < m_controls.size(); ++index) {
            if (Form::kControls[index].Family == forms::ControlFamily::RadioButton)
                m_controls[index].Checked = index == Index(radio);
        }
    }
    // Whether ShowPictureFile reads the files it is given.
    void SetPictureFilesReadable(bool readable) { m_picturesReadable = readable; }

    // --- what the presenter left
    const ControlState& Of(Control control) const { return m_controls.at(Index(control)); }
    std::optional<Control> Focused() const { return m_focus; }
    bool Selected(Control field) const { return m_selected.count(Index(field)) != 0; }
    bool WindowShown() const { return m_windowShown; }
    // "show" and "hide" of the window, in order.
    const std::vector<std::string>& WindowChanges() const { return m_windowChanges; }

    // --- the view interface
    FileText Text(Control control) const override { return {Of(control).Text}; }
    void SetText(Control control, const Utf8Text& text) override { SetText(control, AsFileText(text)); }
    void SetText(Control control, const FileText& text) override {
        SetBoxText(control, text.Bytes);
        // Both toolkits' single-line fields report every change of their text.
        if (Form::kControls[Index(control)].Family == forms::ControlFamily::Edit)
            Events().TextChanged(static_cast<typename Form::Edit>(control));
    }
    std::vector<FileText> Lines(Control control) const override {
        Expect(control, forms::ControlFamily::Memo);
        std::vector<FileText> lines;
        for (const std::string& line : Of(control).Lines)
            lines.push_back({line});
        return lines;
    }
    bool IsChecked(Control control) const override {
        Expect(control, forms::ControlFamily::RadioButton);
        return Of(control).Checked;
    }
    void SetChecked(Control control, bool checked) override {
        Expect(control, forms::ControlFamily::RadioButton);
        State(control).Checked = checked;
    }
    void FillList(Control box, UnsortedLookupList list) override {
        Expect(box, forms::ControlFamily::ComboBox);
        State(box).Text = list.Text;
        State(box).List = std::move(list);
    }
    void SetArrowRange(Control control, int minimum, int maximum) override {
        Expect(control, forms::ControlFamily::ScrollBar);
        State(control).Minimum = minimum;
        State(control).Maximum = maximum;
    }
    void SetPosition(Control control, int position) override {
        Expect(control, forms::ControlFamily::ScrollBar);
        State(control).Position = position;
    }
    void Enable(Control control, bool enabled) override { State(control).Enabled = enabled; }
    void Show(Control control, bool shown) override { State(control).Shown = shown; }
    void Focus(Control control) override {
        m_focus = control;
        m_selected.clear();
    }
    void SelectAll(Control control) override {
        Expect(control, forms::ControlFamily::Edit);
        m_selected.insert(Index(control));
    }
    bool ShowPictureFile(Control picture, const std::string& file) override {
        Expect(picture, forms::ControlFamily::Picture);
        if (!m_picturesReadable)
            return false;
        State(picture).Picture = "file:" + file;
        return true;
    }
    void ShowBuiltInPicture(Control picture) override {
        Expect(picture, forms::ControlFamily::Picture);
        State(picture).Picture = "built-in";
    }
    void ShowWindow() override {
        m_windowShown = true;
        m_windowChanges.push_back("show");
    }
    void HideWindow() override {
        m_windowShown = false;
        m_windowChanges.push_back("hide");
    }

private:
    static std::size_t Index(Control control) { return static_cast<std::size_t>(control); }

    ControlState& State(Control control) { return m_controls.at(Index(control)); }

    // A multi-line box displays each paragraph of its text as one line, as a box does with short ones.
    void SetBoxText(Control control, const std::string& text) {
        State(control).Text = text;
        if (Form::kControls[Index(control)].Family != forms::ControlFamily::Memo)
            return;
        std::vector<std::string> lines;
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        State(control).Lines = lines;
    }

    // A presenter that treats a control as one of another family would fail in a toolkit.
    static void Expect(Control control, forms::ControlFamily family) {
        if (Form::kControls[Index(control)].Family != family)
            throw std::logic_error(std::string("the presenter used ") + Form::kControls[Index(control)].Name +
                                   " as a control of another kind");
    }

    forms::FormEvents<Form>& Events() const {
        if (m_events == nullptr)
            throw std::logic_error("the scripted view has no presenter to tell");
        return *m_events;
    }

    std::vector<ControlState> m_controls;
    forms::FormEvents<Form>* m_events = nullptr;
    std::optional<Control> m_focus;
    std::set<std::size_t> m_selected;
    bool m_picturesReadable = true;
    bool m_windowShown = false;
    std::vector<std::string> m_windowChanges;
};

} // namespace pimalorvesta::testing
