/*
 * Checks reading and writing of whole files and of slices directly on paths in a scratch folder.
 * Results are compared both by return value and by the captured log, because the calls differ in
 * what they report: whole reads stay silent on a missing file, while failed writes and bad slice
 * reads log an error.
 */
#include "foundation/FileIO.hpp"

#include <gtest/gtest.h>

#include "platform/ScratchFolder.hpp"
#include "support/LogCapture.hpp"

namespace {

using testing_support::FileBytes;
using testing_support::LogCapture;
using testing_support::ScratchFolder;
using Bytes = std::vector<uint8_t>;

class FileIOTest : public ::testing::Test {
protected:
    ScratchFolder scratch;
    LogCapture log;
};

TEST_F(FileIOTest, WholeReadsTellMissingFromEmptyAndLogNothing) {
    auto empty = scratch.Write("empty.bin", "");
    EXPECT_EQ(FileIO::ReadBinary(empty), Bytes{});
    // nullopt stands for a file that could not be read, and an empty vector for one with no bytes.
    // ReadText gives "" in both cases, so its callers cannot tell them apart.
    EXPECT_EQ(FileIO::ReadBinary(scratch / "missing.bin"), std::nullopt);
    EXPECT_EQ(FileIO::ReadBinary(scratch.Path()), std::nullopt);  // a folder
    EXPECT_EQ(FileIO::ReadText(scratch / "missing.txt"), "");
    EXPECT_EQ(FileIO::ReadText(scratch.Path()), "");
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(FileIOTest, WritesRoundTripEveryByteAndOverwrite) {
    Bytes all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
    // Neither folder exists yet, so the write has to create them.
    auto binary = scratch / "new/folder/all.bin";
    ASSERT_TRUE(FileIO::WriteBinary(binary, all));
    EXPECT_EQ(FileIO::ReadBinary(binary), all);
    // Shorter than the 256 bytes before it, so leftovers of the old content would show.
    ASSERT_TRUE(FileIO::WriteBinary(binary, {7}));
    EXPECT_EQ(FileIO::ReadBinary(binary), Bytes{7});

    // The length is given because of the embedded zero byte: 7 bytes for the first word, 1 for the
    // space, 4 for the emoji, 2 for the line ending, 1 zero and 3 letters make 18.
    const std::string text = std::string("Grüße 🎯\r\n\0end", 18);
    auto textFile = scratch / "text.txt";
    ASSERT_TRUE(FileIO::WriteText(textFile, text));
    EXPECT_EQ(FileIO::ReadText(textFile), text);
    EXPECT_EQ(FileBytes(textFile), text);  // stored as is, no line ending or BOM changes
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(FileIOTest, FailedWriteLogsOneError) {
    scratch.Write("plain-file", "x");
    auto impossible = scratch / "plain-file/inside.bin";  // a file where a folder should be
    EXPECT_FALSE(FileIO::WriteBinary(impossible, {1, 2}));
    EXPECT_FALSE(FileIO::WriteText(impossible, "text"));
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0].level, engine::LogLevel::Error);
    EXPECT_TRUE(log.Contains(impossible.string()));
}

TEST_F(FileIOTest, SliceReadsOnceIntoTheBufferAndAcceptsShortReads) {
    auto path = scratch.Write("ten.bin", std::string("\0\1\2\3\4\5\6\7\x08\x09", 10));
    struct Case {
        const char* name;
        int64_t fileOffset;
        int bufferOffset, count;
        Bytes expected;  // the 8-byte buffer afterwards, 0xEE untouched
    };
    const uint8_t E = 0xEE;
    // Reaching the end of the file is no error. Offset 8 of a 10-byte file leaves two bytes, so a
    // request for 4 fills two places, leaves the rest at 0xEE and still returns true. Buffer
    // offset 8 is accepted in the last case because nothing is to be stored there.
    const Case cases[] = {
        {"start", 0, 0, 4, {0, 1, 2, 3, E, E, E, E}},
        {"negative offset reads from the start", -3, 0, 4, {0, 1, 2, 3, E, E, E, E}},
        {"middle into middle", 6, 2, 4, {E, E, 6, 7, 8, 9, E, E}},
        {"whole buffer", 1, 0, 8, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"runs past the end", 8, 0, 4, {8, 9, E, E, E, E, E, E}},
        {"starts past the end", 20, 0, 4, {E, E, E, E, E, E, E, E}},
        {"nothing", 3, 8, 0, {E, E, E, E, E, E, E, E}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes buffer(8, E);
        EXPECT_TRUE(FileIO::ReadBinary(path, c.fileOffset, buffer, c.bufferOffset, c.count));
        EXPECT_EQ(buffer, c.expected);
    }
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(FileIOTest, BadSliceReadLogsItsReasonAndReturnsFalse) {
    auto path = scratch.Write("ten.bin", "0123456789");
    struct Case {
        const char* name;
        std::filesystem::path file;
        int64_t fileOffset;
        int bufferOffset, count;
        const char* reason;
    };
    // The buffer holds 8 bytes: 5 + 4 = 9 does not fit, and offset 9 is refused even with a count
    // of 0. A negative file offset is missing here because it is read as 0.
    const Case cases[] = {
        {"missing file", scratch / "missing.bin", 0, 0, 4, "No such file"},
        {"negative buffer offset", path, 0, -1, 4, "negative"},
        {"negative count", path, 0, 0, -4, "negative"},
        {"slice past the buffer", path, 0, 5, 4, "do not fit"},
        {"offset past the buffer", path, 0, 9, 0, "do not fit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case, so the count of one below belongs to this call alone.
        log.Clear();
        Bytes buffer(8, 0xEE);
        EXPECT_FALSE(FileIO::ReadBinary(c.file, c.fileOffset, buffer, c.bufferOffset, c.count));
        // A refused read must leave the buffer exactly as it was.
        EXPECT_EQ(buffer, Bytes(8, 0xEE));
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].level, engine::LogLevel::Error);
        EXPECT_TRUE(log.Contains(c.file.string()));
        EXPECT_TRUE(log.Contains(c.reason));
    }
}

}  // namespace
