/*
 * Feeds faulty scenes, templates, assets and build lists to the content loader and checks that
 * each fault is reported with its file and path while the world stays empty. One group reads
 * prepared files from the test data folder; the others write a temporary content folder, which
 * allows links, huge values and deep nesting. ContentLibrary collects errors in a list passed by
 * the caller, and ContentSceneProvider adds the build list on top and logs its failures. The last
 * tests cover caching of faulty files, the depth limit and a failed scene change in a running
 * world.
 */
#include "ContentTestTypes.h"

#include "platform/content/ContentSceneProvider.h"

#include <gmock/gmock.h>

#include <fstream>

using namespace tethrix::platform;
using tethrix::platform::Format;
using tethrix::testing::ContentTest;
namespace fs = std::filesystem;

namespace {

// The scene name serves both as the file name and as the name of the generated test, so it may
// hold only letters, digits and underscores.
struct ErrorCase {
    const char* scene;     ///< under errors/scenes/
    const char* expected;  ///< part of the error line
};

// The expected text starts with the file in which the fault lies, which need not be the scene:
// broken_template names the template and bad_mesh the config. Rows that begin with a path leave
// the file name out of the comparison.
const ErrorCase kErrorCases[] = {
    {"unknown_type", "scenes/unknown_type.json: /objects/0/components/0/type: unknown component type \"Nope\""},
    {"unknown_field", "scenes/unknown_field.json: /objects/0/components/0/healthh: Probe has no field \"healthh\""},
    {"wrong_value", "scenes/wrong_value.json: /objects/0/components/0/health: expected an integer, got \"abc\""},
    {"wrong_vector", "/objects/0/components/0/offset: expected a Vector3 as an array of 3 numbers, got [1,2]"},
    {"bad_enum", "/objects/0/components/0/kind: expected one of Kind (Melee, Ranged, Boss), got \"Wizard\""},
    {"bad_colour", "/objects/0/components/0/tint: expected a colour \"#rrggbb\" or \"#rrggbbaa\""},
    {"dangling_ref", "/objects/0/components/0/target: reference to \"Nowhere/Else\": no such object in this file"},
    {"ref_without_component", "/objects/0/components/0/marker: reference to \"A\": it has no component that is a Marker"},
    {"template_reaches_out",
     "templates/reaches_out.json: /components/0/target: reference to \"Outside\": no such object in this file"},
    {"dotdot_path", "/objects/0/components/0/config/asset: \"../good/config/probe.json\" leaves the content folder"},
    {"absolute_path", "scenes/absolute_path.json: /objects/0/template: \"/etc/hostname\" is an absolute path"},
    {"missing_file", "scenes/missing_file.json: /objects/0/template: \"templates/missing.json\" does not exist"},
    {"bad_json", "scenes/bad_json.json: bad JSON: parse error at line 1, column"},
    {"broken_template", "templates/broken.json: /components/0/speed: expected a number, got true"},
    {"self_instance", "templates/loop.json: /children/0/template: \"templates/loop.json\" contains itself"},
    {"bad_override", "/objects/0/overrides/Ghost:Probe.health: the template has no object \"Ghost\""},
    {"wrong_asset_type", "config/other.json: /type: expected a ProbeConfig asset, the file holds \"Other\""},
    {"bad_mesh", "config/bad_mesh.json: /mesh: MeshData: indices: 7 is not a vertex index"},
    {"check_failed", "scenes/check_failed.json: /objects/0/components/0: Probe: health must not be negative"},
    {"unknown_key", "scenes/unknown_key.json: /objects/0/colour: unknown key \"colour\""},
    {"bad_layer", "/objects/0/layer: expected a layer 0..31, got 40"},
    {"no_name", "scenes/no_name.json: /objects/0: an object needs a \"name\""},
    {"not_a_scene", "scenes/not_a_scene.json: expected a scene: an object with an \"objects\" list"},
};

class ContentErrors : public ContentTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ContentErrors, NamesTheFileAndPathAndBuildsNothing) {
    ContentLibrary library(DataDir() / "errors");
    std::vector<ContentError> errors;
    const std::string scene = std::string("scenes/") + GetParam().scene + ".json";
    EXPECT_FALSE(library.BuildScene(world, scene, errors));
    EXPECT_THAT(Join(errors), ::testing::HasSubstr(GetParam().expected));
    // Even objects without faults must not appear, since a half-built scene would be harder to
    // notice than a missing one.
    EXPECT_TRUE(world.Objects().empty());
}

