// Long runs say how far they are. Into a pipe or a file (as here) that is a plain line every few
// seconds, and record's per-board report comes as each board is done, not all at the end.
#include <gtest/gtest.h>

#include <string>

#include "platform/ScratchFolder.hpp"
#include "support/GameCommand.hpp"

namespace {

using testing_support::RunGame;
using testing_support::ScratchFolder;

}  // namespace

TEST(Progress, LongRunsWriteProgressLinesAndAClosingLineWhenNotOnATerminal) {
    ScratchFolder scratch;
    struct Case {
        std::vector<std::string> args;
        std::string line;     // a progress line while it runs
        std::string closing;  // the last word on how far it got
    };
    const Case cases[] = {
        {{"replay-check"}, "replay-check: ", "replay-check: 26129 drops in "},
        {{"play", "--headless", "--drops", "3000"}, "play: ", "play: 3000 drops in "},
    };
    for (const Case& c : cases) {
        auto args = c.args;
        args.insert(args.end(), {"--data-dir", (scratch / "data").string()});
        const auto run =
            RunGame(args, scratch / "out.txt", {"env", "PINFALL_PROGRESS_SECONDS=0.02"});
        ASSERT_EQ(run.code, 0) << run.output;
        const size_t progress = run.output.find(c.line);
        ASSERT_NE(progress, std::string::npos) << run.output;
        EXPECT_NE(run.output.find("%), ", progress), std::string::npos)
            << "a share and a rate: " << run.output;
        EXPECT_NE(run.output.find(c.closing), std::string::npos) << run.output;
    }
    const auto quiet = RunGame({"replay-check", "--data-dir", (scratch / "data").string()},
                               scratch / "quiet.txt", {"env", "PINFALL_PROGRESS=off"});
    EXPECT_EQ(quiet.output.find("replay-check: "), std::string::npos) << quiet.output;
}

// Records all seven boards: minutes under the address sanitizer on a busy machine.
TEST(Progress, RecordReportsEachBoardAsItIsDone) {
    ScratchFolder scratch;
    const auto run = RunGame({"record", "--jobs", "4", "--out", (scratch / "tables").string(),
                              "--data-dir", (scratch / "data").string()},
                             scratch / "out.txt", {"env", "PINFALL_PROGRESS_SECONDS=0.05"},
                             std::chrono::seconds(540));
    ASSERT_EQ(run.code, 0) << run.output;
    const size_t nine = run.output.find("9 slots: 30000 starts");
    const size_t ten = run.output.find("record 10 slots: ");
    ASSERT_NE(nine, std::string::npos) << run.output;
    ASSERT_NE(ten, std::string::npos) << run.output;
    EXPECT_LT(nine, ten) << "the 9-slot board's report comes before the 10-slot board is recorded";
    EXPECT_NE(run.output.find("record: 7 boards in "), std::string::npos) << run.output;
}
