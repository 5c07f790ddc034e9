// Tuning files written by hand go wrong in every way a text can: none of it may stop the game.
#include "platform/kit/RemoteTuning.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

#include "platform/ScratchFolder.hpp"
#include "support/LogCapture.hpp"

namespace {

using engine::LogLevel;
using engine::RemoteTuning;
using testing_support::LogCapture;
using testing_support::ScratchFolder;

// Keeps the static tuning store empty around each test and captures the log, since these tests
// judge a refusal by its wording as well as by its result.
class TuningInputTest : public ::testing::Test {
protected:
    void SetUp() override { RemoteTuning::Clear(); }
    void TearDown() override { RemoteTuning::Clear(); }

    /// Loads `bytes` as the tuning file; expects it refused with exactly one line naming it.
    void ExpectRefused(const std::string& bytes, const std::string& reason) {
        auto path = scratch.Write("tuning.json", bytes);
        // Stored first so that the refused load has something to drop: the lookup below asks with
        // default 9, and getting 3 would mean old values were still in use.
        RemoteTuning::SetValuesForTest({{"balls", 3}});
        log.Clear();
        EXPECT_FALSE(RemoteTuning::Load(path.string()));
        EXPECT_EQ(RemoteTuning::GetInt("balls", 9), 9);
        // In a helper, a failed ASSERT returns from the helper only, so a loop that calls it goes
        // on to the next file.
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].level, LogLevel::Error);
        EXPECT_NE(log.entries[0].text.find(path.string()), std::string::npos);
        // An empty reason is found in any text, so such a case checks the refusal and the file
        // name but not the wording.
        EXPECT_NE(log.entries[0].text.find(reason), std::string::npos) << log.entries[0].text;
    }

    ScratchFolder scratch;
    LogCapture log;
};

TEST_F(TuningInputTest, NumbersThatOverflowAndRunawayNestingAreRefusedNotThrown) {
    // A number that overflows spoils the file even under a key called "unused": the whole text is
    // parsed before any key is looked up, so the good value beside it is lost as well.
    const std::pair<std::string, const char*> files[] = {
        {R"({"unused": 1e400})", "number overflow"},
        {R"({"low_percantage": 5, "unused": -1e400})", "number overflow"},
        {"{\"unused\": " + std::string(400, '9') + "}", ""},  // a 400-digit whole number
        {"{\"deep\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nested deeper"},
        {std::string(100000, '['), ""},
    };
    for (const auto& [bytes, reason] : files) {
        // Shortened because some of these texts run to 100000 characters and more.
        SCOPED_TRACE(bytes.substr(0, 40));
        ExpectRefused(bytes, reason);
    }
}

TEST_F(TuningInputTest, AMissingFileOrAFolderIsNamedForWhatItIs) {
    log.Clear();
    EXPECT_FALSE(RemoteTuning::Load((scratch / "typo.json").string()));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_TRUE(log.Contains("typo.json does not exist; playing with the defaults"));

    log.Clear();
    EXPECT_FALSE(RemoteTuning::Load(scratch.Path().string()));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_TRUE(log.Contains("is a folder, not a file"));
    // A folder must not reach the parser, or its message would blame the content.
    EXPECT_FALSE(log.Contains("not valid JSON"));
}

// A device never ends and a pipe may never be written: only a regular file of bounded size is
// read, and anything else is one line, at once.
TEST_F(TuningInputTest, ADeviceAPipeOrAHugeFileIsRefusedAtOnceInOneLine) {
    // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
    // does here, so the reader has to find out what the path is without waiting on it.
    const auto fifo = scratch / "tuning.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // 2u << 20 is 2097152, twice the limit of 1048576. The text is valid JSON, so size is the only
    // ground for refusing it.
    const auto huge = scratch.Write("huge.json", "{\"a\": \"" + std::string(2u << 20, 'x') + "\"}");
    const std::pair<std::string, const char*> files[] = {
        {"/dev/zero", "is not a regular file"},
        {fifo.string(), "is not a regular file"},
        {huge.string(), "is larger than 1048576 bytes"},
    };
    for (const auto& [path, reason] : files) {
        SCOPED_TRACE(path);
        log.Clear();
        // Runs on its own thread so that a load that blocks can be noticed after 20 seconds. The
        // path is captured through a named reference because a structured binding cannot be
        // captured directly before C++20.
        auto load =
            std::async(std::launch::async, [&file = path] { return RemoteTuning::Load(file); });
        if (load.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            // Release a reader stuck on the pipe so that the failure is reported, not a hang.
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            // Opening the write end wakes a blocked reader, and closing it gives that reader an
            // end of file. With O_NONBLOCK the open fails instead of waiting if nobody is reading.
            if (writer >= 0) ::close(writer);
            ADD_FAILURE() << "the load did not return";
        }
        // Waits for the load to finish, so the log is not read while the other thread may still
        // add to it.
        EXPECT_FALSE(load.get());
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_NE(log.entries[0].text.find(path + " " + reason), std::string::npos)
            << log.entries[0].text;
    }
}

