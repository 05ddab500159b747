#include "platform/prefs/PreferencesStore.h"

#include "platform/log/Log.h"
#ifdef __EMSCRIPTEN__
#include "platform/prefs/BrowserStorage.h"
#endif

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>

namespace tethrix::platform {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kInts = "ints";
constexpr const char* kFloats = "floats";
constexpr const char* kStrings = "strings";

/// Reads the file's values; nullopt with `why` set when it is damaged.
std::optional<std::map<std::string, std::variant<int, float, std::string>, std::less<>>> Parse(const std::string& text,
                                                                                               std::string& why) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        why = e.what();
        return std::nullopt;
    }
    if (!j.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    std::map<std::string, std::variant<int, float, std::string>, std::less<>> values;
    for (const auto& [section, entries] : j.items()) {
        if ((section != kInts && section != kFloats && section != kStrings) || !entries.is_object()) {
            why = "unexpected entry \"" + section + "\"";
            return std::nullopt;
        }
        for (const auto& [key, value] : entries.items()) {
            const bool ok = section == kInts     ? value.is_number_integer() && value.get<std::int64_t>() >= INT_MIN &&
                                                       value.get<std::int64_t>() <= INT_MAX
                            : section == kFloats ? value.is_number()
                                                 : value.is_string();
            if (!ok || values.contains(key)) {
                why = "bad value for \"" + key + "\" in \"" + section + "\"";
                return std::nullopt;
            }
            if (section == kInts) values.emplace(key, value.get<int>());
            else if (section == kFloats) values.emplace(key, value.get<float>());
            else values.emplace(key, value.get<std::string>());
        }
    }
    return values;
}

std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
    return buffer;
}

bool SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

/// Temp file in the same folder, fsync, rename over `file`, fsync the folder.
bool WriteAtomically(const fs::path& file, const std::string& text, std::string& why) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
        why = "cannot create " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    fs::path temp = file;
    temp += ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot create " + temp.string() + ": " + std::strerror(errno);
        return false;
    }
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    const bool complete = written == text.size() && ::fsync(fd) == 0;
    const int savedErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!complete || !closed) {
        why = "cannot write " + temp.string() + ": " + std::strerror(complete ? errno : savedErrno);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        why = "cannot replace " + file.string() + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    if (!SyncFolder(file.parent_path())) {
        why = "cannot sync " + file.parent_path().string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

PreferencesStore::PreferencesStore() = default;

PreferencesStore::PreferencesStore(fs::path dataFolder) : file_(std::move(dataFolder) / kFileName) { Load(); }

fs::path PreferencesStore::DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "tethrix";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "tethrix";
    return fs::current_path() / "tethrix-data";
}

void PreferencesStore::Load() {
    std::error_code ec;
    // A first run (or one after a damaged file was moved aside) writes a file at its first flush.
    dirty_ = true;
    if (!fs::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    if (auto values = Parse(text.str(), why)) {
        values_ = std::move(*values);
        dirty_ = false;
        return;
    }
    // Keep the damaged file for whoever wants to look at it; never delete it.
    fs::path aside = file_;
    aside += ".damaged-" + Timestamp();
    for (int n = 1; fs::exists(aside, ec); ++n) {
        aside = file_;
        aside += ".damaged-" + Timestamp() + "-" + std::to_string(n);
    }
    fs::rename(file_, aside, ec);
    if (ec) {
        writable_ = false;
        Log::Error(Format("preferences: {} is damaged ({}) and could not be moved aside ({}); starting from defaults "
                          "and leaving it untouched",
                          file_.string(), why, ec.message()));
        return;
    }
    Log::Warning(Format("preferences: {} is damaged ({}); moved it to {} and started from defaults", file_.string(), why,
                        aside.string()));
}

bool PreferencesStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int PreferencesStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : defaultValue;
}

float PreferencesStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second) : defaultValue;
}

std::string PreferencesStore::GetString(std::string_view key, std::string defaultValue) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<std::string>(it->second) ? std::get<std::string>(it->second)
                                                                                 : defaultValue;
}

void PreferencesStore::Set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else if (it->second != value) {
        it->second = std::move(value);
    } else {
        return;
    }
    dirty_ = true;
}

void PreferencesStore::SetInt(std::string_view key, int value) { Set(key, value); }
void PreferencesStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void PreferencesStore::SetString(std::string_view key, std::string value) { Set(key, std::move(value)); }

void PreferencesStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void PreferencesStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

bool PreferencesStore::Flush() {
    if (InMemory() || !dirty_) return true;
    if (!writable_) {
        Log::Error(Format("preferences: not saved: {} is damaged and was left in place", file_.string()));
        return false;
    }
    json j = {{kInts, json::object()}, {kFloats, json::object()}, {kStrings, json::object()}};
    for (const auto& [key, value] : values_) {
        if (const int* i = std::get_if<int>(&value)) j[kInts][key] = *i;
        else if (const float* f = std::get_if<float>(&value)) j[kFloats][key] = *f;
        else j[kStrings][key] = std::get<std::string>(value);
    }
    std::string why;
    if (!WriteAtomically(file_, j.dump(2) + "\n", why)) {
        Log::Error("preferences: not saved: " + why);
        return false;
    }
#ifdef __EMSCRIPTEN__
    PersistDataFolder();
#endif
    dirty_ = false;
    return true;
}

}  // namespace tethrix::platform
