#include "core/StakeBook.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <type_traits>

#include "core/Money.hpp"
#include "platform/SettingsStore.hpp"

namespace StakeBook {
namespace {

engine::SettingsStore& Store() { return engine::SettingsStore::Shared(); }

// Fixed-width ids keep the keys in drop order.
std::string KeyOf(long id) { return fmt::format("{}{:012}", kKeyPrefix, id); }

// One line per landing left to the next save: the stake's key and its stored text, so that a
// note left from an earlier stake under the same key does not match.
std::filesystem::path LandingsPath() {
    std::filesystem::path path = Store().DatabasePath();
    path += ".landed";
    return path;
}

std::string LandingNote(const std::string& key, const std::string& stored) {
    return key + " " + stored;
}

// The notes file stays open while the game plays: a landing costs one write, and a drop looks
// at the disk only when the notes have grown long or there are notes to forget.
struct NotesFile {
    std::mutex mutex;
    std::filesystem::path path;  // what `fd` and the figures below are about
    int fd = -1;
    long bytes = -1;      // its size as written, -1 while unknown
    bool present = true;  // notes may be there (left by an earlier game, or written since)
    ~NotesFile() {
        if (fd >= 0) close(fd);
    }
    std::string database;  // the store's file that `path` is beside
    /// Follows the settings store to another file (tests, tools): nothing known of the new one.
    void Aim() {
        // Every drop and landing asks: the store's file name is compared, no path is built.
        const std::string& current = Store().DatabasePath().native();
        if (current == database && !path.empty()) return;
        database = current;
        Shut();
        path = LandingsPath();
        bytes = -1;
        present = true;
    }
    void Shut() {
        if (fd >= 0) close(fd);
        fd = -1;
    }
};

NotesFile& Notes() {
    static NotesFile notes;
    return notes;
}

void NoteLanding(const std::string& key, const std::string& stored) {
    // Written through at once: a game killed before its next save still leaves the note. A note
    // that cannot be written only makes a restart count the ball as falling.
    NotesFile& notes = Notes();
    std::lock_guard lock(notes.mutex);
    notes.Aim();
    if (notes.fd < 0) {
        notes.fd = open(notes.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (notes.fd < 0) return;
        struct stat info {};
        notes.bytes = fstat(notes.fd, &info) == 0 ? static_cast<long>(info.st_size) : 0;
    }
    notes.present = true;
    const std::string line = LandingNote(key, stored) + '\n';
    const ssize_t written = write(notes.fd, line.data(), line.size());
    if (written > 0) notes.bytes += written;
}

/// Keeps only the notes of landings whose save is still to come, once the notes grow long. The
/// rest are written anew beside the notes and put in their place in one rename: a game killed
/// in between keeps the old notes.
void TrimNotes(const engine::SettingsStore& store) {
    NotesFile& notes = Notes();
    std::lock_guard lock(notes.mutex);
    notes.Aim();
    std::error_code ec;
    if (notes.bytes < 0) {
        const auto size = std::filesystem::file_size(notes.path, ec);
        notes.bytes = ec ? 0 : static_cast<long>(size);
        notes.present = !ec;
    }
    if (notes.bytes < notesLimitBytes) return;
    std::string kept;
    {
        std::ifstream in(notes.path);
        for (std::string line; std::getline(in, line);) {
            const std::string key = line.substr(0, line.find(' '));
            if (store.Unsaved(key) && !store.HasKey(key)) kept += line + '\n';
        }
    }
    std::filesystem::path fresh = notes.path;
    fresh += ".new";
    {
        std::ofstream out(fresh, std::ios::trunc);
        out << kept;
        if (!out) return;
    }
    std::filesystem::rename(fresh, notes.path, ec);
    if (ec) return;
    notes.Shut();  // open on the notes just replaced
    notes.bytes = static_cast<long>(kept.size());
}

}  // namespace

BigInt Stake::Payout() const { return MultiplyWithFixedPoint(value, multiplier); }

std::string Encode(const Stake& stake) {
    // "{}" writes the shortest text that reads back as the very same float.
    return fmt::format("{} {} {} {} {}", stake.value.ToString(), stake.multiplier, stake.risk,
                       stake.slots, stake.startX);
}

namespace {

/// A whole token read as a number, or nothing: a token with anything after the number, or a
/// float that is out of range or not finite, is left to the stream reading below.
template <class Number>
std::optional<Number> WholeNumber(std::string_view token) {
    Number number{};
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), number);
    if (error != std::errc() || end != token.data() + token.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<Number>) {
        if (!std::isfinite(number)) return std::nullopt;
    }
    return number;
}

/// A multiplier of 0 or more, read the same whatever the number locale: the game writes it with
/// a point, and a window in a locale with a decimal comma must still read its own stakes.
std::optional<float> MultiplierOf(std::string_view token) {
    if (token.size() > 1 && token.front() == '+' && token[1] != '-') token.remove_prefix(1);
    const auto multiplier = WholeNumber<float>(token);
    if (!multiplier || *multiplier < 0) return std::nullopt;
    return multiplier;
}

/// The text as the game writes it (five fields, one space apart, numbers in full), read without
/// a stream: every landing reads its stake. Anything else, and a stake it turns down, is left to
/// the stream, which reads it as it always has (and turns the same stake down the same way).
std::optional<Stake> DecodeAsWritten(std::string_view text) {
    std::string_view fields[5];
    size_t start = 0;
    for (size_t i = 0; i < 5; ++i) {
        const size_t end = i < 4 ? text.find(' ', start) : text.size();
        if (end == std::string_view::npos || end == start) return std::nullopt;
        fields[i] = text.substr(start, end - start);
        if (fields[i].find_first_of(" \t\n\v\f\r") != std::string_view::npos) return std::nullopt;
        start = end + 1;
    }
    const auto risk = WholeNumber<int>(fields[2]);
    const auto slots = WholeNumber<int>(fields[3]);
    const auto startX = WholeNumber<float>(fields[4]);
    if (!risk || !slots || !startX) return std::nullopt;
    Stake stake;
    stake.risk = *risk;
    stake.slots = *slots;
    stake.startX = *startX;
    if (!BigInt::TryParse(fields[0], stake.value) || stake.value < 0) return {};
    const auto multiplier = MultiplierOf(fields[1]);
    if (!multiplier) return {};
    stake.multiplier = *multiplier;
    return stake;
}

}  // namespace

