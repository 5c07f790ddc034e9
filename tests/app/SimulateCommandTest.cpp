// `pinfall simulate` as a designer runs it: the same seed gives the same report, in either mode,
// and the landings come out on the terminal, as a CSV and as a PNG chart.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/ScratchFolder.hpp"
#include "support/GameCommand.hpp"

namespace {

using testing_support::RunGame;
using testing_support::ScratchFolder;

// Reads the file byte for byte, since the PNG signature checked below holds line-ending bytes that
// a text-mode read may translate. A file that cannot be opened gives an empty string, so the
// caller's comparison fails.
std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The report without the line that says how long the run took.
std::string Report(const std::string& output) {
    std::istringstream lines(output);
    std::string kept, line;
    // Lines are dropped whole, so a differing time cannot reach the comparison; getline strips
    // each newline, hence it is put back.
    while (std::getline(lines, line))
        if (line.find(" simulation: ") == std::string::npos) kept += line + "\n";
    return kept;
}

}  // namespace

TEST(SimulateCommand, TheSameSeedGivesTheSameReportInBothModesWithTheLandingsPerSlot) {
    ScratchFolder scratch;
    // "--seed" only labels the plain mode here: the list below already carries `--seed 42`, and
    // only the "--fast" pass adds an argument.
    for (const char* mode : {"--seed", "--fast"}) {
        std::vector<std::string> args{"simulate",
                                      "--row",
                                      "10",
                                      "--start",
                                      "100000",
                                      "--bet",
                                      "100",
                                      "--count",
                                      "20000",
                                      "--seed",
                                      "42",
                                      "--data-dir",
                                      (scratch / "data").string()};
        if (std::string(mode) == "--fast") args.push_back("--fast");
        const auto a = RunGame(args, scratch / "a.txt");
        const auto b = RunGame(args, scratch / "b.txt");
        ASSERT_EQ(a.code, 0) << a.output;
        // Compares two runs of one mode; the two modes are never compared with each other.
        EXPECT_EQ(Report(a.output), Report(b.output)) << mode;
        EXPECT_NE(a.output.find("Low Kazancı = "), std::string::npos) << a.output;
        EXPECT_NE(a.output.find("exact balances: low "), std::string::npos) << a.output;
        // Row 10 gives 11 slots, one more than the row number.
        EXPECT_NE(a.output.find("landings per slot, 11 slots:"), std::string::npos) << a.output;
        EXPECT_NE(a.output.find("    slot 10 x"), std::string::npos) << a.output;
    }
}

TEST(SimulateCommand, WritesTheLandingsAsCsvAndAChartAndSaysWhenItCannot) {
    ScratchFolder scratch;
    const auto csv = scratch / "landings.csv", png = scratch / "chart.png";
    // No seed is passed, so the checks below rest on totals that hold wherever the balls land.
    const auto run = RunGame(
        {"simulate", "--row", "8", "--start", "100000", "--bet", "100", "--count", "5000", "--fast",
         "--csv", csv.string(), "--plot", png.string(), "--data-dir", (scratch / "data").string()},
        scratch / "out.txt");
    ASSERT_EQ(run.code, 0) << run.output;
    std::istringstream lines(Contents(csv));
    std::string line;
    // Takes the header off first, so the loop counts data rows only.
    std::getline(lines, line);
    EXPECT_EQ(line, "risk,slot,multiplier,landings,share");
    int rows = 0;
    long landed = 0;
    while (std::getline(lines, line)) {
        ++rows;
        // Reads up to the fourth field, the landings; the share after it stays unread. stol throws
        // on text that is no number, which fails the test.
        std::istringstream fields(line);
        std::string risk, slot, multiplier, landings;
        std::getline(fields, risk, ',');
        std::getline(fields, slot, ',');
        std::getline(fields, multiplier, ',');
        std::getline(fields, landings, ',');
        landed += std::stol(landings);
    }
    // Row 8 has 9 slots, with one line per slot for each of 3 risks: 27 lines. The count applies
    // to each risk, so the landings add up to 15000.
    EXPECT_EQ(rows, 3 * 9);
    EXPECT_EQ(landed, 3 * 5000) << "every simulated drop lands in a slot";
    // substr at 0 is valid even on an empty string, so a missing chart fails the comparison
    // instead of throwing.
    EXPECT_EQ(Contents(png).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    // Nothing here creates the folder "missing", so the CSV cannot be opened, and the run must
    // report that through its exit code as well as its output.
    const auto unwritable = RunGame(
        {"simulate", "--row", "8", "--start", "1000", "--bet", "100", "--count", "10", "--csv",
         (scratch / "missing" / "x.csv").string(), "--data-dir", (scratch / "data").string()},
        scratch / "bad.txt");
    EXPECT_EQ(unwritable.code, 1);
    EXPECT_NE(unwritable.output.find("cannot write"), std::string::npos) << unwritable.output;
}
