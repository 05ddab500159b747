/*
 * Checks the preferences store by what it leaves behind: a test fills a private folder with values
 * or raw JSON, opens a store over it, then looks at the values, the log and the folder's contents.
 * A second store opened over the same folder shows what reached the disk, since the first one
 * still answers from memory. Table-driven suites cover files damaged as a whole, single bad
 * entries in a good file, and paths that cannot be read. The last test drives the store through a
 * World, where saving happens with no explicit flush.
 */
#include "platform/prefs/Preferences.h"
#include "platform/prefs/PreferencesStore.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <limits>

#include <fstream>
#include <sstream>

using namespace tethrix::platform;
using tethrix::testing::TestWorld;
namespace fs = std::filesystem;

namespace {

/// A fresh data folder per test.
class PreferencesTest : public TestWorld {
protected:
    // The process id and the test's name make up the folder's name, so test processes running side
    // by side do not share files. Whatever an earlier process with the same id left there is
    // cleared first, because several tests count the folder's entries.
    PreferencesTest() {
        folder = fs::temp_directory_path() / ("tethrix-prefs-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        // A parameterized test's name holds a slash, as in
        // "IsDroppedAloneAndNamed.../UnknownSection", so the folder can be two levels deep and its
        // parent has to be made as well.
        fs::create_directories(folder);
    }
    // Runs after the test body, when the stores declared there are already gone.
    ~PreferencesTest() override { fs::remove_all(folder); }

    fs::path File() const { return folder / PreferencesStore::kFileName; }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the next line opens a store on it.
    void WriteFile(const fs::path& path, const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }
    // Binary mode keeps the bytes as they are, so comparing two results compares the files
    // exactly. A file that cannot be opened reads as an empty string.
    std::string ReadFile(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Bare file names, sorted because a directory iterator promises no order and the tests compare
    // whole lists.
    std::vector<fs::path> FolderContents() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path folder;
};

TEST_F(PreferencesTest, ValuesSurviveAFlushAndAReload) {
    {
        PreferencesStore store(folder);
        EXPECT_EQ(store.File(), File());
        store.SetInt("levelKey", 12);
        // 0.1 has no exact binary form, so the exact comparison after the reload holds only if
        // enough digits are written: nine significant ones identify any float.
        store.SetFloat("volume", 0.1f);
        store.SetString("TutorialFirstLevel", "Tutor1");
        // The quotes and the newline have to be escaped in JSON, so this key is found again only
        // if writing and reading agree on the escapes.
        store.SetString("odd \"key\"/\n", "");
        EXPECT_TRUE(store.Flush());
    }
    PreferencesStore again(folder);
    EXPECT_EQ(again.GetInt("levelKey"), 12);
    EXPECT_EQ(again.GetFloat("volume"), 0.1f) << "floats come back bit for bit";
    EXPECT_EQ(again.GetString("TutorialFirstLevel"), "Tutor1");
    EXPECT_TRUE(again.HasKey("odd \"key\"/\n"));
    EXPECT_EQ(FolderContents(), (std::vector<fs::path>{PreferencesStore::kFileName})) << "no temp file is left";
}

TEST_F(PreferencesTest, EachKeyHoldsOneTypeAndOtherTypesReadAsTheDefault) {
    PreferencesStore store;
    store.SetInt("k", 3);
    EXPECT_EQ(store.GetInt("k", 1), 3);
    EXPECT_EQ(store.GetFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("k", "none"), "none");
    // Setting another type replaces the value instead of adding one beside it: the 3 is gone and
    // GetInt falls back to its default of 1.
    store.SetString("k", "text");
    EXPECT_EQ(store.GetInt("k", 1), 1);
    EXPECT_EQ(store.GetString("k"), "text");
    EXPECT_EQ(store.GetInt("absent", 7), 7);
    EXPECT_FALSE(store.HasKey("absent"));
}

TEST_F(PreferencesTest, DeletingKeysIsSavedToo) {
    {
        PreferencesStore store(folder);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetInt("c", 3);
        // Puts all three keys in the file first, so the next flush has to take "a" out of a file
        // that already holds it.
        store.Flush();
        store.DeleteKey("a");
        store.Flush();
    }
    {
        PreferencesStore store(folder);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b"), 2);
        store.DeleteAll();
        store.Flush();
    }
    EXPECT_FALSE(PreferencesStore(folder).HasKey("b"));
}

TEST_F(PreferencesTest, InMemoryStoresWriteNothing) {
    PreferencesStore store;
    EXPECT_TRUE(store.InMemory());
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_TRUE(FolderContents().empty());
}

TEST_F(PreferencesTest, ACrashBeforeTheRenameLeavesTheOldFileWhole) {
    {
        PreferencesStore store(folder);
        store.SetInt("levelKey", 4);
        store.Flush();
    }
    const std::string saved = ReadFile(File());
    // What a save cut short leaves behind: a half-written temp file beside the real one.
    fs::path temp = File();
    temp += ".tmp";
    // The leftover says 5 and the real file 4, so the value loaded tells which of the two was
    // read. The later save must also cope with this file already being there, and leaves none
    // behind.
    WriteFile(temp, R"({"ints": {"levelKey": 5)");

    PreferencesStore store(folder);
    EXPECT_EQ(store.GetInt("levelKey"), 4);
    EXPECT_EQ(ReadFile(File()), saved);
    EXPECT_TRUE(log.Problems().empty());
    store.SetInt("levelKey", 6);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(PreferencesStore(folder).GetInt("levelKey"), 6);
    EXPECT_FALSE(fs::exists(temp));
}

struct DamagedCase {
    const char* name;
    const char* text;
};

// None of these texts parses to a JSON object, so there are no entries to pick from, unlike the
// bad entries further down. Even the levelKey legible in the truncated text is not salvaged.
const DamagedCase kDamaged[] = {
    {"Truncated", R"({"ints": {"levelKey": 5)"},
    {"Empty", ""},
    {"NotAnObject", "[1, 2]"},
};

// Takes the parameter from WithParamInterface because the fixture already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class DamagedFile : public PreferencesTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFile, IsMovedAsideWithOneLogLineAndTheStoreStartsEmpty) {
    WriteFile(File(), GetParam().text);
    PreferencesStore store(folder);
    EXPECT_FALSE(store.HasKey("levelKey"));
    EXPECT_EQ(store.GetInt("levelKey", 1), 1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines().front(), ::testing::HasSubstr("is damaged"));

    const auto contents = FolderContents();
    // One entry means the file was renamed, not copied: nothing is left under the original name
    // until the flush below writes a new file, which makes two.
    ASSERT_EQ(contents.size(), 1u);
    EXPECT_THAT(contents.front().string(), ::testing::StartsWith(std::string(PreferencesStore::kFileName) + ".damaged-"));
    EXPECT_EQ(ReadFile(folder / contents.front()), GetParam().text) << "the damaged file is kept as it was";

    store.SetInt("levelKey", 2);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(PreferencesStore(folder).GetInt("levelKey"), 2);
    EXPECT_EQ(FolderContents().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(EachKind, DamagedFile, ::testing::ValuesIn(kDamaged),
                         [](const auto& c) { return std::string(c.param.name); });

// Pieces of JSON spliced in after a good entry, hence the leading commas. The UnknownSection piece
// instead closes "strings" and opens "bools", which the template's final braces then close.
struct BadEntryCase {
    const char* name;
    const char* ints;     ///< more entries of each section, beside the good levelKey, volume and name
    const char* floats;
    const char* strings;
    const char* logged;   ///< what the log line names
};

// The numbers sit outside what each type can hold: -99999999999 is below the smallest 32-bit int,
// 18446744073709551615 is 2^64 - 1 and would turn into -1 if cut to 32 bits, 1e39 fits a double
// but not a float (about 3.4e38 at most), and -1e400 does not even fit a double.
const BadEntryCase kBadEntries[] = {
    {"UnknownSection", "", "", R"(}, "bools": {"a": true)", R"(unexpected entry "bools")"},
    {"WrongValueType", R"(, "levelIdKey": "five")", "", "", R"(bad value for "levelIdKey" in "ints")"},
    {"IntOutOfRange", R"(, "levelIdKey": -99999999999)", "", "", R"(bad value for "levelIdKey" in "ints")"},
    {"UnsignedOutOfRange", R"(, "levelIdKey": 18446744073709551615)", "", "", R"(bad value for "levelIdKey" in "ints")"},
    {"FloatForAnInt", R"(, "levelIdKey": 2.5)", "", "", R"(bad value for "levelIdKey" in "ints")"},
    {"FloatOutOfFloatRange", "", R"(, "gain": 1e39)", "", R"(bad value for "gain" in "floats")"},
    {"NumberTooBigForADouble", "", R"(, "gain": -1e400)", "", R"(bad value for "gain" in "floats")"},
    {"KeyInTwoSections", "", "", R"(, "levelKey": "x")", R"(second value for "levelKey" in "strings")"},
};

class BadEntry : public PreferencesTest, public ::testing::WithParamInterface<BadEntryCase> {};

TEST_P(BadEntry, IsDroppedAloneAndNamedWhileEveryGoodValueIsKept) {
    const BadEntryCase& c = GetParam();
    // The sections in the order they are read, so that a clash names the later value.
    WriteFile(File(), std::string(R"({"floats": {"volume": 0.5)") + c.floats + R"(}, "ints": {"levelKey": 7)" + c.ints +
                          R"(}, "strings": {"name": "a")" + c.strings + "}}");
    PreferencesStore store(folder);
    EXPECT_EQ(store.GetInt("levelKey"), 7);
    EXPECT_EQ(store.GetFloat("volume"), 0.5f);
    EXPECT_EQ(store.GetString("name"), "a");
    ASSERT_EQ(log.Problems().size(), 1u);
    EXPECT_THAT(log.Problems().front(), ::testing::HasSubstr(std::string("dropped ") + GetParam().logged));
    EXPECT_EQ(FolderContents(), (std::vector<fs::path>{PreferencesStore::kFileName})) << "nothing is moved aside";

    EXPECT_TRUE(store.Flush()) << "the file is written back without the bad entry";
    // Drops the line from the first load, so the check below sees only what the rewritten file
    // causes.
    log.Clear();
    PreferencesStore again(folder);
    EXPECT_TRUE(log.Problems().empty());
    EXPECT_EQ(again.GetInt("levelKey"), 7);
}

INSTANTIATE_TEST_SUITE_P(EachKind, BadEntry, ::testing::ValuesIn(kBadEntries),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(PreferencesTest, AFloatJsonCannotHoldIsRefusedSoTheFileStaysLoadable) {
    {
        PreferencesStore store(folder);
        store.SetFloat("volume", 0.25f);
        // A refused value leaves the key as it was: "volume" keeps 0.25 and "gain", never set
        // before, stays absent. Each refusal logs one problem, hence two.
        store.SetFloat("volume", std::numeric_limits<float>::infinity());
        store.SetFloat("gain", std::numeric_limits<float>::quiet_NaN());
        EXPECT_EQ(store.GetFloat("volume"), 0.25f);
        EXPECT_FALSE(store.HasKey("gain"));
        EXPECT_EQ(log.Problems().size(), 2u);
        // The largest finite float is the edge of what is accepted, and must pass the range check
        // again when it is read back.
        store.SetFloat("big", std::numeric_limits<float>::max());
        EXPECT_TRUE(store.Flush());
    }
    log.Clear();
    PreferencesStore again(folder);
    EXPECT_TRUE(log.Problems().empty());
    EXPECT_EQ(again.GetFloat("big"), std::numeric_limits<float>::max());
    EXPECT_EQ(again.GetFloat("volume"), 0.25f);
}

// CountUp adds one but stays at INT_MAX once there, where a plain + 1 would overflow a signed int,
// which is undefined.
TEST_F(PreferencesTest, CountersStopAtTheLargestInt) {
    EXPECT_EQ(CountUp(0), 1);
    EXPECT_EQ(CountUp(INT_MAX - 1), INT_MAX);
    EXPECT_EQ(CountUp(INT_MAX), INT_MAX);
}

/// What stands where the file should be, out of the store's reach.
struct UnreadableCase {
    const char* name;
    // A plain function pointer, so the cases' lambdas cannot capture. It returns void, as the
    // ASSERT_EQ in the Fifo case requires.
    void (*make)(const fs::path& file);
    const char* cause;
};

const UnreadableCase kUnreadable[] = {
    {"Fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, "not a regular file"},
    {"Folder", [](const fs::path& f) { fs::create_directory(f); }, "not a regular file"},
    {"NoPermission",
     [](const fs::path& f) {
         // The content is valid, so a missing levelKey can only come from the permissions. The
         // temporary stream has written and closed the file before they are taken away.
         std::ofstream(f) << R"({"ints": {"levelKey": 9}})";
         fs::permissions(f, fs::perms::none);
     },
     "Permission denied"},
};

class UnreadableFile : public PreferencesTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableFile, IsReportedWithItsCauseAndNeverTouched) {
    if (std::string(GetParam().name) == "NoPermission" && ::geteuid() == 0) GTEST_SKIP() << "root reads any file";
#ifdef __EMSCRIPTEN__
    // The web build's files are the host's through node: its FIFOs are not a browser's to make.
    if (std::string(GetParam().name) == "Fifo") GTEST_SKIP() << "no FIFOs where the web build keeps its files";
#endif
    GetParam().make(File());
    const auto status = fs::symlink_status(File());
    PreferencesStore store(folder);  // returns at once: a FIFO does not block the start
    EXPECT_FALSE(store.HasKey("levelKey"));
    ASSERT_EQ(log.Problems().size(), 1u);
    EXPECT_THAT(log.Problems().front(), ::testing::HasSubstr("cannot read"));
    EXPECT_THAT(log.Problems().front(), ::testing::HasSubstr(GetParam().cause));

    store.SetInt("levelKey", 2);
    // The store never learned what is there, so saving its single new value would destroy the
    // rest; the flush fails instead.
    EXPECT_FALSE(store.Flush()) << "it is never written over";
    EXPECT_EQ(FolderContents(), (std::vector<fs::path>{PreferencesStore::kFileName})) << "nor moved aside";
    EXPECT_EQ(fs::symlink_status(File()).type(), status.type());
    EXPECT_EQ(fs::symlink_status(File()).permissions(), status.permissions());
    // Has to follow the permission check above, which it would upset.
    fs::permissions(File(), fs::perms::owner_all);
}

INSTANTIATE_TEST_SUITE_P(EachKind, UnreadableFile, ::testing::ValuesIn(kUnreadable),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(PreferencesTest, AFlushThatCannotWriteSaysSo) {
    const fs::path blocked = folder / "not-a-folder";
    // No file can be created beneath a regular file, whoever runs the test, so this needs no
    // permission bits and no skip for root.
    WriteFile(blocked, "a file where the data folder should be");
    PreferencesStore store(blocked);
    store.SetInt("a", 1);
    EXPECT_FALSE(store.Flush());
    // The count covers opening and flushing together: the two yield one line between them.
    ASSERT_EQ(log.Problems().size(), 1u);
    EXPECT_THAT(log.Problems().front(), ::testing::HasSubstr("preferences: not saved"));
    EXPECT_EQ(store.GetInt("a"), 1) << "the values stay in memory";
}

TEST_F(PreferencesTest, TheDefaultFolderFollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied at once, because setenv may invalidate the pointer getenv returned. From here on, old
    // only tells whether the variable was set, so that an unset one is unset again at the end.
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(PreferencesStore::DefaultDataFolder(), fs::path("/tmp/xdg-test/tethrix"));
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // A relative path is ignored in favour of the default under the home folder; only the ending
    // is compared, as the home differs between machines.
    EXPECT_THAT(PreferencesStore::DefaultDataFolder().string(), ::testing::EndsWith(".local/share/tethrix"));
    if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
}

/// Builds an empty scene for any index.
struct EmptyScenes : SceneProvider {
    int SceneCount() const override { return 2; }
    std::string SceneName(int i) const override { return "scene" + std::to_string(i); }
    bool BuildScene(World&, int) override { return true; }
};

TEST_F(PreferencesTest, TheWorldsStoreIsSavedAtEachSceneLoadAndWhenTheWorldEnds) {
    // Declared outside the block so that it outlives the World, which is handed a pointer to it.
    EmptyScenes scenes;
    {
        World game;
        game.SetSceneProvider(&scenes);
        game.AddSubsystem<Preferences>(PreferencesStore(folder));
        Preferences::Current().SetInt("levelKey", 2);
        EXPECT_FALSE(fs::exists(File()));
        ASSERT_TRUE(game.LoadSceneNow(1));
        EXPECT_EQ(PreferencesStore(folder).GetInt("levelKey"), 2);
        // Set after the load and never flushed here, so the 3 found below can only have been saved
        // as the World ended.
        Preferences::Current().SetInt("levelKey", 3);
    }
    EXPECT_EQ(PreferencesStore(folder).GetInt("levelKey"), 3);
}

}  // namespace
