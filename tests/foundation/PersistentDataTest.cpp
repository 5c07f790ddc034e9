/*
 * Checks files in the data folder and the scrambling of saved texts, an XOR with a key word of
 * seven digits repeated along the text. The key word is held between calls, so a change in tuning
 * shows only after ReloadKeyWord. The fixture therefore clears tuning and reloads the key around
 * each test, in that order, and points the data folder at a scratch folder.
 */
#include "foundation/PersistentData.hpp"

#include <gtest/gtest.h>

#include "platform/Paths.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "platform/ScratchFolder.hpp"
#include "support/LogCapture.hpp"

namespace {

using engine::RemoteTuning;
using testing_support::FileBytes;
using testing_support::LogCapture;
using testing_support::ScratchFolder;
using Bytes = std::vector<uint8_t>;

class PersistentDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Paths::SetDataDir(data.Path());
        RemoteTuning::Clear();
        PersistentData::ReloadKeyWord();
    }
    void TearDown() override {
        engine::Paths::Reset();
        // Clearing has to come before the reload, or a key set by the test would be read again and
        // reach the next one.
        RemoteTuning::Clear();
        PersistentData::ReloadKeyWord();
    }

    ScratchFolder data;
    LogCapture log;
};

TEST_F(PersistentDataTest, FilesLiveInTheDataFolder) {
    EXPECT_EQ(PersistentData::GetAbsolutePath("saves/a.dat"),
              (data.Path() / "saves/a.dat").string());
    EXPECT_EQ(PersistentData::GetAbsolutePath("/var/tmp/x"), "/var/tmp/x");

    ASSERT_TRUE(PersistentData::WriteBinary("tables/t.bin", {1, 2, 3, 4}));
    EXPECT_EQ(FileBytes(data / "tables/t.bin"), std::string("\1\2\3\4"));
    EXPECT_EQ(PersistentData::ReadBinary("tables/t.bin"), Bytes({1, 2, 3, 4}));
    Bytes slice(2, 0);
    EXPECT_TRUE(PersistentData::ReadBinary("tables/t.bin", 2, slice, 0, 2));
    EXPECT_EQ(slice, Bytes({3, 4}));

    ASSERT_TRUE(PersistentData::WriteText("plain.txt", "level 3"));
    EXPECT_EQ(FileBytes(data / "plain.txt"), "level 3");
    EXPECT_EQ(PersistentData::ReadText("plain.txt"), "level 3");
    EXPECT_EQ(PersistentData::ReadText("missing.txt"), "");
    // A missing file gives an empty text with the scramble flag too.
    EXPECT_EQ(PersistentData::ReadText("missing.txt", true), "");
}

// Saved files depend on this exact scramble: a change makes every player's saves unreadable.
TEST_F(PersistentDataTest, ScrambleIsPinnedToTheDefaultKeyWord) {
    // Pinned as well as the output, since the round-trip tests would pass with any key.
    EXPECT_EQ(PersistentData::KeyWord(), "5093184");
    // 'H'^'5', 'e'^'0', 'l'^'9', 'l'^'3', 'o'^'1', '!'^'8', '!'^'4', then the key starts over.
    EXPECT_EQ(PersistentData::EncryptDecrypt("Hello!!!"), "}UU_^\x19\x15\x14");
}

TEST_F(PersistentDataTest, ScrambleIsItsOwnInverseAndKeepsTextValid) {
    // The digits are U+0030 to U+0039, so the XOR never reaches above bit 5 of a UTF-16 unit.
    // Surrogates therefore stay surrogates of the same half, and an emoji stays a valid pair.
    const std::string texts[] = {
        "",         "a longer text than the seven key digits",  "Grüße, Zoë — ¥€ 100",
        "盤上の球", "🎯🎳 emoji use surrogate pairs in UTF-16 🎰", std::string("nul\0inside", 10),
        "5",  // '5' ^ '5' is U+0000
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        std::string scrambled = PersistentData::EncryptDecrypt(text);
        // The empty text is the one that scrambles to itself.
        if (!text.empty()) {
            EXPECT_NE(scrambled, text);
        }
        // Only the low 6 bits of each unit change: every character keeps its UTF-8 length.
        EXPECT_EQ(scrambled.size(), text.size());
        EXPECT_EQ(PersistentData::EncryptDecrypt(scrambled), text);
    }
    EXPECT_EQ(PersistentData::EncryptDecrypt("5"), std::string("\0", 1));
}

TEST_F(PersistentDataTest, InvalidUtf8ReadsAsReplacementCharacters) {
    // Written as two literals because \xffA would be read as one hex escape.
    std::string scrambled = PersistentData::EncryptDecrypt(
        "\xff"
        "A");
    // The stray byte becomes U+FFFD, EF BF BD in UTF-8, on its way through. The original byte is
    // lost, so only valid text survives a round trip.
    EXPECT_EQ(PersistentData::EncryptDecrypt(scrambled),
              "\xEF\xBF\xBD"
              "A");
}

TEST_F(PersistentDataTest, ScrambledTextsAreScrambledWhateverTheFlag) {
    const std::string progress = R"({"level": 12, "name": "Zoë"})";
    for (bool flag : {true, false}) {
        SCOPED_TRACE(flag);
        ASSERT_TRUE(PersistentData::WriteText("progress.dat", progress, flag));
        EXPECT_EQ(FileBytes(data / "progress.dat"), PersistentData::EncryptDecrypt(progress));
        EXPECT_EQ(PersistentData::ReadText("progress.dat", flag), progress);
        // Reading with the opposite flag gives the same text, so callers that disagree about the
        // flag still understand each other's files.
        EXPECT_EQ(PersistentData::ReadText("progress.dat", !flag), progress);
    }
}

TEST_F(PersistentDataTest, KeyWordComesFromTuningAndMustBeSevenDigits) {
    RemoteTuning::SetValuesForTest({{"file_scramble_key", "1111111"}});
    PersistentData::ReloadKeyWord();
    EXPECT_EQ(PersistentData::KeyWord(), "1111111");
    // 'A' is 0x41 and '1' is 0x31, which gives 0x70, 'p'. Eight letters also reach the point where
    // the key starts over.
    EXPECT_EQ(PersistentData::EncryptDecrypt("AAAAAAAA"), "pppppppp");
    EXPECT_TRUE(log.entries.empty());

    // Too short, too long, a letter inside, full-width digits, and a JSON number instead of a
    // string.
    const nlohmann::json badKeys[] = {"123456", "12345678", "12a4567", "１２３４５６７", 1234567};
    for (const auto& bad : badKeys) {
        SCOPED_TRACE(bad.dump());
        log.Clear();
        RemoteTuning::SetValuesForTest({{"file_scramble_key", bad}});
        PersistentData::ReloadKeyWord();
        // A bad key brings back the default, not the valid 1111111 that was loaded before.
        EXPECT_EQ(PersistentData::KeyWord(), "5093184");
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].level, engine::LogLevel::Warning);
        EXPECT_TRUE(log.Contains("file_scramble_key"));
    }
}

}  // namespace
