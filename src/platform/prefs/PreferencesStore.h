#pragma once
// Persistent preferences: string keys to ints, floats and strings, kept in one
// JSON file in the data folder. A key holds one type at a time; reading it as
// another type gives the default.

#include <filesystem>
#include <map>
#include <climits>
#include <string>
#include <string_view>
#include <variant>

namespace tethrix::platform {

/// One more of a stored counter; one at INT_MAX stays there instead of wrapping
/// to a negative count.
constexpr int CountUp(int counter) { return counter < INT_MAX ? counter + 1 : counter; }

class PreferencesStore {
public:
    static constexpr const char* kFileName = "preferences.json";

    /// Kept in memory only; Flush does nothing (tests).
    PreferencesStore();
    /// Backed by `dataFolder`/preferences.json, read now. A bad entry is dropped
    /// alone, named in the log; a file that is no preferences file at all is moved
    /// aside (kept, renamed with a timestamp) with one log line and the store starts
    /// empty. A file that cannot be read (no permission, not a plain file) is left
    /// untouched: the store starts empty and never writes over it.
    explicit PreferencesStore(std::filesystem::path dataFolder);
    /// The user's data folder for the game: $XDG_DATA_HOME/tethrix, else ~/.local/share/tethrix.
    static std::filesystem::path DefaultDataFolder();

    bool HasKey(std::string_view key) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    /// A value JSON cannot hold (infinity, NaN) is refused with an error log line.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Writes the file if anything changed since it was last written: a temp file
    /// in the same folder, synced, then renamed over the old one. False (logged)
    /// when it could not be written; the old file is then left as it was.
    bool Flush();

    bool InMemory() const { return file_.empty(); }
    /// The backing file; empty in memory.
    const std::filesystem::path& File() const { return file_; }

private:
    using Value = std::variant<int, float, std::string>;
    void Load();
    void Set(std::string_view key, Value value);

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    /// Cleared when the file could not be read or a damaged one not moved aside: it is never written over.
    bool writable_ = true;
};

}  // namespace tethrix::platform