INSTANTIATE_TEST_SUITE_P(EachKind, ContentErrors, ::testing::ValuesIn(kErrorCases),
                         [](const auto& c) { return std::string(c.param.scene); });

/// A content folder written by the test, for links and build lists.
class ContentFolder : public ContentTest {
protected:
    ContentFolder() {
        // The process id and test name keep tests that run at the same time in separate folders.
        // Parameterised tests have a slash in their name and so get a nested folder, which
        // create_directories handles by making the missing parents.
        base = fs::temp_directory_path() / ("tethrix-content-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left behind.
        fs::remove_all(base);
        // The content folder sits one level below base, so a test can place files outside it that
        // are still removed with the rest.
        root = base / "content";
        fs::create_directories(root / "scenes");
    }
    // Links are deleted as links and not followed, so this removes nothing beyond base.
    ~ContentFolder() override { fs::remove_all(base); }

    void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // library reads it.
        std::ofstream(file) << text;
    }

    fs::path base, root;
};

TEST_F(ContentFolder, ALinkOutOfTheContentFolderIsRejectedAndOneInsideIsFollowed) {
    Write(base / "outside/config.json", R"({ "type": "ProbeConfig" })");
    Write(root / "config/real.json", R"({ "type": "ProbeConfig", "title": "inside" })");
    // Three kinds of link: a file link leading out, a directory link leading out, and a file link
    // that stays inside. Only the last may load, so the decision must rest on where a path ends up
    // and not on whether it contains a link.
    fs::create_symlink(base / "outside/config.json", root / "config/escape.json");
    fs::create_directory_symlink(base / "outside", root / "shared");
    fs::create_symlink(root / "config/real.json", root / "config/alias.json");

    ContentLibrary library(root);
    std::vector<ContentError> errors;
    EXPECT_FALSE(library.LoadAsset<tethrix::testing::ProbeConfig>("config/escape.json", errors));
    EXPECT_FALSE(library.LoadAsset<tethrix::testing::ProbeConfig>("shared/config.json", errors));
    // Errors are appended in the order of the two loads, which the indexes below rely on.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0].ToString(), ::testing::HasSubstr("\"config/escape.json\" leads out of the content folder through a link"));
    EXPECT_THAT(errors[1].ToString(), ::testing::HasSubstr("\"shared/config.json\" leads out of the content folder"));

    errors.clear();
    auto alias = library.LoadAsset<tethrix::testing::ProbeConfig>("config/alias.json", errors);
    ASSERT_TRUE(alias) << Join(errors);
    EXPECT_EQ(alias->title, "inside");
}

// The name becomes part of the generated test's name, so it has to be unique and free of spaces
// and punctuation.
struct BuildListCase {
    const char* name;
    const char* buildJson;  ///< null: no build.json
    const char* expected;
};

// The boss index needs the start-up scene and at least one regular level before it, so the lowest
// valid value is 2; the highest is the last scene. With three scenes only 2 is left, and the rows
// try 3 and 1, one step to either side.
const BuildListCase kBuildListCases[] = {
    {"Missing", nullptr, "build.json: \"build.json\" does not exist"},
    {"NotAList", R"({ "scenes": "scenes/a.json" })", "build.json: expected {\"scenes\""},
    {"Empty", R"({ "scenes": [] })", "with at least one scene"},
    {"MissingScene", R"({ "scenes": ["scenes/a.json", "scenes/gone.json"] })",
     "build.json: /scenes/1: \"scenes/gone.json\" does not exist"},
    {"EscapingScene", R"({ "scenes": ["../content/scenes/a.json"] })", "build.json: /scenes/0: \"../content/scenes/a.json\" leaves"},
    {"BossIndexPastTheEnd", R"({ "scenes": ["scenes/a.json", "scenes/a.json", "scenes/a.json"], "firstBossIndex": 3 })",
     "build.json: /firstBossIndex: expected a build index 2..2"},
    {"BossIndexWithoutRegularLevels", R"({ "scenes": ["scenes/a.json", "scenes/a.json", "scenes/a.json"], "firstBossIndex": 1 })",
     "build.json: /firstBossIndex: expected a build index 2..2 (after the start-up scene and a regular level), got 1"},
    {"UnknownKey", R"({ "scenes": ["scenes/a.json"], "boss": 1 })", "build.json: /boss: unknown key \"boss\""},
};

