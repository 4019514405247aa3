// What a screen reader hears of the Win32 windows through Microsoft Active Accessibility, which UI
// Automation reads the standard controls through as well.
#include "LogbookFlights.h"
#include "Win32WindowTest.h"
#include "common/WideText.h"
#include "forms/ChartText.h"
#include "forms/LogbookControls.h"
#include "forms/TForm1Controls.h"
#include "forms/TForm2Controls.h"
#include "ui/win32/Logbook.h"
#include "ui/win32/TForm1.h"
#include "ui/win32/TForm2.h"

#include <chrono>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

// windows.h comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <oleacc.h>
// clang-format on

namespace pimalorvesta {
namespace {

using forms::ControlFamily;
using testing::Win32WindowTest;

struct Heard {
    std::string Name;
    std::string Description;
    std::string Value;
    long Role = 0;
};

std::string FromBstr(BSTR text) {
    std::string result = text == nullptr ? std::string() : FromWide(text, SysStringLen(text));
    SysFreeString(text);
    return result;
}

// Asks the control's accessible object, as a screen reader does, for what it says of itself.
Heard Hear(HWND control) {
    Heard heard;
    IAccessible* accessible = nullptr;
    const HRESULT found =
        AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&accessible));
    if (FAILED(found) || accessible == nullptr) {
        ADD_FAILURE() << "no accessible object: " << std::hex << found << " answer "
                      << SendMessageA(control, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
        return heard;
    }
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if (accessible->get_accName(self, &text) == S_OK)
        heard.Name = FromBstr(text);
    text = nullptr;
    if (accessible->get_accDescription(self, &text) == S_OK)
        heard.Description = FromBstr(text);
    text = nullptr;
    if (accessible->get_accValue(self, &text) == S_OK)
        heard.Value = FromBstr(text);
    VARIANT role{};
    if (accessible->get_accRole(self, &role) == S_OK && role.vt == VT_I4)
        heard.Role = role.lVal;
    accessible->Release();
    return heard;
}

// What Windows' standard object says of a control by itself, without asking the control: its own
// rules, as a screen reader without our answers would read the control.
std::string StandardName(HWND control) {
    IAccessible* accessible = nullptr;
    if (FAILED(CreateStdAccessibleObject(control, OBJID_CLIENT, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&accessible))) ||
        accessible == nullptr)
        return "<no standard object>";
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    std::string name;
    if (accessible->get_accName(self, &text) == S_OK)
        name = FromBstr(text);
    accessible->Release();
    return name;
}

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

class AccessibilityTest : public Win32WindowTest {
protected:
    void SetUp() override {
        Win32WindowTest::SetUp();
        m_com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    }
    void TearDown() override {
        Win32WindowTest::TearDown();
        if (m_com)
            CoUninitialize();
    }

    // Every control with a name in its form is heard by that name and its hint; a label that names a
    // field stands just before it, where Windows' own rule looks for a field's name; a scroll bar
    // carries its name as its text; an arrow control is a spin button whose value is its field's.
    template <typename Form> static void ExpectHeardAsTheFormSays(HWND (*find)(const char*)) {
        for (const forms::ControlFacts& control : Form::kControls) {
            if (control.Accessible.Name[0] == '\0' || control.Family == ControlFamily::Label)
                continue;
            SCOPED_TRACE(control.Name);
            const HWND handle = find(control.Name);
            const Heard heard = Hear(handle);
            EXPECT_EQ(heard.Name, control.Accessible.Name);
            EXPECT_EQ(heard.Description, control.Hint);
            if (control.Accessible.Label >= 0) {
                const HWND before = GetWindow(handle, GW_HWNDPREV);
                EXPECT_EQ(before, find(Form::kControls[control.Accessible.Label].Name));
                EXPECT_EQ(TextOf(before), Form::kControls[control.Accessible.Label].Text);
                EXPECT_EQ(ClassOf(before), "Static");
                // Windows' own rule for a field (Wine 8 has it for edit controls) finds the same name.
                if (control.Family == ControlFamily::Edit || control.Family == ControlFamily::Memo) {
                    EXPECT_EQ(StandardName(handle), Form::kControls[control.Accessible.Label].Text);
                }
            }
            if (control.Family == ControlFamily::ScrollBar) {
                EXPECT_EQ(TextOf(handle), control.Accessible.Name);
            }
            if (control.Accessible.ValueField >= 0) {
                EXPECT_EQ(heard.Role, ROLE_SYSTEM_SPINBUTTON);
                EXPECT_EQ(heard.Value, TextOf(find(Form::kControls[control.Accessible.ValueField].Name)));
            }
        }
    }

private:
    bool m_com = false;
};

