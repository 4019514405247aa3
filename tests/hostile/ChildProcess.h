#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pimalorvesta::testing {

// What became of an action run in a child process: a hang or a crash must fail one case, not stall or
// end the whole test program.
struct ChildOutcome {
    enum class End { Finished, Hung, Crashed };
    End How = End::Finished;
    std::string Detail; // the signal or exit status when the child did not finish normally
    std::vector<std::string> Fields;
};

// Which user the child acts as. Root reads every file whatever its permission bits, so cases about
// permissions run as an ordinary user.
enum class ActAs { CurrentUser, OrdinaryUser };

// The uid and gid the child takes for ActAs::OrdinaryUser when the tests run as root.
inline constexpr unsigned kOrdinaryUserId = 65534;

// Runs action in a forked child and returns the fields it produced. A child that has not finished
// within timeoutSeconds is killed and reported as hung.
ChildOutcome RunInChild(const std::function<std::vector<std::string>()>& action, ActAs actor,
                        int timeoutSeconds);

std::string Describe(const ChildOutcome& outcome);

} // namespace pimalorvesta::testing
