/*
 * Turns JSON content files into compiled prototypes, shared assets and a build list, and reports
 * problems as a file, a JSON pointer and a message. A path first goes through Resolve, whose
 * normalised key indexes the caches, then through ReadJson, and the parsed value is then written
 * field by field by Decode, using the type descriptions of the registry. References between
 * objects are only collected during reading, and BindRefs resolves them once the objects of the
 * file exist. A template, asset or scene counts as good when the shared error list did not grow
 * while it was read, and only then is it kept. Build checks run during decoding, so the build list
 * has to be read before the content it should be compared with.
 */
#include "platform/content/ContentLibrary.h"

#include "platform/content/Prototype.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <climits>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace tethrix::platform {

namespace fs = std::filesystem;
using nlohmann::json;
using detail::FieldInfo;
using detail::FieldStep;
using detail::ProtoComponent;
using detail::ProtoObject;
using detail::Prototype;
using detail::TypeInfo;
using detail::TypeKind;
using detail::ValueKind;
using detail::ValueType;

// An empty pointer means the error concerns the file as a whole, so that part is left out:
// "a.json: cannot be opened" against "a.json: /name: expected a string".
std::string ContentError::ToString() const {
    if (pointer.empty()) return file + ": " + message;
    return file + ": " + pointer + ": " + message;
}