TEST_F(AccessibilityTest, TheMainWindowAndItsPanelAreHeardByTheirLabels) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ExpectHeardAsTheFormSays<forms::TForm1Form>(&InMain);
    EXPECT_EQ(Hear(InMain("NPEdit4")).Name, "E-Mail:");
    EXPECT_EQ(Hear(InMain("NPEdit4")).Description, "Your E-Mail Adress");
    EXPECT_EQ(Hear(InMain("Image1")).Name, "Background picture");
    EXPECT_EQ(Hear(InMain("Button4")).Name, "About Pimalorvesta");
}

TEST_F(AccessibilityTest, TheReportWindowIsHeardByItsLabelsAndItsArrowControlsByTheirFields) {
    ASSERT_NO_FATAL_FAILURE(StartReport());
    ExpectHeardAsTheFormSays<forms::TForm2Form>(&InReport);
    EXPECT_EQ(Hear(InReport("Edit7")).Name, "Fuel used:");
    EXPECT_EQ(Hear(InReport("Edit9")).Name, "Departure time, minutes");
    // The drop-down box's edit part, which has the focus while the pilot types, is heard as the box.
    const HWND airlineEdit = GetWindow(InReport("Airlinebox"), GW_CHILD);
    ASSERT_NE(airlineEdit, nullptr);
    EXPECT_EQ(Hear(airlineEdit).Name, "Airline:");

    const HWND hours = InReport("DThour_Scrollbar");
    EXPECT_EQ(Hear(hours).Value, "00");
    ClickArrow(hours, Arrow::Up, 2);
    EXPECT_EQ(TextOf(InReport("Edit8")), "02");
    EXPECT_EQ(Hear(hours).Value, "02");
    const HWND zone = InReport("TZ_scrollbar");
    ClickArrow(zone, Arrow::Down, 2);
    EXPECT_EQ(Hear(zone).Value, "-2");
    EXPECT_EQ(Hear(zone).Name, "Time zone change, hours");
}

TEST_F(AccessibilityTest, NamingLabelsKeepTheArrowKeysOnTheButtonsAndTheTabOrderAsItWas) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const HWND window = GetAncestor(InMain("Button3"), GA_ROOT);
    // "Save" is followed by the label of the first field: the arrow keys stay on the button.
    EXPECT_EQ(GetNextDlgGroupItem(window, InMain("Button3"), FALSE), InMain("Button3"));
    EXPECT_EQ(GetNextDlgTabItem(window, InMain("Button3"), FALSE), InMain("NPEdit1"));
    EXPECT_EQ(GetNextDlgTabItem(window, InMain("NPEdit1"), FALSE), InMain("NPEdit2"));
}

TEST_F(AccessibilityTest, TheLogbookNamesItsTableAndChartAndReadsTheChartAsHoursPerMonth) {
    WriteBytes("pilot.dat", testing::kPilotFile);
    WriteBytes("REP00001.TXT", testing::LogbookFileBytes(testing::LogbookFlight("Cessna", "01"),
                                                         "REP00001.TXT", {2024, 1, 15}));
    WriteBytes("REP00002.TXT", testing::LogbookFileBytes(testing::LogbookFlight("Dash 8-300", "02"),
                                                         "REP00002.TXT", {2024, 3, 2}));
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    Click(InMain("Button5"));
    ASSERT_TRUE(TheLogbookWindow->IsVisible());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (m_program->Logbook()->Reading() && std::chrono::steady_clock::now() < deadline) {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(1);
    }
    ASSERT_FALSE(m_program->Logbook()->Reading()) << "the reading did not end within a minute";

    const auto inLogbook = [](const char* name) {
        for (std::size_t index = 0; index < std::size(forms::LogbookForm::kControls); ++index)
            if (std::string(forms::LogbookForm::kControls[index].Name) == name)
                return TheLogbookWindow->ControlHandle(static_cast<int>(index));
        ADD_FAILURE() << "no control " << name;
        return static_cast<HWND>(nullptr);
    };
    EXPECT_EQ(Hear(inLogbook("FilterEdit")).Name, "Filter:");
    EXPECT_EQ(Hear(inLogbook("TotalsMemo")).Name, "Totals");
    EXPECT_EQ(Hear(TheLogbookWindow->Table()).Name, "Flights");
    const Heard chart = Hear(TheLogbookWindow->Chart());
    EXPECT_EQ(chart.Name, "Hours per month, the last 24 months");
    EXPECT_EQ(chart.Description, forms::HoursPerMonthText(TheLogbookWindow->ChartBars()));
    EXPECT_EQ(chart.Description, "January 2024: 1:30 hours, 1 flight; March 2024: 2:30 hours, 1 flight; no "
                                 "flights in the other months");
}

} // namespace
} // namespace pimalorvesta
