#pragma once

#include <vector>

namespace pimalorvesta::testing {

// The arrow controls of the report window stepped to both ends, as the window tests of every toolkit
// drive them: what the field beside each shows after each step, and where the control stands.
struct ArrowStep {
    bool up;
    int times;
    const char* shown;
    int position;
};

struct ArrowControlCase {
    const char* control;
    const char* field;
    std::vector<ArrowStep> steps;
};

inline const std::vector<ArrowControlCase>& ArrowControlCases() {
    static const std::vector<ArrowControlCase> cases = {
        {"DThour_Scrollbar", "Edit8", {{false, 1, "23", 0}, {true, 1, "00", 23}, {true, 1, "01", 22}}},
        {"DTmin_Scrollbar", "Edit9", {{false, 1, "59", 0}, {true, 1, "00", 59}, {true, 1, "01", 58}}},
        {"AThour_ScrollBar", "Edit12", {{false, 1, "23", 0}, {true, 1, "00", 23}}},
        {"ATmin_ScrollBar", "Edit13", {{false, 1, "59", 0}, {true, 1, "00", 59}}},
        {"TZ_scrollbar",
         "Edit14",
         {{true, 5, "5", -5}, {true, 1, "5", -5}, {false, 10, "-5", 5}, {false, 1, "-5", 5}}},
        // The aboard control's lower end (1 person) by its down arrow; the upper end is reached by typing.
        {"NO_Scrollbar", "Edit2", {{false, 1, "1", 500}, {true, 1, "2", 499}}},
    };
    return cases;
}

} // namespace pimalorvesta::testing
