/*
 * Keeps typed values in a map and mirrors them in one JSON file. Construction with a folder runs
 * Load, which reads the whole file, checks it entry by entry and fills the map; getters and
 * setters then touch the map alone. Flush turns the map back into JSON and replaces the file by
 * way of a temp file. Two flags steer this: `dirty_` says whether there is something to write, and
 * `writable_` goes off for good when the file on disk could be neither read nor set aside.
 */
#include "platform/prefs/PreferencesStore.h"

#include "platform/log/Log.h"
#ifdef __EMSCRIPTEN__
#include "platform/prefs/BrowserStorage.h"
#endif

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <vector>

namespace tethrix::platform {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kInts = "ints";
constexpr const char* kFloats = "floats";
constexpr const char* kStrings = "strings";

using Values = std::map<std::string, std::variant<int, float, std::string>, std::less<>>;

/// The library's DOM builder, noting where a number too big for a double ends.
struct OverflowWatch : nlohmann::detail::json_sax_dom_parser<json> {
    // With exceptions off in the base class an error makes sax_parse return false, which lets the
    // caller patch the text and try again.
    explicit OverflowWatch(json& result) : json_sax_dom_parser(result, false) {}
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
        if (ex.id == 406) {  // out_of_range.406: number overflow
            end = position;
            size = token.size();
        }
        return json_sax_dom_parser::parse_error(position, token, ex);
    }
    std::size_t end = 0;
    std::size_t size = 0;
};

/// `text` as JSON with each number too big for a double read as null, so that
/// it is one bad entry, dropped alone. Throws json::exception for anything else.
json ParseReadingOverflowsAsNull(std::string text) {
    // A bound on the re-reads: a file of nothing but huge numbers is damaged.
    for (int overflows = 0; overflows < 64; ++overflows) {
        json j;
        OverflowWatch watch(j);
        if (json::sax_parse(text, &watch)) return j;
        // An error other than an overflow leaves `size` at 0 and ends the retries. The test on
        // `end` keeps the subtraction below from wrapping.
        if (watch.size == 0 || watch.end < watch.size) break;
        // The position is one past the number's last character. In {"a":1e999} `end` is 10 and
        // `size` 5, so the five characters from 5 on become null.
        const std::size_t start = watch.end - watch.size;
        text.replace(start, watch.size, "null");
    }
    // Parses once more with exceptions on, so that a syntax error reaches the caller with its
    // message. A text with exactly 64 huge numbers has had them all replaced by now and still
    // loads; a 65th makes this throw.
    return json::parse(text);
}

/// The file's values; nullopt with `why` set when it is not a preferences file
/// at all. A bad entry inside a good file is dropped alone, its cause added to `dropped`.
std::optional<Values> Parse(const std::string& text, std::string& why, std::vector<std::string>& dropped) {
    json j;
    try {
        j = ParseReadingOverflowsAsNull(text);
    } catch (const json::exception& e) {
        why = e.what();
        return std::nullopt;
    }
    if (!j.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    Values values;
    for (const auto& [section, entries] : j.items()) {
        if ((section != kInts && section != kFloats && section != kStrings) || !entries.is_object()) {
            dropped.push_back("unexpected entry \"" + section + "\"");
            continue;
        }
        for (const auto& [key, value] : entries.items()) {
            // The range is tested before the narrowing get<int>() and get<float>() below:
            // 3000000000 is above INT_MAX and 1e39 above FLT_MAX, so both are bad values. Unsigned
            // numbers are compared as unsigned because 18446744073709551615 read as a signed
            // 64-bit number would be -1 and pass.
            const bool ok = section == kInts     ? value.is_number_integer() &&
                                                       (value.is_number_unsigned() ? value.get<std::uint64_t>() <= INT_MAX
                                                                                   : value.get<std::int64_t>() >= INT_MIN &&
                                                                                         value.get<std::int64_t>() <= INT_MAX)
                            : section == kFloats ? value.is_number() && std::abs(value.get<double>()) <= FLT_MAX
                                                 : value.is_string();
            // The three sections share one set of keys, and the first good value wins. The library
            // walks an object in key order, so a key in both "floats" and "ints" keeps its float.
            if (!ok || values.contains(key)) {
                dropped.push_back(Format("{} \"{}\" in \"{}\"", ok ? "second value for" : "bad value for", key, section));
                continue;
            }
            if (section == kInts) values.emplace(key, value.get<int>());
            else if (section == kFloats) values.emplace(key, value.get<float>());
            else values.emplace(key, value.get<std::string>());
        }
    }
    return values;
}

/// The whole file, without blocking on something that is not a plain file (a
/// FIFO put in its place); nullopt with `why` set when it cannot be read.
std::optional<std::string> ReadWhole(const fs::path& file, std::string& why) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    std::string text;
    // Asked of the open descriptor, not the path, so the answer is about the very file that is
    // read below.
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
    } else {
        char buffer[8192];
        while (true) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) why = std::strerror(errno);
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    // `why` doubles as the failure flag, so it must come in empty. Text gathered before a read
    // error is thrown away, while an empty file counts as read and is left for Parse to reject.
    if (!why.empty()) return std::nullopt;
    return text;
}

