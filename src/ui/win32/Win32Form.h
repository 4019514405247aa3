#pragma once

#include "forms/FormView.h"
#include "profile/LookupList.h"
#include "ui/win32/Controls.h"
#include "ui/win32/FormWindow.h"

#include <cstddef>
#include <string>
#include <vector>
#include <windows.h>

namespace pimalorvesta::win32 {

// A Win32 window's side of its presenter's view interface, View, for the window's form description
// Form, whose control table Layout the build generates from the same form. The window itself
// implements what is particular to it.
template <typename View, typename Form> class Win32FormView : public FormWindow, public View {
public:
    using Control = typename Form::Control;

    FileText Text(Control control) const override { return ShownFileText(Id(control)); }
    void SetText(Control control, const FileText& text) override { SetFileText(Id(control), text); }
    void SetText(Control control, const Utf8Text& text) override { SetUtf8Text(Id(control), text); }
    std::vector<FileText> Lines(Control control) const override {
        std::vector<FileText> lines;
        for (std::string& line : ShownLines(Id(control)))
            lines.push_back({std::move(line)});
        return lines;
    }
    bool IsChecked(Control control) const override { return Find<ButtonCtrl>(Id(control)).IsChecked(); }
    void SetChecked(Control control, bool checked) override {
        Find<ButtonCtrl>(Id(control)).SetChecked(checked);
    }
    void FillList(Control box, UnsortedLookupList list) override {
        SetListEntries(Id(box), SortLookupEntries(std::move(list.Lines)).Strings());
        SetFileText(Id(box), FileText{list.Text});
    }
    void SetArrowRange(Control control, int minimum, int maximum) override {
        Find<ScrollBarCtrl>(Id(control)).SetRange(minimum, maximum);
    }
    void SetPosition(Control control, int position) override {
        Find<ScrollBarCtrl>(Id(control)).SetPosition(position);
    }
    void Enable(Control control, bool enabled) override { Find(Id(control)).Enable(enabled); }
    void Show(Control control, bool shown) override { ShowControl(Id(control), shown); }
    void Focus(Control control) override { FocusControl(Id(control)); }
    void SelectAll(Control control) override { Find<EditCtrl>(Id(control)).SelectAll(); }
    bool ShowPictureFile(Control picture, const std::string& file) override {
        return ShowPictureFromFile(Id(picture), file);
    }
    void ShowBuiltInPicture(Control picture) override { ShowPictureOfRole(Id(picture)); }

    void ShowWindow() override { Show(); }
    void HideWindow() override { Hide(); }

    using FormWindow::Show;

protected:
    template <std::size_t Count>
    Win32FormView(const ControlDefinition (&layout)[Count], const WindowDefinition& window,
                  int backgroundColour, const char* className)
        : FormWindow(window, layout, backgroundColour, className) {}

    // Hands the controls' events to the presenter.
    void Bind(forms::FormEvents<Form>& events) { m_events = &events; }

    void Click(int id) override {
        if (m_events != nullptr)
            m_events->Click(static_cast<typename Form::Button>(id));
    }
    void TextChange(int id) override {
        if (m_events != nullptr)
            m_events->TextChanged(static_cast<typename Form::Edit>(id));
    }
    void ArrowChange(int id, int position) override {
        if (m_events != nullptr)
            m_events->ArrowChanged(static_cast<typename Form::ScrollBar>(id), position);
    }
    void CloseRequest() override {
        if (m_events != nullptr)
            m_events->CloseRequested();
    }

private:
    static int Id(Control control) { return static_cast<int>(control); }

    forms::FormEvents<Form>* m_events = nullptr;
};

} // namespace pimalorvesta::win32
