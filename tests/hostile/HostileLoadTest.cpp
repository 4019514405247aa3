#include "ChildProcess.h"
#include "HostileCases.h"
#include "ScriptedDesktop.h"
#include "TempWorkingDir.h"
#include "common/Errors.h"
#include "common/TextFile.h"
#include "profile/LookupList.h"
#include "profile/PilotProfile.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace pimalorvesta {
namespace {

using testing::ActAs;
using testing::ChildOutcome;
using testing::HostileCase;
using testing::HostileFolder;
using Fields = std::vector<std::string>;
using Snapshot = std::map<std::string, std::string>;

// Long enough for the 10 MB cases under the sanitizers on a busy machine; a hang ends here.
constexpr int kTimeoutSeconds = 90;
const char* const kNewEntry = "Piper";

enum class LoadPath { ReadLines, ProfileLoad, ListSeedAndLoad, Learning };

const char* PathName(LoadPath path) {
    switch (path) {
    case LoadPath::ReadLines:
        return "ReadLines";
    case LoadPath::ProfileLoad:
        return "ProfileLoad";
    case LoadPath::ListSeedAndLoad:
        return "ListSeedAndLoad";
    case LoadPath::Learning:
        return "Learning";
    }
    return "?";
}

const char* ResultName(ProfileLoadResult result) {
    switch (result) {
    case ProfileLoadResult::Ready:
        return "Ready";
    case ProfileLoadResult::Missing:
        return "Missing";
    case ProfileLoadResult::OlderVersion:
        return "OlderVersion";
    }
    return "?";
}

// Each action runs in a child and answers with fields; a file error becomes {"error", message}.
Fields Guarded(const std::function<Fields()>& action) {
    try {
        return action();
    } catch (const CoreError& error) {
        return {"error", error.what()};
    }
}

Fields ReadLinesAction(const std::string& file) {
    return Guarded([&] {
        Fields fields{"lines"};
        for (const std::string& line : ReadTextLines(file))
            fields.push_back(line);
        return fields;
    });
}

Fields ProfileLoadAction() {
    return Guarded([] {
        PilotProfile profile;
        const ProfileLoadResult result = LoadPilotProfile(profile);
        return Fields{ResultName(result),   profile.Name,  profile.Callsign,
                      profile.MemberNumber, profile.EMail, profile.ReportOffice};
    });
}

Fields ListSeedAndLoadAction(const std::string& file) {
    return Guarded([&] {
        SeedLookupList(file, kDefaultAircraft);
        const LookupListContent content = LoadLookupList(file);
        Fields fields{"entries", content.Text};
        fields.insert(fields.end(), content.Entries.begin(), content.Entries.end());
        return fields;
    });
}

// Learns an entry the file holds (which must write nothing), then a new one.
Fields LearningAction(const std::string& file, const std::string& knownEntry) {
    Fields fields = Guarded([&] {
        if (!knownEntry.empty())
            LearnLookupEntry(file, knownEntry);
        return Fields{"known learned"};
    });
    const Fields added = Guarded([&] {
        LearnLookupEntry(file, kNewEntry);
        return Fields{"new learned"};
    });
    fields.insert(fields.end(), added.begin(), added.end());
    return fields;
}

class HostileLoadTest : public testing::TempWorkingDirTest,
                        public ::testing::WithParamInterface<std::tuple<HostileCase, LoadPath>> {
protected:
    const HostileCase& Hostile() const { return std::get<0>(GetParam()); }
    LoadPath Path() const { return std::get<1>(GetParam()); }

    void ExpectErrorNaming(const Fields& fields, std::size_t at, const std::string& file) {
        ASSERT_GT(fields.size(), at + 1) << "no error reported";
        EXPECT_EQ(fields[at], "error");
        EXPECT_NE(fields[at + 1].find(file), std::string::npos)
            << "the error does not name the file: " << fields[at + 1];
        if (Hostile().NotAFile != nullptr) {
            EXPECT_EQ(fields[at + 1], "Cannot read \"" + (Dir() / file).string() + "\": it is " +
                                          Hostile().NotAFile + ", not a file");
        }
    }

    static void ExpectSameFolder(const Snapshot& before, const Snapshot& after) {
        for (const auto& [name, content] : after) {
            const auto earlier = before.find(name);
            if (earlier == before.end())
                ADD_FAILURE() << "new in the folder: " << name;
            else if (earlier->second != content)
                ADD_FAILURE() << name << " changed from " << testing::Abbreviate(earlier->second) << " to "
                              << testing::Abbreviate(content);
        }
        for (const auto& [name, content] : before) {
            if (after.count(name) == 0)
                ADD_FAILURE() << "gone from the folder: " << name;
        }
    }

    void CheckReadLines(const Fields& fields, const std::string& file) {
        if (!Hostile().Readable) {
            ExpectErrorNaming(fields, 0, file);
            return;
        }
        ASSERT_FALSE(fields.empty());
        ASSERT_EQ(fields[0], "lines") << testing::Abbreviate(fields.size() > 1 ? fields[1] : "");
        const Fields lines(fields.begin() + 1, fields.end());
        EXPECT_TRUE(lines == Hostile().Lines)
            << lines.size() << " lines read, expected " << Hostile().Lines.size();
    }

    void CheckProfileLoad(const Fields& fields) {
        Fields expected{ResultName(Hostile().Profile)};
        for (std::size_t line = 0; line < 5; ++line)
            expected.push_back(Hostile().Readable ? LineOrEmpty(Hostile().Lines, line) : "");
        EXPECT_TRUE(fields == expected)
            << "loaded: " << (fields.empty() ? "" : testing::Abbreviate(fields[0])) << " with "
            << fields.size() << " fields";
    }

    void CheckListSeedAndLoad(const Fields& fields, const std::string& file) {
        if (!Hostile().Readable) {
            ExpectErrorNaming(fields, 0, file);
            return;
        }
        ASSERT_GE(fields.size(), 2u);
        ASSERT_EQ(fields[0], "entries") << testing::Abbreviate(fields[1]);
        const Fields entries(fields.begin() + 2, fields.end());
        EXPECT_TRUE(std::is_permutation(entries.begin(), entries.end(), Hostile().Lines.begin(),
                                        Hostile().Lines.end()));
        EXPECT_EQ(fields[1], entries.empty() ? std::string() : entries.front());
    }

    void CheckLearning(const Fields& fields, const std::string& file, const Snapshot& before,
                       const Snapshot& after, const std::string& original) {
        if (!Hostile().Readable) {
            ASSERT_FALSE(fields.empty());
            EXPECT_EQ(fields[0], "known learned");
            ExpectErrorNaming(fields, 1, file);
            ExpectSameFolder(before, after);
            return;
        }
        ASSERT_GE(fields.size(), 2u);
        EXPECT_EQ(fields[0], "known learned") << testing::Abbreviate(fields.size() > 1 ? fields[1] : "");
        if (!Hostile().Writable) {
            ExpectErrorNaming(fields, 1, file);
            ExpectSameFolder(before, after);
            return;
        }
        EXPECT_EQ(fields[1], "new learned") << testing::Abbreviate(fields.size() > 2 ? fields[2] : "");
        Fields expected = Hostile().Lines;
        expected.push_back(kNewEntry);
        EXPECT_TRUE(ReadTextLines(file) == expected) << "the list did not gain exactly the new entry";
        // The text the file held is still there byte for byte; only what follows an end-of-text mark,
        // which is not text, may give way.
        const std::string text = original.substr(0, original.find(kEndOfText));
        EXPECT_EQ(ReadBytes(file).compare(0, text.size(), text), 0) << "the old text was changed";
        Snapshot unchanged = after;
        unchanged.erase(file);
        Snapshot previous = before;
        previous.erase(file);
        ExpectSameFolder(previous, unchanged);
    }
};

TEST_P(HostileLoadTest, LoadsOrReportsTheFileWithoutHangingCrashingOrWritingElsewhere) {
    const std::string file = Path() == LoadPath::ProfileLoad ? kPilotFileName : kAircraftListFileName;
    HostileFolder folder(Dir());
    try {
        Hostile().Make(folder, file);
    } catch (const std::exception& error) {
        FAIL() << "cannot prepare the case: " << error.what();
    }
    const Snapshot before = testing::SnapshotFolder();
    const std::string original =
        Path() == LoadPath::Learning && Hostile().Readable && Hostile().Writable ? ReadBytes(file) : "";
    const std::string known = Hostile().Readable && !Hostile().Lines.empty() ? Hostile().Lines.front() : "";

    const ChildOutcome outcome = testing::RunInChild(
        [&] {
            switch (Path()) {
            case LoadPath::ReadLines:
                return ReadLinesAction(file);
            case LoadPath::ProfileLoad:
                return ProfileLoadAction();
            case LoadPath::ListSeedAndLoad:
                return ListSeedAndLoadAction(file);
            case LoadPath::Learning:
                return LearningAction(file, known);
            }
            return Fields{};
        },
        Hostile().Actor, kTimeoutSeconds);
    ASSERT_EQ(outcome.How, ChildOutcome::End::Finished) << testing::Describe(outcome);

    const Snapshot after = testing::SnapshotFolder();
    switch (Path()) {
    case LoadPath::ReadLines:
        CheckReadLines(outcome.Fields, file);
        ExpectSameFolder(before, after);
        break;
    case LoadPath::ProfileLoad:
        CheckProfileLoad(outcome.Fields);
        ExpectSameFolder(before, after);
        break;
    case LoadPath::ListSeedAndLoad:
        CheckListSeedAndLoad(outcome.Fields, file);
        ExpectSameFolder(before, after);
        break;
    case LoadPath::Learning:
        CheckLearning(outcome.Fields, file, before, after, original);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(BadInput, HostileLoadTest,
                         ::testing::Combine(::testing::ValuesIn(testing::HostileCases()),
                                            ::testing::Values(LoadPath::ReadLines, LoadPath::ProfileLoad,
                                                              LoadPath::ListSeedAndLoad, LoadPath::Learning)),
                         [](const ::testing::TestParamInfo<std::tuple<HostileCase, LoadPath>>& info) {
                             return testing::CaseName(std::get<0>(info.param)) + "_" +
                                    PathName(std::get<1>(info.param));
                         });

class DeletedWhileRunningTest : public testing::TempWorkingDirTest {};

TEST_F(DeletedWhileRunningTest, LearningNamesTheVanishedListAndDoesNotRecreateIt) {
    SeedLookupList(kAircraftListFileName, kDefaultAircraft);
    ASSERT_EQ(LoadLookupList(kAircraftListFileName).Text, kDefaultAircraft);
    std::filesystem::remove(kAircraftListFileName);

    const ChildOutcome outcome = testing::RunInChild([] { return LearningAction(kAircraftListFileName, ""); },
                                                     ActAs::CurrentUser, kTimeoutSeconds);
    ASSERT_EQ(outcome.How, ChildOutcome::End::Finished) << testing::Describe(outcome);
    ASSERT_EQ(outcome.Fields.size(), 3u) << testing::Describe(outcome);
    EXPECT_EQ(outcome.Fields[1], "error");
    EXPECT_NE(outcome.Fields[2].find(kAircraftListFileName), std::string::npos) << outcome.Fields[2];
    EXPECT_TRUE(DirectoryNames().empty());
}

TEST_F(DeletedWhileRunningTest, ReadingAVanishedProfileNamesIt) {
    WriteBytes(kPilotFileName, "Jane Doe\r\nKMA042\r\n4711\r\n");
    PilotProfile profile;
    ASSERT_EQ(LoadPilotProfile(profile), ProfileLoadResult::Ready);
    std::filesystem::remove(kPilotFileName);

    const ChildOutcome outcome = testing::RunInChild([] { return ReadLinesAction(kPilotFileName); },
                                                     ActAs::CurrentUser, kTimeoutSeconds);
    ASSERT_EQ(outcome.How, ChildOutcome::End::Finished) << testing::Describe(outcome);
    ASSERT_EQ(outcome.Fields.size(), 2u) << testing::Describe(outcome);
    EXPECT_EQ(outcome.Fields[0], "error");
    EXPECT_NE(outcome.Fields[1].find(kPilotFileName), std::string::npos) << outcome.Fields[1];
    EXPECT_TRUE(DirectoryNames().empty());
}

} // namespace
} // namespace pimalorvesta