// UTC to the second, without colons or spaces, for use in a file name. Two calls within a second
// give the same text, so the caller must deal with clashes.
std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
    return buffer;
}

// A rename changes the folder's entries, not the file's data, so only syncing the folder makes the
// new name outlast a power cut.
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
    // Kept beside the target because a rename cannot cross file systems. A temp file left by a
    // crash is truncated and used again.
    fs::path temp = file;
    temp += ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot create " + temp.string() + ": " + std::strerror(errno);
        return false;
    }
    std::size_t written = 0;
    // A write may take fewer bytes than asked, so each round goes on from where the last one
    // stopped.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    // The data has to be on disk before the rename; otherwise a crash could leave the real name on
    // an incomplete file.
    const bool complete = written == text.size() && ::fsync(fd) == 0;
    // The close below may change errno, so the cause of a failed write or sync is saved first. If
    // those went well, errno after a failed close is the one to report.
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
    // A relative XDG_DATA_HOME such as "data" is passed over. With no usable variable at all the
    // folder is tethrix-data under the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "tethrix";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "tethrix";
    return fs::current_path() / "tethrix-data";
}

void PreferencesStore::Load() {
    std::error_code ec;
    // A first run (or one after a damaged file was moved aside) writes a file at its first flush.
    dirty_ = true;
    // The link itself is looked at, not its target: a dangling link counts as present, fails to
    // open below and is left alone instead of being replaced at the first flush.
    if (!fs::exists(fs::symlink_status(file_, ec))) return;
    std::string why;
    const auto text = ReadWhole(file_, why);
    if (!text) {
        // Not damaged, just out of reach: what it holds may be fine, so it is never written over.
        writable_ = false;
        Log::Error(Format("preferences: cannot read {} ({}); starting from defaults, leaving it untouched and "
                          "saving nothing",
                          file_.string(), why));
        return;
    }
    std::vector<std::string> dropped;
    if (auto values = Parse(*text, why, dropped)) {
        values_ = std::move(*values);
        for (const std::string& entry : dropped)
            Log::Warning(Format("preferences: {}: dropped {}; every other value is kept", file_.string(), entry));
        // Written back without the dropped entries at the next flush.
        dirty_ = !dropped.empty();
        return;
    }
    // Keep the damaged file for whoever wants to look at it; never delete it.
    fs::path aside = file_;
    aside += ".damaged-" + Timestamp();
    // Two damaged files within one second would get the same name, and the rename would replace
    // the first. The suffixes -1, -2 and so on are tried until a name is free.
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

// True whatever the key's type, so a getter for another type may still return its default. The
// map's std::less<> compares a string_view directly, without building a string for the lookup.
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

// Variants compare by type as well as value: going from int 1 to float 1.0 is a change and gives
// the key its new type. Setting an equal value leaves `dirty_` alone, so it causes no write.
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
void PreferencesStore::SetFloat(std::string_view key, float value) {
    // JSON has no infinity or NaN: the file would hold null and fail to load.
    if (!std::isfinite(value)) {
        Log::Error(Format("preferences: \"{}\" not set: {} is not a finite number", key, value));
        return;
    }
    Set(key, value);
}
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
    // Load sets `dirty_` before it gives up on a file and nothing clears it afterwards, so each
    // Flush of such a store ends here, even if no value was set.
    if (!writable_) {
        Log::Error(Format("preferences: not saved: {} was not loaded and is left as it was", file_.string()));
        return false;
    }
    // The sections are created up front, so an empty one is still written as {}.
    json j = {{kInts, json::object()}, {kFloats, json::object()}, {kStrings, json::object()}};
    // A float widens to a double and narrows back to the same float on loading: 0.1f is written as
    // 0.10000000149011612.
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
    // Reached only after a successful write, so a failed one is tried again at the next Flush.
    dirty_ = false;
    return true;
}

}  // namespace tethrix::platform