namespace {

// CheckFile compares this with a normalised key, so it has to stay in normalised form itself.
constexpr const char* kBuildListPath = "build.json";

/// One reference token of a JSON pointer.
std::string Token(std::string_view key) {
    // Escaping goes character by character, so the '~' of an inserted "~1" is not escaped again:
    // "a/b~c" becomes "/a~1b~0c".
    std::string out = "/";
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

// A list index consists of digits, so it needs no escaping: 3 becomes "/3".
std::string Token(std::size_t index) { return "/" + std::to_string(index); }

// Counted in bytes. Render stops adding to its text at this length and Got cuts the result down to
// it.
constexpr std::size_t kGotLength = 40;

/// A string as JSON shows it, cut to `limit` bytes first; a cut through a UTF-8
/// sequence shows as U+FFFD.
std::string Quote(std::string_view s, std::size_t limit) {
    // The cut may leave half a UTF-8 sequence at the end. With the default error handler dump()
    // would throw on it, in the middle of reporting another error.
    return json(std::string(s.substr(0, limit))).dump(-1, ' ', false, json::error_handler_t::replace);
}

/// Appends `j` to `out`, stopping once `out` is kGotLength long: a value of any
/// size or depth costs no more than the part that is shown.
void Render(const json& j, std::string& out, int depth) {
    // Tested before adding, so the text may run past the limit by one piece; Got removes the
    // surplus.
    if (out.size() >= kGotLength) return;
    // Strings are cut before they are quoted, so a huge string adds about kGotLength bytes, plus
    // whatever escaping needs.
    auto text = [&](const std::string& s) { out += Quote(s, kGotLength); };
    if (j.is_string()) return text(j.get_ref<const std::string&>());
    // Numbers, booleans and null have a short text, so they are dumped whole.
    if (!j.is_structured()) {
        out += j.dump();
        return;
    }
    const bool object = j.is_object();
    // Containers with content collapse from the third level on: [[[1]]] shows as [[[...]]]. Empty
    // ones go on and show as [] or {}.
    if (depth >= 2 && !j.empty()) {
        out += object ? "{...}" : "[...]";
        return;
    }
    out += object ? '{' : '[';
    bool first = true;
    // items() also walks lists, where the key is the index as text; it is therefore written for
    // objects alone.
    for (const auto& item : j.items()) {
        // The closing bracket is still added after this break, which takes the text past
        // kGotLength, so Got sees that something was cut and adds its dots.
        if (out.size() >= kGotLength) break;
        if (!first) out += ',';  // as dump() writes it
        first = false;
        if (object) {
            text(item.key());
            out += ':';
        }
        Render(item.value(), out, depth + 1);
    }
    out += object ? '}' : ']';
}

/// A short rendering of a value for "got ..." messages.
std::string Got(const json& j) {
    std::string s;
    Render(j, s, 0);
    // 37 bytes and three dots make exactly 40.
    if (s.size() > kGotLength) s = s.substr(0, kGotLength - 3) + "...";
    return s;
}

/// World units: no level reaches this far from its origin, and physics and
/// navigation lose all precision long before float range ends.
constexpr double kMaxCoordinate = 100000.0;

/// Nesting deeper than this (objects and lists together) is refused: no content
/// needs it, and the loader walks values recursively.
constexpr int kMaxJsonDepth = 100;
/// Files reached through templates and assets, counted from the file being read.
constexpr std::size_t kMaxFileDepth = 32;

/// What the parser callback found wrong with otherwise well-formed JSON.
struct ShapeError {
    // A type of its own, thrown out of the parser callback to end the parse at once, and caught
    // apart from the library's exceptions in ReadJson.
    std::string message;
};

/// An object of exactly one key `key` holding a string, e.g. {"ref": "A/B"}.
const std::string* SingleKey(const json& j, const char* key) {
    // The object test comes first because at() throws on other kinds of value. The size test
    // refuses extra keys beside the expected one. The returned pointer leads into `j` and lasts as
    // long as `j` is alive and unchanged.
    if (!j.is_object() || j.size() != 1 || !j.contains(key) || !j.at(key).is_string()) return nullptr;
    return j.at(key).get_ptr<const std::string*>();
}

// True when `path` equals `prefix` or lies below it. Steps through a field compare the field
// pointer, and steps into a list (null field) compare the index: [stats] covers [stats, target],
// but [items, 0] does not cover [items, 1].
bool SameSteps(const std::vector<FieldStep>& prefix, const std::vector<FieldStep>& path) {
    if (prefix.size() > path.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (prefix[i].field != path[i].field || (!prefix[i].field && prefix[i].index != path[i].index)) return false;
    return true;
}

/// A reference met while reading a file, bound to an object of the same file at its end.
struct RefRequest {
    // Object and component are indices into the prototype, since its vectors grow during reading
    // and pointers into them could dangle.
    std::size_t object = 0;
    std::size_t component = 0;
    // Steps from the component's own fields down to the handle, through records and list elements.
    std::vector<FieldStep> path;
    // Carries the tests that BindRefs needs: whether the handle targets an object, and which
    // components it accepts.
    const ValueType* handle = nullptr;
    std::string target;
    // Kept because binding happens after the whole file was read, when the place of the reference
    // is no longer at hand.
    std::string pointer;
};

/// Where a value being read sits, for messages and for the references in it.
struct FileContext {
    // Name of the file in messages: the normalised key while a file's contents are read, or the
    // path as the caller spelled it at the public entry points.
    std::string file;
    std::vector<ContentError>* errors = nullptr;
    std::vector<RefRequest>* refs = nullptr;  ///< null where references are not allowed (assets)
    /// Files with errors this file refers to, each reported here once; null: report every reference.
    std::set<std::string, std::less<>>* broken = nullptr;
    // Set by ReadComponent and ReadOverrides before they decode. They label the references found
    // in the value and select which older ones RemoveRefsUnder drops.
    std::size_t object = 0;
    std::size_t component = 0;

    // The result is always false, so a reader can report and fail in one expression. Callers that
    // return a pointer or an optional discard it with the comma operator.
    bool Fail(const std::string& pointer, std::string message) const {
        errors->push_back({file, pointer, std::move(message)});
        return false;
    }
};

// What Resolve hands out after its checks: `full` is opened, `key` identifies the file in
// messages, caches and cycle detection.
struct SafePath {
    fs::path full;
    std::string key;  ///< normalised content-relative path
};

}  // namespace

// Keeps the caches and does the reading; the public methods of ContentLibrary are thin entry
// points to it. Compiled prototypes and open requests hold pointers into the registry, such as
// TypeInfo and FieldInfo.
struct ContentLibrary::Impl {
    // As passed in, and used to open files; `canonicalRoot` serves for comparison alone.
    fs::path root;
    // Absolute and with links resolved where possible, so that it can be compared with the
    // canonical path of a file.
    fs::path canonicalRoot;
    // Held by reference, so the registry has to outlive the library.
    const ComponentRegistry& registry;

    // An entry does not mean success: its slot has a null prototype while the template is being
    // compiled and after it failed.
    std::map<std::string, std::shared_ptr<detail::TemplateSlot>, std::less<>> templates;
    // BuildScene drops the other entries when it has to compile a scene, while CheckFile adds
    // without dropping.
    std::map<std::string, std::unique_ptr<Prototype>, std::less<>> scenes;
    struct CachedAsset {
        // The value is stored without its type, so the type is remembered beside it and compared
        // before the asset is handed out. A mismatch would make setAsset cast the pointer to the
        // wrong struct.
        std::type_index type;
        std::shared_ptr<const void> value;
    };
    // Holds assets that were read without errors; failed ones go into `failed`.
    std::map<std::string, CachedAsset, std::less<>> assets;
    std::set<std::string, std::less<>> inProgress;  ///< templates and assets being read, to catch cycles
    /// build.json once it was read: values are checked against it from then on.
    std::optional<BuildList> buildList;
    /// Templates and assets that failed: read and reported once, however often they are referred to.
    std::set<std::string, std::less<>> failed;
    // Filled by ReadJson before it opens a file, so files that could not be opened or parsed are
    // listed too.
    std::set<std::string, std::less<>> filesRead;

    Impl(fs::path r, const ComponentRegistry& reg) : root(std::move(r)), registry(reg) {
        std::error_code ec;
        // canonical() fails when the folder does not exist. The fallback still gives an absolute
        // path to compare with, and the missing folder then shows up as "does not exist" errors
        // from Resolve.
        canonicalRoot = fs::canonical(root, ec);
        if (ec) canonicalRoot = fs::absolute(root).lexically_normal();
    }

    // A slot owns its prototype, whose TemplateRef may share the slot again; that circle of shared
    // pointers would keep both alive after the map is gone. Emptying the slots breaks it, and a
    // slot still held elsewhere is left without a prototype.
    ~Impl() {
        // Prototypes may refer to their own slots through TemplateRef fields.
        for (auto& [path, slot] : templates) slot->prototype.reset();
    }

    // Paths and files --------------------------------------------------------

    std::optional<SafePath> Resolve(std::string_view relative, const FileContext& at, const std::string& pointer) {
        // The checks go from the text of the path to the disk: first its form, then whether it
        // exists, then where links lead. A failure is reported at `pointer` and gives nullopt.
        // Quoting also keeps control characters out of the message.
        const std::string shown = Quote(relative, 200);
        if (relative.empty()) return at.Fail(pointer, "empty file path"), std::nullopt;
        // The file system would stop reading the path at the NUL: another file would open.
        if (relative.find('\0') != std::string_view::npos)
            return at.Fail(pointer, shown + " holds a NUL character"), std::nullopt;
        fs::path p{std::string(relative)};
        // is_absolute() alone is not enough on Windows: "C:x.json" has a drive but is relative,
        // and "/x.json" has a root directory but no drive. Joining either to `root` would replace
        // some or all of it.
        if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
            return at.Fail(pointer, shown + " is an absolute path; content paths are relative to the content folder"),
                   std::nullopt;
        // Tested before normalising, which would fold "a/../b.json" into "b.json". Such a path is
        // refused even though it would end inside the folder.
        for (const fs::path& part : p)
            if (part == "..") return at.Fail(pointer, shown + " leaves the content folder"), std::nullopt;
        // Gives different spellings of a path one key: "./scenes//a.json" becomes "scenes/a.json".
        // Without this the same file could be read and cached twice.
        const fs::path normal = p.lexically_normal();
        const fs::path full = root / normal;
        std::error_code ec;
        // With an error code exists() does not throw; a failing query gives false and is reported
        // as a missing file.
        if (!fs::exists(full, ec)) return at.Fail(pointer, shown + " does not exist"), std::nullopt;
        const fs::path real = fs::canonical(full, ec);
        if (ec) return at.Fail(pointer, shown + " cannot be read: " + ec.message()), std::nullopt;
        // Compares whole path components, which a string prefix test would not: with the root
        // /g/content, /g/content/a.json matches to the root's end, while /g/content2/a.json stops
        // at "content2". Reaching rootEnd's end means that the file lies below the root.
        auto [rootEnd, realEnd] = std::mismatch(canonicalRoot.begin(), canonicalRoot.end(), real.begin(), real.end());
        if (rootEnd != canonicalRoot.end())
            return at.Fail(pointer, shown + " leads out of the content folder through a link"), std::nullopt;
        // A folder exists as well and has passed the tests so far.
        if (!fs::is_regular_file(real, ec)) return at.Fail(pointer, shown + " is not a file"), std::nullopt;
        // generic_string() uses '/' on each platform, so keys, messages and the comparison with
        // kBuildListPath do not depend on the system.
        return SafePath{full, normal.generic_string()};
    }

    /// Parses a file (comments allowed); errors name the file itself.
    std::optional<json> ReadJson(const SafePath& path, std::vector<ContentError>& errors) {
        // Recorded before opening, so that a file that fails still appears in FilesRead().
        filesRead.insert(path.key);
        std::ifstream in(path.full, std::ios::binary);
        if (!in.is_open()) {
            errors.push_back({path.key, "", "cannot be opened"});
            return std::nullopt;
        }
        std::stringstream text;
        text << in.rdbuf();
        // A later duplicate key would silently replace the earlier value (a second
        // "components": [] wipes the components): each object's keys are tracked.
        std::vector<std::set<std::string>> keys;
        // nlohmann calls this for parse events, with the number of enclosing containers as
        // `depth`. Throwing ends the parse with a message; returning false would drop the value
        // without one.
        auto shape = [&](int depth, json::parse_event_t event, json& parsed) {
            switch (event) {
                case json::parse_event_t::object_start:
                case json::parse_event_t::array_start:
                    // The outermost container arrives with depth 0, so 100 nested levels pass and
                    // the next one is refused.
                    if (depth >= kMaxJsonDepth) throw ShapeError{Format("nested deeper than {} levels", kMaxJsonDepth)};
                    // Objects push a set and lists do not, so the last set belongs to the
                    // innermost open object. {"a": {"a": 1}} is therefore fine, as the two keys
                    // land in different sets.
                    if (event == json::parse_event_t::object_start) keys.emplace_back();
                    break;
                case json::parse_event_t::object_end:
                    // Brings the set of the enclosing object back to the top before its next key
                    // arrives.
                    keys.pop_back();
                    break;
                case json::parse_event_t::key:
                    // On a key event `parsed` holds the key itself; insert() reports false in
                    // `second` when this object already had it.
                    if (!keys.back().insert(parsed.get<std::string>()).second)
                        throw ShapeError{Format("duplicate key {} (a later value would replace the first)", Got(parsed))};
                    break;
                default:
                    break;
            }
            return true;
        };
        try {
            // The two flags ask for exceptions on bad input and for comments to be skipped.
            return json::parse(text.str(), shape, true, true);
        } catch (const ShapeError& e) {
            // ShapeError does not derive from json::exception, so it needs its own handler.
            errors.push_back({path.key, "", e.message});
        } catch (const json::exception& e) {  // syntax errors, and numbers too big for a double
            // The library's messages start with an identifier in brackets, as in
            // "[json.exception.parse_error.101] parse error at ..."; the text after the first "] "
            // is kept.
            std::string what = e.what();
            if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
            errors.push_back({path.key, "", "bad JSON: " + what});
        }
        return std::nullopt;
    }

    /// Checks shared by the references to templates and assets: a failed file is
    /// not read again, and chains of files stop at kMaxFileDepth.
    bool CanRead(const SafePath& path, const FileContext& at, const std::string& pointer) {
        // With `broken` set, the second reference to a failed file returns false without a
        // message.
        if (failed.contains(path.key)) {
            // Named once per file; the first error already fails this file.
            if (at.broken && !at.broken->insert(path.key).second) return false;
            return at.Fail(pointer, Format("\"{}\" has errors (reported with that file)", path.key));
        }
        // Templates and assets add themselves to inProgress while they are read, so its size is
        // the length of the current chain. Scenes do not add themselves. With 32 in progress the
        // next one is refused, which also bounds the recursion.
        if (inProgress.size() >= kMaxFileDepth)
            return at.Fail(pointer, Format("\"{}\" is {} templates or assets deep: refusing to go deeper", path.key,
                                           inProgress.size()));
        return true;
    }

    /// Its errors were just reported, which fails the file reading it: later
    /// references there add nothing.
    void Failed(const std::string& key, const FileContext& at) {
        // `failed` lasts as long as the library and stops a second read, while `broken` belongs to
        // the one file being read and limits its messages.
        failed.insert(key);
        if (at.broken) at.broken->insert(key);
    }

    // Values -----------------------------------------------------------------

    /// `count` numbers, each within +-`limit`.
    bool ReadNumbers(const FileContext& at, const json& j, std::size_t count, float* out, const std::string& pointer,
                     const char* what, double limit = FLT_MAX) {
        // `out` must have room for `count` floats in a row.
        if (!j.is_array() || j.size() != count)
            return at.Fail(pointer, Format("expected {} as an array of {} numbers, got {}", what, count, Got(j)));
        // Stops at the first bad number. Those before it are already written, but the reported
        // error makes the file as a whole fail.
        for (std::size_t i = 0; i < count; ++i)
            if (!ReadFloat(at, j[i], out[i], pointer + Token(i), limit)) return false;
        return true;
    }

    bool ReadFloat(const FileContext& at, const json& j, float& out, const std::string& pointer, double limit = FLT_MAX) {
        if (!j.is_number()) return at.Fail(pointer, "expected a number, got " + Got(j));
        // The range is tested as a double, because converting a double that does not fit into a
        // float is undefined: 1e39 is refused here. A value equal to the limit passes.
        if (std::abs(j.get<double>()) > limit)
            return at.Fail(pointer, limit == FLT_MAX ? "number out of range: " + Got(j)
                                                     : Format("{} is beyond any level (at most {} from the origin)",
                                                              Got(j), limit));
        out = j.get<float>();
        return true;
    }

    bool ReadColor(const FileContext& at, const json& j, Color& out, const std::string& pointer) {
        if (j.is_string()) {
            const std::string& s = j.get_ref<const std::string&>();
            // The whole text is tested before conversion, as std::stoi throws when it finds no
            // digits and stops quietly at the first character that is not one. The cast to
            // unsigned char is needed because isxdigit is undefined for negative values.
            const bool shape = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                               std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
            if (!shape) return at.Fail(pointer, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + Got(j));
            // Two hex digits starting at `i`, scaled to 0..1. For "#ff8000" the channels at 1, 3
            // and 5 are 255, 128 and 0, giving 1, about 0.5 and 0.
            auto channel = [&](std::size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
            out = {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
            return true;
        }
        if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
            // Alpha starts at 1 and stays so when the list has three numbers. The numbers are not
            // limited to 0..1, so larger values pass.
            float c[4] = {0, 0, 0, 1};
            if (!ReadNumbers(at, j, j.size(), c, pointer, "a colour")) return false;
            out = {c[0], c[1], c[2], c[3]};
            return true;
        }
        return at.Fail(pointer, "expected a colour [r, g, b(, a)] or \"#rrggbb(aa)\", got " + Got(j));
    }

    // Writes one JSON value into `out`, which must point to an object of the type that `type`
    // describes. Records and lists come back here for their parts. `path` holds the steps from the
    // component to this value; whoever adds a step removes it again. False means that the file has
    // an error, which was reported at the first place it was met.
    bool Decode(const FileContext& at, const json& j, const ValueType& type, void* out, const std::string& pointer,
                std::vector<FieldStep>& path) {
        switch (type.kind) {
            case ValueKind::Bool:
                if (!j.is_boolean()) return at.Fail(pointer, "expected true or false, got " + Got(j));
                *static_cast<bool*>(out) = j.get<bool>();
                return true;
            case ValueKind::Int: {
                // The parser stores non-negative integers as unsigned and negative ones as signed,
                // so each form has its own test. Reading 18446744073709551615 as a signed number
                // would give -1, which would seem to fit. A number written as 2.0 is not an
                // integer here.
                const bool fits = j.is_number_integer() &&
                                  (j.is_number_unsigned() ? j.get<std::uint64_t>() <= INT_MAX
                                                          : j.get<std::int64_t>() >= INT_MIN && j.get<std::int64_t>() <= INT_MAX);
                if (!fits) return at.Fail(pointer, "expected an integer, got " + Got(j));
                *static_cast<int*>(out) = j.get<int>();
                return true;
            }
            case ValueKind::UInt:
                // Negative numbers and numbers with a fraction part, even 2.0, are not stored as
                // unsigned and fail the first test.
                if (!j.is_number_unsigned() || j.get<std::uint64_t>() > UINT32_MAX)
                    return at.Fail(pointer, "expected a non-negative integer, got " + Got(j));
                *static_cast<std::uint32_t*>(out) = j.get<std::uint32_t>();
                return true;
            case ValueKind::Float:
                return ReadFloat(at, j, *static_cast<float*>(out), pointer);
            case ValueKind::String:
                if (!j.is_string()) return at.Fail(pointer, "expected a string, got " + Got(j));
                *static_cast<std::string*>(out) = j.get<std::string>();
                return true;
            case ValueKind::Vector2:
                // Writes through the address of x, so the vector's members must stay consecutive
                // floats in the order of the list; the same goes for Vector3 and for transforms.
                return ReadNumbers(at, j, 2, &static_cast<Vector2*>(out)->x, pointer, "a Vector2");
            case ValueKind::Vector3:
                return ReadNumbers(at, j, 3, &static_cast<Vector3*>(out)->x, pointer, "a Vector3");
            case ValueKind::Quaternion: {
                // Read into a temporary, so the field keeps its old rotation when a number is bad.
                Vector3 degrees;
                if (!ReadNumbers(at, j, 3, &degrees.x, pointer, "a rotation (Euler degrees)")) return false;
                *static_cast<Quaternion*>(out) = Euler(degrees);
                return true;
            }
            case ValueKind::Color:
                return ReadColor(at, j, *static_cast<Color*>(out), pointer);
            case ValueKind::Enum:
                return DecodeEnum(at, j, type, out, pointer);
            case ValueKind::Record: {
                // Looked up while reading and not at registration, so a record may be registered
                // after the types that use it.
                const TypeInfo* info = registry.FindType(type.type);
                if (!info || info->kind != TypeKind::Record)
                    return at.Fail(pointer, "the field's record type " + registry.DescribeType(type) + " is not registered");
                if (!j.is_object()) return at.Fail(pointer, "expected an object (" + info->name + "), got " + Got(j));
                // No marks are passed: MarkSet tracks the component's own fields, and the outer
                // call marks the one that contains this record.
                return DecodeFields(at, j, *info, out, pointer, path, nullptr);
            }
            case ValueKind::Asset: {
                if (j.is_null()) {
                    // An explicit null replaces an asset that a default or a template has set.
                    type.setAsset(out, nullptr);
                    return true;
                }
                const std::string* file = SingleKey(j, "asset");
                if (!file) return at.Fail(pointer, "expected {\"asset\": \"path.json\"} or null, got " + Got(j));
                // The error pointer goes one step further, to the path inside the {"asset": ...}
                // object.
                auto asset = LoadAssetAt(type.type, *file, at, pointer + "/asset");
                if (!asset) return false;
                type.setAsset(out, std::move(asset));
                return true;
            }
            case ValueKind::Template: {
                if (j.is_null()) {
                    *static_cast<TemplateRef*>(out) = TemplateRef();
                    return true;
                }
                const std::string* file = SingleKey(j, "template");
                if (!file) return at.Fail(pointer, "expected {\"template\": \"path.json\"} or null, got " + Got(j));
                // A field needs just the slot and not the finished objects, so a template still
                // being compiled is accepted; its slot is filled when that compilation ends.
                auto slot = TemplateSlotAt(*file, at, pointer + "/template", true);
                if (!slot) return false;
                *static_cast<TemplateRef*>(out) = TemplateRef(std::move(slot));
                return true;
            }
            case ValueKind::Handle: {
                // An asset has no objects of its own that a path could lead to, so ReadAsset
                // leaves `refs` null.
                if (!at.refs) return at.Fail(pointer, "references to objects are not allowed here");
                // Done before the null test, so that null also removes a reference copied from the
                // template. Otherwise the old one would remain in the component's refs and
                // contradict the override.
                RemoveRefsUnder(at, path);
                if (j.is_null()) {
                    type.assign(out, nullptr, nullptr);
                    return true;
                }
                const std::string* target = SingleKey(j, "ref");
                if (!target) return at.Fail(pointer, "expected {\"ref\": \"Object/Path\"} or null, got " + Got(j));
                // The target may come later in the file, so the request is stored and BindRefs
                // looks it up. The pointer to `type` stays valid because type descriptions are
                // function-level statics.
                at.refs->push_back({at.object, at.component, path, &type, *target, pointer});
                return true;
            }
            case ValueKind::List: {
                if (!j.is_array()) return at.Fail(pointer, "expected a list (" + registry.DescribeType(type) + "), got " + Got(j));
                // The new list replaces the old one as a whole, so references bound inside old
                // elements must not be applied to new elements that have the same index.
                if (at.refs) RemoveRefsUnder(at, path);
                // Emptying first gives freshly constructed elements. Resizing directly would keep
                // old ones, and a record that names one field would silently inherit the others
                // from the template's element at that index.
                type.resize(out, 0);
                type.resize(out, j.size());
                bool ok = true;
                for (std::size_t i = 0; i < j.size(); ++i) {
                    // A null field marks a step into a list, where the index counts.
                    path.push_back({nullptr, i});
                    // Decode stands before `&& ok`, so the remaining elements are still read after
                    // a failure and their errors appear in the same run.
                    ok = Decode(at, j[i], *type.element, type.at(out, i), pointer + Token(i), path) && ok;
                    path.pop_back();
                }
                return ok;
            }
        }
        return at.Fail(pointer, "unsupported field type");
    }

    bool DecodeEnum(const FileContext& at, const json& j, const ValueType& type, void* out, const std::string& pointer) {
        const ComponentRegistry::EnumInfo* info = registry.FindEnum(type.type);
        if (!info) return at.Fail(pointer, "the field's enum type " + registry.DescribeType(type) + " is not registered");
        // A number has to equal a registered value, so an integer outside the list is refused just
        // like an unknown name. When several names share a value, the number sets the same value
        // whichever matches.
        for (const auto& [name, value] : info->values)
            if ((j.is_string() && j.get_ref<const std::string&>() == name) || (j.is_number_integer() && j.get<std::int64_t>() == value)) {
                type.setEnum(out, value);
                return true;
            }
        // Lists the registered names in their order of registration, so that the message shows
        // what may be written.
        std::string names;
        for (const auto& [name, value] : info->values) names += (names.empty() ? "" : ", ") + name;
        return at.Fail(pointer, Format("expected one of {} ({}), got {}", info->name, names, Got(j)));
    }

    /// Reads the keys of `j` as fields of `type` into `target`; `marks` collects the
    /// top-level fields of a component. "type" and "enabled" belong to the component entry.
    bool DecodeFields(const FileContext& at, const json& j, const TypeInfo& type, void* target, const std::string& pointer,
                      std::vector<FieldStep>& path, ProtoComponent* marks) {
        // A bad key does not stop the loop, so one run reports the problems of the remaining
        // fields too.
        bool ok = true;
        for (const auto& [key, value] : j.items()) {
            // A record may have a field of its own called "type", so for records that key is
            // looked up like the others. "enabled" is skipped only with `marks`, that is for a
            // component entry; in an asset it is an ordinary field.
            if (type.kind != TypeKind::Record && (key == "type" || (marks && key == "enabled"))) continue;
            const FieldInfo* field = type.FindField(key);
            if (!field) {
                ok = at.Fail(pointer + Token(key), Format("{} has no field \"{}\"", type.name, key));
                continue;
            }
            path.push_back({field, 0});
            void* address = field->address(target);
            // The file check comes after a successful Decode, because only then does the address
            // hold the new string.
            const bool fieldOk = Decode(at, value, *field->type, address, pointer + Token(key), path) &&
                                 CheckFileField(at, *field, address, pointer + Token(key));
            path.pop_back();
            // A field that failed stays unmarked.
            if (fieldOk && marks) marks->MarkSet(field);
            ok = fieldOk && ok;
        }
        // RunChecks stands first so that it runs even when a field failed. A check may therefore
        // see a default or template value where the file had a bad one.
        return RunChecks(at, type, target, pointer) && ok;
    }

    // Runs the type's checks to the end instead of stopping at the first message, so several
    // broken rules are reported together.
    bool RunChecks(const FileContext& at, const TypeInfo& type, const void* value, const std::string& pointer) {
        bool ok = true;
        for (const auto& check : type.checks)
            if (std::string message = check(value); !message.empty()) ok = at.Fail(pointer, type.name + ": " + message);
        // Empty until ReadBuildList has succeeded. Content decoded before that has skipped these
        // checks, and a cached template or asset is not decoded again to make up for it.
        if (buildList)
            for (const auto& check : type.buildChecks)
                if (std::string message = check(value, *buildList); !message.empty())
                    ok = at.Fail(pointer, type.name + ": " + message);
        return ok;
    }

    /// A field naming a content file names one inside the folder (empty: none).
    bool CheckFileField(const FileContext& at, const FieldInfo& field, const void* address, const std::string& pointer) {
        if (!field.contentFile) return true;
        // The cast holds because FileField(), which sets `contentFile`, takes std::string members
        // and nothing else.
        const std::string& file = *static_cast<const std::string*>(address);
        // Resolve is used for its checks and its error message; the field keeps the path as the
        // file spells it.
        return file.empty() || Resolve(file, at, pointer).has_value();
    }

    /// A new value for a reference field replaces what the template bound there.
    void RemoveRefsUnder(const FileContext& at, const std::vector<FieldStep>& path) {
        // First the requests of this file that still wait for BindRefs, limited to the same
        // component and to `path` or anything below it.
        std::erase_if(*at.refs, [&](const RefRequest& r) {
            return r.object == at.object && r.component == at.component && SameSteps(path, r.path);
        });
        // Then the references already bound in a template, which ReadInstance copied into the
        // component. They are found through currentPrototype, which is why it has to name the file
        // being compiled at this moment.
        if (currentPrototype && at.object < currentPrototype->objects.size()) {
            auto& comps = currentPrototype->objects[at.object].components;
            if (at.component < comps.size())
                std::erase_if(comps[at.component].refs, [&](const detail::RefFixup& f) { return SameSteps(path, f.path); });
        }
    }

    // Assets -------------------------------------------------------------------

    std::shared_ptr<const void> LoadAssetAt(std::type_index typeIndex, std::string_view file, const FileContext& at,
                                            const std::string& pointer) {
        // Asks the registry before touching the file, since the type supplies both the expected
        // name and the function that creates the value.
        const TypeInfo* type = registry.FindType(typeIndex);
        if (!type || type->kind != TypeKind::Asset)
            return at.Fail(pointer, "the field's asset type is not registered"), nullptr;
        auto path = Resolve(file, at, pointer);
        if (!path) return nullptr;
        // The cache comes first, so later references share one object. It is keyed by path alone,
        // hence the comparison of types before the value is returned.
        if (auto it = assets.find(path->key); it != assets.end()) {
            if (it->second.type == typeIndex) return it->second.value;
            const TypeInfo* held = registry.FindType(it->second.type);
            return at.Fail(pointer, Format("\"{}\" holds a {} asset, not a {}", path->key, held ? held->name : "different",
                                           type->name)),
                   nullptr;
        }
        // Unlike a template slot, an asset has nothing to hand out before it is complete, so a
        // circle of assets is an error.
        if (inProgress.contains(path->key))
            return at.Fail(pointer, Format("\"{}\" refers back to itself", path->key)), nullptr;
        if (!CanRead(*path, at, pointer)) return nullptr;
        // Errors inside the asset go into the list of the file that refers to it, under the
        // asset's own name, and so make that file fail too.
        auto loaded = ReadAsset(*path, *type, *at.errors);
        if (loaded) assets.emplace(path->key, CachedAsset{typeIndex, loaded});
        else Failed(path->key, at);
        return loaded;
    }

    std::shared_ptr<const void> ReadAsset(const SafePath& path, const TypeInfo& type, std::vector<ContentError>& errors) {
        auto j = ReadJson(path, errors);
        if (!j) return nullptr;
        std::set<std::string, std::less<>> broken;
        // `refs` is null, which makes Decode refuse Handle fields.
        FileContext at{path.key, &errors, nullptr, &broken};
        if (!j->is_object() || !j->contains("type") || !(*j)["type"].is_string())
            return at.Fail("", Format("expected a {} asset: an object with \"type\": \"{}\"", type.name, type.name)), nullptr;
        const std::string& held = (*j)["type"].get_ref<const std::string&>();
        // The file names its type, and it must be the one the referring field expects.
        if (held != type.name)
            return at.Fail("/type", Format("expected a {} asset, the file holds \"{}\"", type.name, held)), nullptr;
        // Added after the early returns above, which therefore have nothing to undo. Nested
        // references start with DecodeFields.
        inProgress.insert(path.key);
        // A default-constructed value, so fields the file does not name keep their member
        // initialisers. The shared pointer still destroys it as its real type.
        std::shared_ptr<void> value = type.createAsset();
        std::vector<FieldStep> steps;
        // The count is compared afterwards instead of using DecodeFields' result; errors from
        // nested assets and templates are in the same list and count as well.
        const std::size_t before = errors.size();
        DecodeFields(at, *j, type, value.get(), "", steps, nullptr);
        inProgress.erase(path.key);
        return errors.size() == before ? std::shared_ptr<const void>(std::move(value)) : nullptr;
    }

    // Templates and scenes ---------------------------------------------------

    /// The prototype being filled, so overrides can drop what they replace.
    Prototype* currentPrototype = nullptr;

    /// The template's slot, compiled unless it is being compiled further up
    /// (a TemplateRef field may name its own template; an instance may not).
    std::shared_ptr<detail::TemplateSlot> TemplateSlotAt(std::string_view file, const FileContext& at,
                                                         const std::string& pointer, bool allowInProgress) {
        auto path = Resolve(file, at, pointer);
        if (!path) return nullptr;
        // A reference into the map. It stays valid while nested templates add entries, because
        // std::map does not move its nodes; a container that does would leave it dangling.
        auto& slot = templates[path->key];
        // Created before compiling, so that a TemplateRef met inside the template can already
        // share it.
        if (!slot) slot = std::make_shared<detail::TemplateSlot>(detail::TemplateSlot{path->key, nullptr});
        if (slot->prototype) return slot;
        if (inProgress.contains(path->key)) {
            // The slot is returned without a prototype here; the assignment at the end of the
            // outer call fills it for everyone who holds it.
            if (allowInProgress) return slot;
            // An instance copies the template's objects at once, and they are not complete yet, so
            // it would have no end.
            return at.Fail(pointer, Format("\"{}\" contains itself", path->key)), nullptr;
        }
        if (!CanRead(*path, at, pointer)) return nullptr;
        inProgress.insert(path->key);
        auto compiled = CompileFile(*path, *at.errors, /*scene=*/false);
        inProgress.erase(path->key);
        if (!compiled) {
            Failed(path->key, at);
            return nullptr;
        }
        // Filling the shared slot, not replacing it, is what completes the references handed out
        // during compilation.
        slot->prototype = std::move(compiled);
        return slot;
    }

    std::unique_ptr<Prototype> CompileFile(const SafePath& path, std::vector<ContentError>& errors, bool scene) {
        auto j = ReadJson(path, errors);
        if (!j) return nullptr;
        // Taken after parsing. From here on, any further error, including one from a nested file,
        // rejects the prototype.
        const std::size_t before = errors.size();
        auto proto = std::make_unique<Prototype>();
        std::vector<RefRequest> refs;
        std::set<std::string, std::less<>> broken;
        FileContext at{path.key, &errors, &refs, &broken};
        // Compilation nests when an instance or a TemplateRef field leads to another file. The
        // outer prototype is saved here and put back below, so that RemoveRefsUnder works on the
        // right one afterwards.
        Prototype* outer = currentPrototype;
        currentPrototype = proto.get();
        if (scene) {
            if (!j->is_object() || !j->contains("objects") || !(*j)["objects"].is_array()) {
                at.Fail("", "expected a scene: an object with an \"objects\" list");
            } else {
                for (const auto& [key, value] : j->items())
                    if (key != "objects") at.Fail(Token(key), Format("unknown key \"{}\" (a scene has \"objects\")", key));
                const json& objects = (*j)["objects"];
                // A parent of -1 marks a root; a scene may have several, while a template file has
                // the one object it consists of.
                for (std::size_t i = 0; i < objects.size(); ++i) ReadObject(at, *proto, objects[i], -1, Token("objects") + Token(i));
            }
        } else {
            ReadObject(at, *proto, *j, -1, "");
        }
        // Runs after the whole file was read, so a reference may point forward, and also after
        // errors, so that bad references are reported in the same run.
        BindRefs(at, *proto, refs);
        currentPrototype = outer;
        if (errors.size() != before) return nullptr;
        return proto;
    }

    void ReadObject(FileContext& at, Prototype& proto, const json& j, int parent, const std::string& pointer) {
        if (!j.is_object()) {
            at.Fail(pointer, "expected an object, got " + Got(j));
            return;
        }
        // The presence of this key decides the form. It also works at the top of a template file,
        // which makes that template a variant of another one.
        if (j.contains("template"))
            ReadInstance(at, proto, j, parent, pointer);
        else
            ReadPlainObject(at, proto, j, parent, pointer);
    }

    bool ReadTransform(const FileContext& at, const json& j, ProtoObject& o, const std::string& pointer) {
        if (!j.is_object()) return at.Fail(pointer, "expected an object with position, rotation and scale, got " + Got(j));
        // Keys that are absent leave `o` as it is: the defaults for a plain object, the template's
        // values for an instance.
        bool ok = true;
        for (const auto& [key, value] : j.items()) {
            const std::string p = pointer + Token(key);
            if (key == "position") {
                // Positions alone get the world limit; rotations and scales use the full float
                // range.
                ok = ReadNumbers(at, value, 3, &o.position.x, p, "a position", kMaxCoordinate) && ok;
            } else if (key == "rotation") {
                Vector3 degrees;
                if (ReadNumbers(at, value, 3, &degrees.x, p, "a rotation (Euler degrees)"))
                    o.rotation = Euler(degrees);
                else
                    ok = false;
            } else if (key == "scale") {
                ok = ReadNumbers(at, value, 3, &o.scale.x, p, "a scale") && ok;
            } else {
                ok = at.Fail(p, Format("unknown key \"{}\" (a transform has position, rotation, scale)", key));
            }
        }
        return ok;
    }

    /// name, active and layer, shared by objects and template instances.
    bool ReadObjectKey(const FileContext& at, const std::string& key, const json& value, ProtoObject& o,
                       const std::string& pointer) {
        if (key == "name") {
            if (!value.is_string()) return at.Fail(pointer, "expected a string, got " + Got(value));
            o.name = value.get<std::string>();
        } else if (key == "active") {
            if (!value.is_boolean()) return at.Fail(pointer, "expected true or false, got " + Got(value));
            o.active = value.get<bool>();
        } else if (key == "layer") {
            // An unsigned number too big for int64 turns negative in this conversion and fails the
            // first comparison.
            if (!value.is_number_integer() || value.get<std::int64_t>() < 0 || value.get<std::int64_t>() > 31)
                return at.Fail(pointer, "expected a layer 0..31, got " + Got(value));
            o.layer = value.get<int>();
        } else if (key == "transform") {
            return ReadTransform(at, value, o, pointer);
        }
        // Other keys pass without an error. ReadInstance relies on it: it hands over its keys
        // unfiltered, including "template" and "overrides".
        return true;
    }

    void ReadPlainObject(FileContext& at, Prototype& proto, const json& j, int parent, const std::string& pointer) {
        // Kept as an index, because reading children appends to the vector and may move its
        // elements. The object is added before its children, so a parent's index is smaller than
        // that of its children.
        const std::size_t index = proto.objects.size();
        proto.objects.push_back(ProtoObject{});
        proto.objects[index].parent = parent;
        if (!j.contains("name")) at.Fail(pointer, "an object needs a \"name\"");
        for (const auto& [key, value] : j.items()) {
            const std::string p = pointer + Token(key);
            if (key == "name" || key == "active" || key == "layer" || key == "transform") {
                ReadObjectKey(at, key, value, proto.objects[index], p);
            } else if (key == "components") {
                if (!value.is_array()) {
                    at.Fail(p, "expected a list of components, got " + Got(value));
                    continue;
                }
                for (std::size_t k = 0; k < value.size(); ++k) ReadComponent(at, proto, index, value[k], p + Token(k));
            } else if (key != "children") {
                at.Fail(p, Format("unknown key \"{}\" (an object has name, active, layer, transform, components, children)", key));
            }
        }
        // Children wait until the loop is done. nlohmann's default object visits its keys in
        // sorted order, in which "children" comes before "components" and "name", so the object
        // would still be incomplete.
        if (j.contains("children")) {
            const json& children = j["children"];
            const std::string p = pointer + Token("children");
            if (!children.is_array()) {
                at.Fail(p, "expected a list of objects, got " + Got(children));
                return;
            }
            for (std::size_t i = 0; i < children.size(); ++i)
                ReadObject(at, proto, children[i], static_cast<int>(index), p + Token(i));
        }
    }

    void ReadComponent(FileContext& at, Prototype& proto, std::size_t object, const json& j, const std::string& pointer) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
            at.Fail(pointer, "expected a component: an object with \"type\": \"ComponentType\", got " + Got(j));
            return;
        }
        const std::string& name = j["type"].get_ref<const std::string&>();
        const TypeInfo* type = registry.FindType(name);
        if (!type || type->kind != TypeKind::Component) {
            at.Fail(pointer + Token("type"), Format("unknown component type \"{}\"", name));
            return;
        }
        auto& comps = proto.objects[object].components;
        // Starts from a default-constructed component, so fields that the file leaves out keep
        // their member initialisers.
        comps.push_back(ProtoComponent{type, type->createComponent()});
        // This reference stays valid during decoding: files read on the way fill their own
        // prototypes, and nothing else is added to this object's list.
        ProtoComponent& pc = comps.back();
        if (j.contains("enabled")) {
            if (j["enabled"].is_boolean())
                pc.enabled = j["enabled"].get<bool>();
            else
                at.Fail(pointer + Token("enabled"), "expected true or false, got " + Got(j["enabled"]));
        }
        // Set before decoding, so that references found in the fields are recorded for this
        // component.
        at.object = object;
        at.component = comps.size() - 1;
        std::vector<FieldStep> steps;
        // fromComponent turns the base pointer into the address of the actual type, which field
        // addresses expect; the two may differ under multiple inheritance.
        DecodeFields(at, j, *type, type->fromComponent(*pc.values), pointer, steps, &pc);
    }

    void ReadInstance(FileContext& at, Prototype& proto, const json& j, int parent, const std::string& pointer) {
        const json& file = j["template"];
        if (!file.is_string()) {
            at.Fail(pointer + Token("template"), "expected a template file path, got " + Got(file));
            return;
        }
        // An instance cannot add components or children; its inner changes go through "overrides".
        for (const auto& [key, value] : j.items())
            if (key != "template" && key != "name" && key != "active" && key != "layer" && key != "transform" && key != "overrides")
                at.Fail(pointer + Token(key),
                        Format("unknown key \"{}\" (a template instance has template, name, active, layer, transform, overrides)", key));
        auto slot = TemplateSlotAt(file.get_ref<const std::string&>(), at, pointer + Token("template"), false);
        if (!slot) return;
        // The template's objects are appended from here on, its root first, so `base` is also the
        // index of the instance's root.
        const std::size_t base = proto.objects.size();
        for (const ProtoObject& o : slot->prototype->objects) {
            ProtoObject copy;
            copy.name = o.name;
            // Indices move by `base`. With base 5 an object whose parent is 0 gets parent 5, and
            // the template's root (-1) is attached to the instance's parent.
            copy.parent = o.parent < 0 ? parent : o.parent + static_cast<int>(base);
            copy.active = o.active;
            copy.layer = o.layer;
            copy.position = o.position;
            copy.rotation = o.rotation;
            copy.scale = o.scale;
            for (const ProtoComponent& c : o.components) {
                copy.components.push_back(c.Copy());
                // Reference targets are indices into the same object list and need the same shift,
                // or they would point at unrelated objects of the outer file.
                for (auto& ref : copy.components.back().refs) ref.target += base;
            }
            proto.objects.push_back(std::move(copy));
        }
        // Applied after the copy so that the instance's own keys win. A template that compiled has
        // at least its root, so `base` is a valid index.
        for (const auto& [key, value] : j.items())
            ReadObjectKey(at, key, value, proto.objects[base], pointer + Token(key));
        if (j.contains("overrides")) ReadOverrides(at, proto, base, j["overrides"], pointer + Token("overrides"));
    }

    /// "Child/Path:ComponentType.field" (the path is empty for the instance's root:
    /// "ComponentType.field"); the field may go into records: "Type.stats.health".
    void ReadOverrides(FileContext& at, Prototype& proto, std::size_t instance, const json& overrides, const std::string& pointer) {
        if (!overrides.is_object()) {
            at.Fail(pointer, "expected an object of \"Child/Path:ComponentType.field\": value, got " + Got(overrides));
            return;
        }
        for (const auto& [key, value] : overrides.items()) {
            const std::string p = pointer + Token(key);
            // Split at the last colon, so object names may contain one.
            // "Arm/Hand:Weapon.stats.damage" gives the object path "Arm/Hand" and the member
            // "Weapon.stats.damage".
            const std::size_t colon = key.rfind(':');
            const std::string objectPath = colon == std::string::npos ? "" : key.substr(0, colon);
            const std::string member = colon == std::string::npos ? key : key.substr(colon + 1);
            const std::size_t dot = member.find('.');
            // Refuses "Weapon", ".damage" and "Weapon.", which lack a field or a type.
            if (dot == std::string::npos || dot == 0 || dot + 1 == member.size()) {
                at.Fail(p, Format("expected an override key \"Child/Path:ComponentType.field\", got \"{}\"", key));
                continue;
            }
            // The path starts below the instance's root, so it does not contain the root's name
            // and survives a renamed instance.
            const int object = FindPath(proto, static_cast<int>(instance), objectPath, instance);
            if (object < 0) {
                at.Fail(p, Format("the template has no object \"{}\"", objectPath));
                continue;
            }
            const std::string typeName = member.substr(0, dot);
            auto& comps = proto.objects[static_cast<std::size_t>(object)].components;
            // Takes the first component with this type name; a second one of the same type on the
            // object cannot be reached by an override.
            auto pc = std::find_if(comps.begin(), comps.end(), [&](const ProtoComponent& c) { return c.type->name == typeName; });
            if (pc == comps.end()) {
                at.Fail(p, Format("\"{}\" has no {} component", objectPath.empty() ? proto.objects[instance].name : objectPath, typeName));
                continue;
            }
            // Walk the dotted field path through records.
            std::vector<FieldStep> steps;
            // For "stats.damage" the first round finds "stats" in the component, moves `address`
            // into it and makes its record type the owner; the second finds "damage" there and
            // ends, as no dot is left.
            const TypeInfo* owner = pc->type;
            void* address = pc->type->fromComponent(*pc->values);
            const ValueType* fieldType = nullptr;
            std::string rest = member.substr(dot + 1);
            bool found = true;
            while (found) {
                const std::size_t next = rest.find('.');
                const std::string name = rest.substr(0, next);
                const FieldInfo* field = owner ? owner->FindField(name) : nullptr;
                if (!field) {
                    // Without an owner the previous step was not a registered record, so the
                    // message describes that field's type. In the first round the owner is the
                    // component's type, so fieldType is set by the time it is used.
                    found = at.Fail(p, Format("{} has no field \"{}\"", owner ? owner->name : registry.DescribeType(*fieldType), name));
                    break;
                }
                steps.push_back({field, 0});
                address = field->address(address);
                fieldType = field->type;
                if (next == std::string::npos) break;
                rest = rest.substr(next + 1);
                // Looked up for records alone, so a path cannot go into a list, an asset or a
                // vector.
                owner = fieldType->kind == ValueKind::Record ? registry.FindType(fieldType->type) : nullptr;
            }
            if (!found) continue;
            // Points the context at the overridden component, so that Decode drops the template's
            // references there and records new ones under the right indices.
            at.object = static_cast<std::size_t>(object);
            at.component = static_cast<std::size_t>(pc - comps.begin());
            if (Decode(at, value, *fieldType, address, p, steps) && CheckFileField(at, *steps.back().field, address, p)) {
                // Marks the component's own field, the first step, even when the value lies deeper
                // in a record.
                pc->MarkSet(steps.front().field);
                // The new value may break a rule together with values the template set, so the
                // component is checked again as a whole.
                RunChecks(at, *pc->type, pc->type->fromComponent(*pc->values), p);
            }
        }
    }

    /// The object at a '/'-separated path of names below `parent` (-1: the
    /// file's roots), first match at each step; the empty path is `parent` itself.
    static int FindPath(const Prototype& proto, int parent, std::string_view path, std::size_t from) {
        int current = parent;
        while (!path.empty()) {
            const std::size_t slash = path.find('/');
            const std::string_view name = path.substr(0, slash);
            int found = -1;
            // Searching from the instance's root onward is enough, because parents are stored
            // before their children.
            for (std::size_t i = from; i < proto.objects.size(); ++i)
                if (proto.objects[i].parent == current && proto.objects[i].name == name) {
                    found = static_cast<int>(i);
                    break;
                }
            if (found < 0) return -1;
            current = found;
            // For "A/B" the first round takes "A" and leaves "B". The npos test is essential: npos
            // + 1 wraps to 0, which would return the whole path again and loop.
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        }
        return current;
    }

    void BindRefs(const FileContext& at, Prototype& proto, const std::vector<RefRequest>& refs) {
        for (const RefRequest& r : refs) {
            // Paths start at the roots of the file, root name included, and use the names after
            // instances were renamed. An empty path would name no object.
            const int target = r.target.empty() ? -1 : FindPath(proto, -1, r.target, 0);
            if (target < 0) {
                at.Fail(r.pointer, Format("reference to \"{}\": no such object in this file", r.target));
                continue;
            }
            const ProtoObject& o = proto.objects[static_cast<std::size_t>(target)];
            // `accepts` is a dynamic_cast on the prototype's component, so a handle to an
            // interface or base class is satisfied by any component that implements it.
            if (!r.handle->targetsObject &&
                std::none_of(o.components.begin(), o.components.end(),
                             [&](const ProtoComponent& c) { return r.handle->accepts(*c.values); })) {
                // Cuts away "Handle<" (7 characters) and ">": "Handle<Enemy>" has 13 characters,
                // so 5 are taken from position 7, "Enemy".
                const std::string handle = registry.DescribeType(*r.handle);  // "Handle<Type>"
                at.Fail(r.pointer, Format("reference to \"{}\": it has no component that is a {}", r.target,
                                          handle.substr(7, handle.size() - 8)));
                continue;
            }
            // Stored as an index, which ReadInstance can shift when this prototype is copied into
            // another one.
            proto.objects[r.object].components[r.component].refs.push_back(
                {r.path, r.handle, static_cast<std::size_t>(target)});
        }
    }
};

ContentLibrary::ContentLibrary(fs::path root, const ComponentRegistry& registry)
    : impl_(std::make_unique<Impl>(std::move(root), registry)) {}

// Defined here, where Impl is complete, because destroying the unique_ptr needs its destructor.
ContentLibrary::~ContentLibrary() = default;

const fs::path& ContentLibrary::Root() const { return impl_->root; }

std::optional<BuildList> ContentLibrary::ReadBuildList(std::vector<ContentError>& errors) {
    const FileContext at{kBuildListPath, &errors};
    auto path = impl_->Resolve(kBuildListPath, at, "");
    if (!path) return std::nullopt;
    auto j = impl_->ReadJson(*path, errors);
    if (!j) return std::nullopt;
    // Later errors are collected instead of ending the function, and the comparison at the end
    // decides.
    const std::size_t before = errors.size();
    BuildList list;
    if (!j->is_object() || !j->contains("scenes") || !(*j)["scenes"].is_array() || (*j)["scenes"].empty()) {
        at.Fail("", "expected {\"scenes\": [\"scenes/startup.json\", ...], \"firstBossIndex\": N} with at least one scene");
        return std::nullopt;
    }
    for (const auto& [key, value] : j->items())
        if (key != "scenes" && key != "firstBossIndex")
            at.Fail(Token(key), Format("unknown key \"{}\" (the build list has scenes, firstBossIndex)", key));
    const json& scenes = (*j)["scenes"];
    // Scene paths are resolved but not opened as scenes, so errors inside them appear when they
    // are checked or built.
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        if (!scenes[i].is_string()) {
            at.Fail(Token("scenes") + Token(i), "expected a scene file path, got " + Got(scenes[i]));
            continue;
        }
        // Stores the normalised key and not the spelling in the file.
        if (auto scene = impl_->Resolve(scenes[i].get_ref<const std::string&>(), at, Token("scenes") + Token(i)))
            list.scenes.push_back(scene->key);
    }
    if (j->contains("firstBossIndex")) {
        const json& boss = (*j)["firstBossIndex"];
        // Index 0 starts the game and at least one regular level comes before the bosses.
        const auto count = static_cast<std::int64_t>(scenes.size());
        // With 5 scenes the indices 2 to 4 are accepted. With two scenes or fewer no index is, and
        // the key has to be left out.
        if (!boss.is_number_integer() || boss.get<std::int64_t>() < 2 || boss.get<std::int64_t>() >= count)
            at.Fail(Token("firstBossIndex"),
                    Format("expected a build index 2..{} (after the start-up scene and a regular level), got {}",
                           count - 1, Got(boss)));
        else
            list.firstBossIndex = boss.get<int>();
    }
    if (errors.size() != before) return std::nullopt;
    // Set only for a list without errors; from now on RunChecks also runs the build checks.
    impl_->buildList = list;
    return list;
}