std::optional<Stake> Decode(const std::string& text) {
    if (auto stake = DecodeAsWritten(text)) return stake;
    std::istringstream in(text);
    std::string value, multiplier;
    Stake stake;
    if (!(in >> value >> multiplier >> stake.risk >> stake.slots >> stake.startX)) return {};
    if (!BigInt::TryParse(value, stake.value) || stake.value < 0) return {};
    const auto read = MultiplierOf(multiplier);
    if (!read) return {};
    stake.multiplier = *read;
    return stake;
}

long Open(const Stake& stake) {
    auto& store = Store();
    const std::string last = store.LastKeyWithPrefix(kKeyPrefix);
    long id = 1;
    if (!last.empty())
        id =
            std::strtol(last.c_str() + std::char_traits<char>::length(kKeyPrefix), nullptr, 10) + 1;
    if (id <= 0) id = 1;
    // No stake left and everything saved: the noted landings are all settled.
    if (last.empty() && store.PendingCount() == 0)
        ForgetLandings();
    else
        TrimNotes(store);
    store.SetString(KeyOf(id), Encode(stake));
    return id;
}

void Revalue(long id, const BigInt& value) {
    auto& store = Store();
    const std::string key = KeyOf(id);
    auto stake = Decode(store.GetString(key, ""));
    if (!stake) return;
    stake->value = value;
    store.SetString(key, Encode(*stake));
}

bool Close(long id, const BigInt& payout) {
    auto& store = Store();
    const std::string key = KeyOf(id);
    bool kept = false;
    if (!store.Unsaved(key)) {
        const std::string stored = store.GetString(key, "");
        const auto stake = Decode(stored);
        try {
            kept = stake && stake->Payout() == payout;
        } catch (const std::overflow_error&) {
            kept = false;
        }
        if (kept && store.Writable()) NoteLanding(key, stored);
    }
    store.Remove(key);
    return kept;
}

std::vector<Found> All() {
    auto& store = Store();
    const auto keys = store.KeysWithPrefix(kKeyPrefix);
    std::set<std::string> notes;
    if (!keys.empty()) {
        std::ifstream in(LandingsPath());
        for (std::string line; std::getline(in, line);) notes.insert(line);
    }
    std::vector<Found> found;
    for (const std::string& key : keys) {
        const std::string stored = store.GetString(key, "");
        found.push_back({key, Decode(stored), notes.count(LandingNote(key, stored)) > 0});
    }
    return found;
}

void ForgetLandings() {
    NotesFile& notes = Notes();
    std::lock_guard lock(notes.mutex);
    notes.Aim();
    if (!notes.present) return;
    notes.Shut();
    std::error_code ignored;
    std::filesystem::remove(notes.path, ignored);
    notes.present = false;
    notes.bytes = 0;
}

}  // namespace StakeBook
