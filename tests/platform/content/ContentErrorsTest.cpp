#include "ContentTestTypes.h"

#include "platform/content/ContentSceneProvider.h"

#include <gmock/gmock.h>

#include <fstream>

using namespace tethrix::platform;
using tethrix::testing::ContentTest;
namespace fs = std::filesystem;

namespace {

struct ErrorCase {
    const char* scene;     ///< under errors/scenes/
    const char* expected;  ///< part of the error line
};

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
    EXPECT_TRUE(world.Objects().empty());
}

INSTANTIATE_TEST_SUITE_P(EachKind, ContentErrors, ::testing::ValuesIn(kErrorCases),
                         [](const auto& c) { return std::string(c.param.scene); });

/// A content folder written by the test, for links and build lists.
class ContentFolder : public ContentTest {
protected:
    ContentFolder() {
        base = fs::temp_directory_path() / ("tethrix-content-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base);
        root = base / "content";
        fs::create_directories(root / "scenes");
    }
    ~ContentFolder() override { fs::remove_all(base); }

    void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    fs::path base, root;
};

TEST_F(ContentFolder, ALinkOutOfTheContentFolderIsRejectedAndOneInsideIsFollowed) {
    Write(base / "outside/config.json", R"({ "type": "ProbeConfig" })");
    Write(root / "config/real.json", R"({ "type": "ProbeConfig", "title": "inside" })");
    fs::create_symlink(base / "outside/config.json", root / "config/escape.json");
    fs::create_directory_symlink(base / "outside", root / "shared");
    fs::create_symlink(root / "config/real.json", root / "config/alias.json");

    ContentLibrary library(root);
    std::vector<ContentError> errors;
    EXPECT_FALSE(library.LoadAsset<tethrix::testing::ProbeConfig>("config/escape.json", errors));
    EXPECT_FALSE(library.LoadAsset<tethrix::testing::ProbeConfig>("shared/config.json", errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0].ToString(), ::testing::HasSubstr("\"config/escape.json\" leads out of the content folder through a link"));
    EXPECT_THAT(errors[1].ToString(), ::testing::HasSubstr("\"shared/config.json\" leads out of the content folder"));

    errors.clear();
    auto alias = library.LoadAsset<tethrix::testing::ProbeConfig>("config/alias.json", errors);
    ASSERT_TRUE(alias) << Join(errors);
    EXPECT_EQ(alias->title, "inside");
}

struct BuildListCase {
    const char* name;
    const char* buildJson;  ///< null: no build.json
    const char* expected;
};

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

TEST_F(ContentFolder, ABrokenSceneDoesNotStartAndTheWorldSaysSo) {
    Write(root / "build.json", R"({ "scenes": ["scenes/a.json", "scenes/broken.json"] })");
    Write(root / "scenes/a.json", R"({ "objects": [ { "name": "Keeper" } ] })");
    Write(root / "scenes/broken.json", R"({ "objects": [ { "name": "B" }, { "name": "C", "components": [ { "type": "Nope" } ] } ] })");
    ContentSceneProvider provider(root);
    ASSERT_TRUE(provider.Open());
    world.SetSceneProvider(&provider);
    ASSERT_TRUE(world.LoadSceneNow(0));

    EXPECT_FALSE(world.LoadSceneNow(1));
    EXPECT_FALSE(world.LoadSceneNow(5));
    EXPECT_TRUE(log.Contains("scenes/broken.json: /objects/1/components/0/type: unknown component type \"Nope\""));
    EXPECT_EQ(world.FindObject("B"), nullptr) << "nothing of a scene with errors is built";
    ASSERT_EQ(provider.LastErrors().size(), 1u);
}

}  // namespace