TemplateRef ContentLibrary::LoadTemplate(std::string_view path, std::vector<ContentError>& errors) {
    // Names the path as the caller gave it, because it has not been normalised yet.
    const FileContext at{std::string(path), &errors};
    auto slot = impl_->TemplateSlotAt(path, at, "", false);
    // A failed load gives an empty TemplateRef, and the reasons are in `errors`.
    return slot ? TemplateRef(std::move(slot)) : TemplateRef();
}

std::shared_ptr<const void> ContentLibrary::LoadAsset(std::type_index type, std::string_view path,
                                                      std::vector<ContentError>& errors) {
    const FileContext at{std::string(path), &errors};
    return impl_->LoadAssetAt(type, path, at, "");
}

bool ContentLibrary::BuildScene(World& world, std::string_view path, std::vector<ContentError>& errors) {
    const FileContext at{std::string(path), &errors};
    auto file = impl_->Resolve(path, at, "");
    if (!file) return false;
    // Creates an empty entry when the scene is not cached. The reference survives the cleanup
    // below, since erasing other nodes of a map does not affect this one.
    auto& cached = impl_->scenes[file->key];
    if (!cached) {
        // One compiled scene is kept: the one built last, which a replay builds
        // again. Keeping every scene visited would grow with the length of the
        // build list; templates and assets stay cached, they are shared.
        std::erase_if(impl_->scenes, [&](const auto& entry) { return entry.first != file->key; });
        cached = impl_->CompileFile(*file, errors, /*scene=*/true);
    }
    if (!cached) {
        // Removes the empty entry again; CheckFile takes the presence of a key as proof of a scene
        // that compiled.
        impl_->scenes.erase(file->key);
        return false;
    }
    // The world is touched only after the scene compiled, so a scene with errors leaves it as it
    // was.
    world.BeginConstruction();
    detail::Build(*cached, world, nullptr);
    world.EndConstruction();
    return true;
}

