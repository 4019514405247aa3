#include "ScenarioFixture.h"
#include "forms/SimBriefFetch.h"
#include "ui/win32/TForm1.h"
#include "ui/win32/TForm2.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <iterator>

namespace pimalorvesta::testing {
namespace {

template <typename Form> bool IsControlOf(int index) {
    return index >= 0 && index < static_cast<int>(std::size(Form::kControls));
}

win32::FormWindow* FormOf(Window window) {
    win32::FormWindow* form = nullptr;
    if (window == Window::Main)
        form = Form1;
    else
        form = Form2;
    if (form == nullptr)
        ADD_FAILURE() << "the window is not made";
    return form;
}

} // namespace

HWND ScenarioTest::HandleOf(Control control) {
    const bool known = control.window == Window::Main ? IsControlOf<forms::TForm1Form>(control.index)
                                                      : IsControlOf<forms::TForm2Form>(control.index);
    const win32::FormWindow* form = FormOf(control.window);
    const HWND handle = known && form != nullptr ? form->ControlHandle(control.index) : nullptr;
    if (handle == nullptr)
        ADD_FAILURE() << "no control of id " << control.index;
    return handle;
}

HWND ScenarioTest::HandleOf(Window window) {
    const win32::FormWindow* form = FormOf(window);
    return form == nullptr ? nullptr : form->Handle();
}

void ScenarioTest::TypeInto(Control control, const std::string& text) {
    TypeOver(HandleOf(control), text);
}

void ScenarioTest::ClickOn(Control control) {
    Click(HandleOf(control));
}

void ScenarioTest::Press(Control control, Key key) {
    PressKey(HandleOf(control), key == Key::Enter ? VK_RETURN : key == Key::Space ? VK_SPACE : VK_TAB);
}

void ScenarioTest::ClickArrowOf(Control control, ArrowDirection arrow, int times) {
    ClickArrow(HandleOf(control), arrow == ArrowDirection::Up ? Arrow::Up : Arrow::Down, times);
}

std::string ScenarioTest::Read(Control control) {
    return TextOf(HandleOf(control));
}

std::vector<std::string> ScenarioTest::ItemsOf(Control control) {
    const HWND box = HandleOf(control);
    std::vector<std::string> items;
    const LRESULT count = SendMessageA(box, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::string item(static_cast<std::size_t>(SendMessageA(box, CB_GETLBTEXTLEN, i, 0)) + 1, '\0');
        item.resize(static_cast<std::size_t>(
            SendMessageA(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()))));
        items.push_back(item);
    }
    return items;
}

void ScenarioTest::Choose(Control control, int item) {
    SendMessageA(HandleOf(control), CB_SETCURSEL, static_cast<WPARAM>(item), 0);
}

int ScenarioTest::PositionOf(Control control) {
    return Win32WindowTest::PositionOf(HandleOf(control));
}

bool ScenarioTest::IsChecked(Control control) {
    return SendMessageA(HandleOf(control), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool ScenarioTest::IsShown(Control control) {
    return Win32WindowTest::IsShown(HandleOf(control));
}

bool ScenarioTest::IsEnabled(Control control) {
    return IsWindowEnabled(HandleOf(control)) != FALSE;
}

bool ScenarioTest::HasFocus(Control control) {
    return GetFocus() == HandleOf(control);
}

bool ScenarioTest::IsShown(Window window) {
    const win32::FormWindow* form = FormOf(window);
    return form != nullptr && form->IsVisible();
}

std::string ScenarioTest::CaptionOf(Window window) {
    const win32::FormWindow* form = FormOf(window);
    return form == nullptr ? std::string() : form->Caption();
}

WindowSize ScenarioTest::ClientSizeOf(Window window) {
    const SIZE size = ClientSize(HandleOf(window));
    return {static_cast<int>(size.cx), static_cast<int>(size.cy)};
}

void ScenarioTest::CloseByTitleBar(Window window) {
    SendMessageA(HandleOf(window), WM_CLOSE, 0, 0);
}

void ScenarioTest::ExpectTheProgramGoesOnWith(Window window) {
    EXPECT_TRUE(IsWindow(HandleOf(window)));
    EXPECT_FALSE(TakeQuitMessage());
}

Place ScenarioTest::PlaceOf(Control control) {
    const RECT place = Win32WindowTest::PlaceOf(HandleOf(control));
    return {static_cast<int>(place.left), static_cast<int>(place.top),
            static_cast<int>(place.right - place.left), static_cast<int>(place.bottom - place.top)};
}

std::optional<std::string> ScenarioTest::HintOf(Control control) {
    return HintOver(HandleOf(control.window), HandleOf(control));
}

void ScenarioTest::FetchSimBriefPlansWith(HttpsFetcher& fetcher) {
    Form2->FetchSimBriefPlansWith(fetcher, kSimBriefFetchAddress);
}

} // namespace pimalorvesta::testing
