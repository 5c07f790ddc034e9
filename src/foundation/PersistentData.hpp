#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// Files in the player's data folder (Paths::DataDir()), by relative path; a rooted path
/// is used as is. Saved texts can be scrambled so that a casual look into the folder does
/// not show (or invite editing) the player's progress.
class PersistentData {
public:
    /// The data folder joined with rel (a rooted rel replaces the folder).
    static std::string GetAbsolutePath(const std::string& rel);
    /// The whole file, or nullopt when it cannot be read (nothing logged).
    static std::optional<std::vector<uint8_t>> ReadBinary(const std::string& rel);
    /// One slice read, as FileIO::ReadBinary: offsets and count in bytes.
    static bool ReadBinary(const std::string& rel, int64_t fileOffset, std::vector<uint8_t>& buffer,
                           int bufferOffset, int numberOfBytes);
    static bool WriteBinary(const std::string& rel, const std::vector<uint8_t>& bytes);

    /// The file's text as stored, or "" when it cannot be read.
    static std::string ReadText(const std::string& rel);
    /// The file's text unscrambled. Saved texts are always scrambled, so the flag does not
    /// change anything; it stays for callers that pass it.
    static std::string ReadText(const std::string& rel, bool decrypt);
    /// Stores the text as is.
    static bool WriteText(const std::string& rel, const std::string& data);
    /// Stores the text scrambled, whatever the flag (see ReadText(rel, decrypt)).
    static bool WriteText(const std::string& rel, const std::string& data, bool encrypt);

    /// Scrambles or unscrambles (the same operation): each UTF-16 unit i of the text is
    /// XORed with unit (i mod 7) of the key word. Valid UTF-8 stays valid UTF-8; invalid
    /// bytes read as U+FFFD.
    static std::string EncryptDecrypt(const std::string& data);

    /// The 7-digit key word: tuning value "file_scramble_key", read on first use.
    static std::string KeyWord();
    /// Reads the key word from tuning again (after tuning is loaded, and in tests).
    static void ReloadKeyWord();
};
