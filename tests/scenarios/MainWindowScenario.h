#pragma once

#include "ScenarioTest.h"
#include "forms/BuildSettings.h"
#include "forms/TForm1Controls.h"

#include <gtest/gtest.h>

namespace pimalorvesta::testing {

// The main window's fixture: the New Pilot panel as the scenarios check and fill it.
class MainWindowScenario : public ScenarioTest {
protected:
    using Main = forms::TForm1Control;

    // The panel is up and "New Report" and "Quit" wait for a profile; "?" works regardless.
    void ExpectPanelAsking() {
        for (const Main control :
             {Main::NewPilotBox, Main::NameLabel, Main::NPEdit1, Main::NPEdit5, Main::Button3})
            EXPECT_TRUE(IsShown(In(control))) << forms::TForm1Form::kControls[static_cast<int>(control)].Name;
        EXPECT_FALSE(IsEnabled(In(Main::Button1)));
        EXPECT_FALSE(IsEnabled(In(Main::Button2)));
        EXPECT_TRUE(IsEnabled(In(Main::Button4)));
        EXPECT_TRUE(HasFocus(In(Main::Button3)));
    }

    void ExpectPanelFieldsEmpty() {
        for (const Main control : {Main::NPEdit1, Main::NPEdit2, Main::NPEdit3, Main::NPEdit4})
            EXPECT_EQ(Read(In(control)), "") << forms::TForm1Form::kControls[static_cast<int>(control)].Name;
        EXPECT_EQ(Read(In(Main::NPEdit5)), build::kReportOffice);
    }

    void TypeProfile() {
        TypeInto(In(Main::NPEdit1), "Jane Doe");
        TypeInto(In(Main::NPEdit2), "KMA042");
        TypeInto(In(Main::NPEdit3), "4711");
        TypeInto(In(Main::NPEdit4), "jane@example.org");
    }
};

} // namespace pimalorvesta::testing