TEST_F(TuningInputTest, ARangedLookupUsesTheDefaultOutsideItsRangeAndSaysWhich) {
    // One value above the range, one below it, and one on each end; the ends count as inside, so
    // 100 and 0 are returned unchanged.
    RemoteTuning::SetValuesForTest({{"chance", 150}, {"under", -10}, {"edge", 100}, {"zero", 0}});
    log.Clear();
    for (int ask = 0; ask < 3; ++ask) {
        EXPECT_EQ(RemoteTuning::GetInt("chance", 5, 0, 100), 5);
        EXPECT_EQ(RemoteTuning::GetInt("under", 5, 0, 100), 5);
    }
    EXPECT_EQ(RemoteTuning::GetInt("edge", 5, 0, 100), 100);
    EXPECT_EQ(RemoteTuning::GetInt("zero", 5, 0, 100), 0);
    // An absent key has no value to be out of range, so it gives the default and adds no line.
    EXPECT_EQ(RemoteTuning::GetInt("absent", 5, 0, 100), 5);
    ASSERT_EQ(log.entries.size(), 2u);  // once per bad key, however often it is asked
    // The lines come in the order of the first bad lookups, "chance" before "under". Each quotes
    // the value found, the range and the default used instead.
    EXPECT_EQ(log.entries[0].text, "Tuning value \"chance\" = 150 is outside 0..100; using 5");
    EXPECT_EQ(log.entries[1].text, "Tuning value \"under\" = -10 is outside 0..100; using 5");
}

TEST_F(TuningInputTest, ARecordReadsInlineOrAsTextAndABrokenOneIsReportedOnce) {
    const char* key = "record";
    RemoteTuning::SetValuesForTest({{key, {{"a", 1}}}});
    EXPECT_EQ(RemoteTuning::GetRecord(key), nlohmann::json({{"a", 1}}));
    // The same record as text inside a string: GetRecord parses it and returns an object just like
    // the inline form.
    RemoteTuning::SetValuesForTest({{key, R"({"a": 2})"}});
    EXPECT_EQ(RemoteTuning::GetRecord(key), nlohmann::json({{"a", 2}}));
    for (const nlohmann::json& silent : {nlohmann::json(""), nlohmann::json(nullptr)}) {
        RemoteTuning::SetValuesForTest({{key, silent}});
        EXPECT_EQ(RemoteTuning::GetRecord(key), std::nullopt);
    }
    EXPECT_TRUE(log.entries.empty());

    // Covers text that is not JSON, text holding an array, a number too large for a double, and a
    // plain 12. The string "null" is here too: it is text that parses to something other than an
    // object, so it is reported, while a real null passes silently.
    const nlohmann::json broken[] = {"{broken", "[1, 2]", R"({"a": 1e400})", 12, "null"};
    for (const auto& value : broken) {
        SCOPED_TRACE(value.dump());
        // Stored afresh for each value, which lets the same key be reported again; the two lookups
        // that follow must still share one warning.
        RemoteTuning::SetValuesForTest({{key, value}});
        log.Clear();
        EXPECT_EQ(RemoteTuning::GetRecord(key), std::nullopt);
        EXPECT_EQ(RemoteTuning::GetRecord(key), std::nullopt);
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].level, LogLevel::Warning);
        EXPECT_TRUE(log.Contains("\"record\""));
    }
}

}  // namespace