class BuildListErrors : public ContentFolder, public ::testing::WithParamInterface<BuildListCase> {};

TEST_P(BuildListErrors, LeaveTheProviderWithoutScenesAndAreLogged) {
    // A valid scene that the rows can refer to, so that a failure comes from the build list
    // itself.
    Write(root / "scenes/a.json", R"({ "objects": [] })");
    if (GetParam().buildJson) Write(root / "build.json", GetParam().buildJson);
    ContentSceneProvider provider(root);
    EXPECT_FALSE(provider.Open());
    EXPECT_EQ(provider.SceneCount(), 0);
    ASSERT_FALSE(log.Problems().empty());
    EXPECT_THAT(log.Problems().front(), ::testing::HasSubstr(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(EachKind, BuildListErrors, ::testing::ValuesIn(kBuildListCases),
                         [](const auto& c) { return std::string(c.param.name); });

/// A scene of one object holding a Probe with `fields` (or, with `object` set, one object of those keys).
std::string ProbeScene(const std::string& fields, const std::string& object = "") {
    // The arguments are pasted in unchecked, which lets callers produce duplicate keys or numbers
    // no parser accepts. ProbeScene("", "\"layer\": 1") gives an object with the keys name and
    // layer and no components.
    if (!object.empty()) return R"({ "objects": [ { "name": "A", )" + object + " } ] }";
    return R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", )" + fields + " } ] } ] }";
}

// Repeats the opening text, puts in the inner text once, then repeats the closing text: Nested(2,
// "[", "1", "]") gives [[1]].
std::string Nested(int levels, const std::string& open, const std::string& inner, const std::string& close) {
    std::string out;
    for (int i = 0; i < levels; ++i) out += open;
    out += inner;
    for (int i = 0; i < levels; ++i) out += close;
    return out;
}

// The scene is a std::string because helpers build it at run time, in one row with a value of a
// megabyte.
struct FaultCase {
    const char* name;
    std::string scene;
    const char* expected;  ///< part of the one error line
};

// Inputs that crashed, hung or let through what breaks play: each is now one named error.
const FaultCase kFaults[] = {
    {"NumberTooBigForADouble", ProbeScene(R"("speed": 1e400)"), "scenes/s.json: bad JSON: number overflow parsing '1e400'"},
    {"FloatOutOfFloatRange", ProbeScene(R"("speed": -1e39)"), "/objects/0/components/0/speed: number out of range: -1e+39"},
    {"VectorOutOfFloatRange", ProbeScene(R"("offset": [0, 1e39, 0])"), "/components/0/offset/1: number out of range: 1e+39"},
    {"PositionBeyondAnyLevel", ProbeScene("", R"("transform": { "position": [0, 0, 1e39] })"),
     "scenes/s.json: /objects/0/transform/position/2: 1e+39 is beyond any level"},
    {"PositionFarOutsideEveryLevel", ProbeScene("", R"("transform": { "position": [-250000, 0, 0] })"),
     "/objects/0/transform/position/0: -250000 is beyond any level"},
    {"DuplicateKey", ProbeScene("", R"("components": [ { "type": "Probe" } ], "components": [])"),
     "scenes/s.json: duplicate key \"components\" (a later value would replace the first)"},
    {"DuplicateKeyInAComponent", ProbeScene(R"("health": 1, "health": 2)"), "scenes/s.json: duplicate key \"health\""},
    {"ChildrenNestedTwentyThousandDeep",
     ProbeScene("", Nested(20000, R"("children": [ { "name": "C", )", R"("active": true)", " } ]")),
     "scenes/s.json: nested deeper than 100 levels"},
    {"ValueNestedDeep", ProbeScene(R"("numbers": )" + Nested(150, "[", "1", "]")), "scenes/s.json: nested deeper than 100 levels"},
    {"DeepValueShownShort", ProbeScene(R"("health": )" + Nested(90, "[", "1", "]")),
     "/objects/0/components/0/health: expected an integer, got [[[...]]]\n"},
    {"LongValueShownShort", ProbeScene(R"("health": ")" + std::string(1 << 20, 'a') + "\""),
     "/health: expected an integer, got \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...\n"},
    {"NulInAnAssetPath", ProbeScene(R"("config": { "asset": "config/probe.json\u0000.png" })"),
     "/objects/0/components/0/config/asset: \"config/probe.json\\u0000.png\" holds a NUL character"},
    {"FileFieldLeavingTheFolder", ProbeScene(R"("config": { "asset": "config/passwd.json" })"),
     "config/passwd.json: /picture: \"../../../../etc/passwd\" leaves the content folder"},
    {"FileFieldMissing", ProbeScene(R"("config": { "asset": "config/missing_picture.json" })"),
     "config/missing_picture.json: /picture: \"textures/none.png\" does not exist"},
};

class ContentFaults : public ContentFolder, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ContentFaults, AreOneNamedErrorAndBuildNothing) {
    // These assets are written for each row, though only some scenes refer to them. A faulty file
    // that no scene uses must not add errors, as the library reads files on demand.
    Write(root / "config/probe.json", R"({ "type": "ProbeConfig" })");
    Write(root / "config/passwd.json", R"({ "type": "ProbeConfig", "picture": "../../../../etc/passwd" })");
    Write(root / "config/missing_picture.json", R"({ "type": "ProbeConfig", "picture": "textures/none.png" })");
    Write(root / "scenes/s.json", GetParam().scene);
    ContentLibrary library(root);
    std::vector<ContentError> errors;
    EXPECT_FALSE(library.BuildScene(world, "scenes/s.json", errors));
    ASSERT_GE(errors.size(), 1u);
    EXPECT_THAT(Join(errors), ::testing::HasSubstr(GetParam().expected));
    EXPECT_LE(errors.size(), 2u) << Join(errors);  // the fault, and the reference to the file holding it
    // Guards the log against the megabyte string and the deep nesting: values must be shortened
    // before they go into a message.
    EXPECT_LT(Join(errors).size(), 400u) << "no value is dumped whole";
    EXPECT_TRUE(world.Objects().empty());
}

INSTANTIATE_TEST_SUITE_P(EachKind, ContentFaults, ::testing::ValuesIn(kFaults),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(ContentFolder, AFileFieldInsideTheFolderIsAccepted) {
    // The text is no image, which does not matter: for a file field the loader checks that the
    // path stays inside the folder and exists.
    Write(root / "textures/face.png", "not read by the loader");
    Write(root / "config/face.json", R"({ "type": "ProbeConfig", "picture": "textures/face.png" })");
    ContentLibrary library(root);
    std::vector<ContentError> errors;
    auto config = library.LoadAsset<tethrix::testing::ProbeConfig>("config/face.json", errors);
    ASSERT_TRUE(config) << Join(errors);
    EXPECT_EQ(config->picture, "textures/face.png");
}

TEST_F(ContentFolder, AFileWithErrorsIsReadOnceAndReportedOnceHoweverOftenItIsUsed) {
    Write(root / "config/bad.json", R"({ "type": "ProbeConfig", "speed": "fast" })");
    Write(root / "templates/bad.json", R"({ "name": "T", "components": [ { "type": "Probe", "health": "x" } ] })");
    std::string objects;
    // Produces 100 uses of two faulty files. Doubled braces come out as single ones, and {0} puts
    // the same index into both names. Each entry ends with a comma, so the scene needs the final
    // End object to close the list as valid JSON.
    for (int i = 0; i < 50; ++i)
        objects += Format(R"({{ "name": "P{0}", "components": [ {{ "type": "Probe", "config": {{ "asset": "config/bad.json" }} }} ] }},
                             {{ "template": "templates/bad.json", "name": "T{0}" }},)",
                          i);
    Write(root / "scenes/many.json", R"({ "objects": [ )" + objects + R"( { "name": "End" } ] })");
    Write(root / "scenes/other.json", R"({ "objects": [ { "template": "templates/bad.json", "name": "T" } ] })");

    ContentLibrary library(root);
    std::vector<ContentError> errors;
    EXPECT_FALSE(library.BuildScene(world, "scenes/many.json", errors));
    EXPECT_EQ(Join(errors),
              "config/bad.json: /speed: expected a number, got \"fast\"\n"
              "templates/bad.json: /components/0/health: expected an integer, got \"x\"\n");

    // The same library is used again, so the template is already known to be faulty. Its own error
    // is not repeated; the new scene gets one line at the place that refers to it.
    errors.clear();
    EXPECT_FALSE(library.BuildScene(world, "scenes/other.json", errors));
    EXPECT_EQ(Join(errors),
              "scenes/other.json: /objects/0/template: \"templates/bad.json\" has errors (reported with that file)\n");
    EXPECT_TRUE(world.Objects().empty());
}

TEST_F(ContentFolder, TemplatesNestedPastTheFileDepthAreRefused) {
    // Each template contains the next, and the fortieth is a plain leaf, so the chain is finite
    // and cannot be mistaken for a loop. Counting starts at zero with t0, so t31 is the last one
    // accepted and its reference to t32 is refused.
    for (int i = 0; i < 40; ++i)
        Write(root / Format("templates/t{}.json", i),
              i == 39 ? R"({ "name": "Leaf" })"
                      : Format(R"({{ "name": "T{}", "children": [ {{ "template": "templates/t{}.json", "name": "C" }} ] }})", i,
                               i + 1));
    Write(root / "scenes/s.json", R"({ "objects": [ { "template": "templates/t0.json", "name": "Root" } ] })");
    ContentLibrary library(root);
    std::vector<ContentError> errors;
    EXPECT_FALSE(library.BuildScene(world, "scenes/s.json", errors));
    EXPECT_THAT(Join(errors), ::testing::HasSubstr("templates/t31.json: /children/0/template: \"templates/t32.json\" is 32 "
                                                   "templates or assets deep: refusing to go deeper"));
}

TEST_F(ContentFolder, ABrokenSceneDoesNotStartAndTheWorldSaysSo) {
    Write(root / "build.json", R"({ "scenes": ["scenes/a.json", "scenes/broken.json"] })");
    Write(root / "scenes/a.json", R"({ "objects": [ { "name": "Keeper" } ] })");
    Write(root / "scenes/broken.json", R"({ "objects": [ { "name": "B" }, { "name": "C", "components": [ { "type": "Nope" } ] } ] })");
    ContentSceneProvider provider(root);
    // Opening succeeds although the second scene is faulty: the build list needs its files to
    // exist, and their contents are judged when a scene is loaded.
    ASSERT_TRUE(provider.Open());
    world.SetSceneProvider(&provider);
    ASSERT_TRUE(world.LoadSceneNow(0));

    EXPECT_FALSE(world.LoadSceneNow(1));
    // An index past the end of the list fails too, but leaves the record of scene 1 alone, as the
    // checks on LastErrors and FailedScene below show.
    EXPECT_FALSE(world.LoadSceneNow(5));
    EXPECT_TRUE(log.Contains("scenes/broken.json: /objects/1/components/0/type: unknown component type \"Nope\""));
    EXPECT_EQ(world.FindObject("B"), nullptr) << "nothing of a scene with errors is built";
    ASSERT_EQ(provider.LastErrors().size(), 1u);
    EXPECT_EQ(provider.FailedScene(), 1) << "the app ends the game on this";
    // A later successful load clears the failure, and FailedScene goes back to -1.
    EXPECT_TRUE(world.LoadSceneNow(0));
    EXPECT_EQ(provider.FailedScene(), -1);
}

}  // namespace
