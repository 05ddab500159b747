#pragma once
// Persistent preferences: string keys to ints, floats and strings, kept in one
// JSON file in the data folder. A key holds one type at a time; reading it as
// another type gives the default.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace tethrix::platform {

class PreferencesStore {
public:
    static constexpr const char* kFileName = "preferences.json";

    /// Kept in memory only; Flush does nothing (tests).
    PreferencesStore();
    /// Backed by `dataFolder`/preferences.json, read now. A damaged file is moved
    /// aside (kept, renamed with a timestamp) with one log line and the store starts empty.
    explicit PreferencesStore(std::filesystem::path dataFolder);
    /// The user's data folder for the game: $XDG_DATA_HOME/tethrix, else ~/.local/share/tethrix.
    static std::filesystem::path DefaultDataFolder();

    bool HasKey(std::string_view key) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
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
    /// Cleared when a damaged file could not be moved aside: it is never written over.
    bool writable_ = true;
};

}  // namespace tethrix::platform
