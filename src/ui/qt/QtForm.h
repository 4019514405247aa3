#pragma once

#include "forms/ControlFacts.h"
#include "forms/FormView.h"

#include <QWidget>
#include <cstddef>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace pimalorvesta {

// The controls of a Qt window made from its Designer form, reached by their index in the form's
// generated control list. What a view does with a control is the same for every window, so it is here
// once, by the control's Qt class; the windows only name their form.
class QtControls {
public:
    // Finds every control of the form in window, whose setupUi has run, and gives the controls what
    // the form says and Qt does not do by itself: the small bold print of bold labels, the character
    // limits of boxes, editable boxes that keep what is typed exactly as typed, and what a screen
    // reader announces of each control (name, description, label, an arrow control's value).
    void Bind(QWidget& window, const forms::ControlFacts* facts, std::size_t count);

    QWidget* At(int index) const;

    std::string Text(int index) const;
    void SetText(int index, const std::string& text);
    std::vector<std::string> Lines(int index) const;
    bool IsChecked(int index) const;
    void SetChecked(int index, bool checked);
    void FillList(int index, UnsortedLookupList list);
    void SetArrowRange(int index, int minimum, int maximum);
    void SetPosition(int index, int position);
    void Enable(int index, bool enabled);
    void Show(int index, bool shown);
    void Focus(int index);
    void SelectAll(int index);
    bool ShowPictureFile(int index, const std::string& file);
    void ShowBuiltInPicture(int index);

    struct Handlers {
        std::function<void(int)> Click;
        std::function<void(int)> TextChanged;
        std::function<void(int, int)> ArrowChanged;
    };
    // Hands the pilot's actions on each control to the handler of its family.
    void Connect(QObject* context, Handlers handlers);

private:
    const forms::ControlFacts* m_facts = nullptr;
    std::vector<QWidget*> m_controls;
    QObject* m_noAltLetters = nullptr; // owned by the window
    QObject* m_arrowFocus = nullptr;   // owned by the window
};

// A Qt window's side of its presenter's view interface, View, for the window's form description Form.
// The window itself implements what is particular to it.
template <typename View, typename Form> class QtFormView : public View {
public:
    using Control = typename Form::Control;

    FileText Text(Control control) const override { return {m_controls.Text(Index(control))}; }
    // A file's line shows in its own encoding; UTF-8 decodes to itself, so both kinds take one way in.
    void SetText(Control control, const FileText& text) override {
        m_controls.SetText(Index(control), text.Bytes);
    }
    void SetText(Control control, const Utf8Text& text) override {
        m_controls.SetText(Index(control), text.Utf8);
    }
    std::vector<FileText> Lines(Control control) const override {
        std::vector<FileText> lines;
        for (std::string& line : m_controls.Lines(Index(control)))
            lines.push_back({std::move(line)});
        return lines;
    }
    bool IsChecked(Control control) const override { return m_controls.IsChecked(Index(control)); }
    void SetChecked(Control control, bool checked) override {
        m_controls.SetChecked(Index(control), checked);
    }
    void FillList(Control box, UnsortedLookupList list) override {
        m_controls.FillList(Index(box), std::move(list));
    }
    void SetArrowRange(Control control, int minimum, int maximum) override {
        m_controls.SetArrowRange(Index(control), minimum, maximum);
    }
    void SetPosition(Control control, int position) override {
        m_controls.SetPosition(Index(control), position);
    }
    void Enable(Control control, bool enabled) override { m_controls.Enable(Index(control), enabled); }
    void Show(Control control, bool shown) override { m_controls.Show(Index(control), shown); }
    void Focus(Control control) override { m_controls.Focus(Index(control)); }
    void SelectAll(Control control) override { m_controls.SelectAll(Index(control)); }
    bool ShowPictureFile(Control picture, const std::string& file) override {
        return m_controls.ShowPictureFile(Index(picture), file);
    }
    void ShowBuiltInPicture(Control picture) override { m_controls.ShowBuiltInPicture(Index(picture)); }

    void ShowWindow() override {
        m_window->show();
        m_window->activateWindow();
    }
    void HideWindow() override { m_window->hide(); }

    // The control's widget, for the window's own needs.
    QWidget* Widget(Control control) const { return m_controls.At(Index(control)); }

protected:
    // Once the window's setupUi has run: finds the controls, whose events go to the events listening
    // from then on (ListenTo).
    void BindControls(QWidget& window) {
        m_window = &window;
        m_controls.Bind(window, Form::kControls, std::size(Form::kControls));
        m_controls.Connect(&window, {[this](int index) {
                                         if (m_events != nullptr)
                                             m_events->Click(static_cast<typename Form::Button>(index));
                                     },
                                     [this](int index) {
                                         if (m_events != nullptr)
                                             m_events->TextChanged(static_cast<typename Form::Edit>(index));
                                     },
                                     [this](int index, int position) {
                                         if (m_events != nullptr)
                                             m_events->ArrowChanged(
                                                 static_cast<typename Form::ScrollBar>(index), position);
                                     }});
    }
    void ListenTo(forms::FormEvents<Form>& events) { m_events = &events; }

private:
    static int Index(Control control) { return static_cast<int>(control); }

    QWidget* m_window = nullptr;
    QtControls m_controls;
    forms::FormEvents<Form>* m_events = nullptr;
};

} // namespace pimalorvesta