bool ContentLibrary::CheckFile(std::string_view path, std::vector<ContentError>& errors) {
    const std::size_t before = errors.size();
    const FileContext at{std::string(path), &errors};
    auto file = impl_->Resolve(path, at, "");
    if (!file) return false;
    // Recognised by its path before the contents are looked at, as the build list is neither a
    // scene, an asset nor a template.
    if (file->key == kBuildListPath) return ReadBuildList(errors).has_value();
    // Parsed here just to find out what kind of file it is; the loaders below parse it again and
    // report for themselves. These errors are passed on only when no loader will run.
    std::vector<ContentError> parseErrors;
    auto j = impl_->ReadJson(*file, parseErrors);
    if (!j) {
        errors.insert(errors.end(), parseErrors.begin(), parseErrors.end());
        return false;
    }
    // "objects" makes it a scene, otherwise "type" makes it an asset, and whatever is left is
    // treated as a template, whose reader explains what is wrong with it.
    if (j->is_object() && j->contains("objects")) {
        // A cached scene has compiled without errors, so it is not compiled again.
        if (!impl_->scenes.contains(file->key)) {
            auto compiled = impl_->CompileFile(*file, errors, /*scene=*/true);
            if (compiled) impl_->scenes[file->key] = std::move(compiled);
        }
    } else if (j->is_object() && j->contains("type")) {
        const json& type = (*j)["type"];
        const TypeInfo* info = type.is_string() ? impl_->registry.FindType(type.get_ref<const std::string&>()) : nullptr;
        if (!info || info->kind != TypeKind::Asset)
            at.Fail("/type", "unknown asset type " + Got(type));
        else
            impl_->LoadAssetAt(info->type, file->key, at, "");
    } else {
        impl_->TemplateSlotAt(file->key, at, "", false);
    }
    // A template or asset that failed earlier is not read again, but CanRead still reports it
    // because `broken` is null here, so the answer remains false.
    return errors.size() == before;
}

std::vector<std::string> ContentLibrary::FilesRead() const {
    // Copied from a set, so the names are sorted and without duplicates.
    return {impl_->filesRead.begin(), impl_->filesRead.end()};
}

}  // namespace tethrix::platform
