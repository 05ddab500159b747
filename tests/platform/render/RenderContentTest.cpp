/*
 * Takes a scene from JSON files on disk to a built frame. SetUp registers the component types and
 * writes two materials and a scene into a temporary directory. The test loads that scene through a
 * ContentLibrary, checks the objects and render settings it produced, then steps the world and
 * builds a frame to count the batches. Registration has to come before the scene is built, because
 * the JSON names its components by type.
 */
#include "platform/content/ContentLibrary.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderRegistration.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderSettings.h"
#include "support/TestWorld.h"

#include <filesystem>
#include <fstream>

namespace tethrix::testing {
namespace {

using namespace platform;

class RenderContentTest : public TestWorld {
protected:
    void SetUp() override {
        RegisterContentTypes(registry);
        RegisterRenderTypes(registry);
        root = std::filesystem::temp_directory_path() / "tethrix_render_content";
        // The folders must exist before the first Write, since an output stream creates a file but
        // not its directories.
        std::filesystem::create_directories(root / "materials");
        std::filesystem::create_directories(root / "scenes");
        Write("materials/red.json", R"({ "type": "Material", "shader": "Lit", "color": [1, 0, 0, 1], "flashColor": "#ffffff" })");
        Write("materials/sky.json", R"({ "type": "Material", "shader": "Sky", "topColor": [0, 0, 1, 1] })");
        Write("scenes/look.json", R"({ "objects": [
            { "name": "Look", "components": [ { "type": "SceneRenderSettings", "skybox": { "asset": "materials/sky.json" },
                                                "fog": true, "fogDensity": 0.05 } ] },
            { "name": "Main Camera", "transform": { "position": [0, 2, -6] },
              "components": [ { "type": "Camera", "fieldOfView": 45 } ] },
            { "name": "Crate", "components": [ { "type": "MeshRenderer", "primitive": "Box",
                                                 "materials": [ { "asset": "materials/red.json" } ] } ] },
            { "name": "Roof", "transform": { "position": [0, 0, 3] },
              "components": [ { "type": "MeshRenderer",
                                "mesh": { "vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0], [1, 1, 0]], "indices": [0, 1, 2, 2, 1, 3] },
                                "subMeshes": [ { "firstIndex": 0, "indexCount": 3 }, { "firstIndex": 3, "indexCount": 3 } ],
                                "materials": [ { "asset": "materials/red.json" }, { "asset": "materials/red.json" } ] } ] },
            { "name": "Dust", "active": false, "components": [ { "type": "ParticleSystem", "burstCount": 5 } ] }
        ] })");
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    // The stream is a temporary, so it is flushed and closed when the statement ends, and the file
    // is complete before the library reads it.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }

    ComponentRegistry registry;
    std::filesystem::path root;
};

TEST_F(RenderContentTest, ASceneBringsItsCameraRenderersMaterialsAndLook) {
    // Added before the scene is built, so the settings checked below are those the scene's
    // SceneRenderSettings component has filled in.
    auto& render = world.AddSubsystem<RenderSystem>(world, 540, 960);
    ContentLibrary library(root, registry);
    std::vector<ContentError> errors;
    // On failure the first collected error is printed; the empty check keeps errors[0] from being
    // read when there is none.
    ASSERT_TRUE(library.BuildScene(world, "scenes/look.json", errors)) << (errors.empty() ? "" : errors[0].ToString());
    EXPECT_TRUE(registry.Verify().empty());

    ASSERT_NE(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::Main()->fieldOfView, 45);
    auto* crate = world.FindObject("Crate")->GetComponent<MeshRenderer>();
    ASSERT_NE(crate->sharedMaterial(), nullptr);
    EXPECT_EQ(crate->sharedMaterial()->GetColor("_Color"), (Color{1, 0, 0, 1}));
    // The JSON gives this renderer only a primitive name, yet a mesh must be there.
    EXPECT_NE(crate->mesh(), nullptr);
    ASSERT_NE(render.Settings().skybox, nullptr);
    EXPECT_EQ(render.Settings().skybox->topColor, (Color{0, 0, 1, 1}));
    EXPECT_TRUE(render.Settings().fog);

    // Two sub-meshes, one material each.
    auto* roof = world.FindObject("Roof")->GetComponent<MeshRenderer>();
    ASSERT_NE(roof->mesh(), nullptr);
    // The roof's six indices are split into ranges 0-2 and 3-5, one triangle each.
    EXPECT_EQ(roof->mesh()->SubMeshCount(), 2);
    EXPECT_EQ(roof->MaterialCount(), 2);

    Step(1);
    // Stats describe the latest built frame, so this call has to come before the batch count is
    // read.
    render.BuildFrame();
    // The three draws use the same red material, yet they stay apart because each covers a
    // different mesh or index range.
    EXPECT_EQ(render.Stats().batches, 3);  // the crate, and the roof's two halves
    EXPECT_TRUE(render.BuildFrame().drawSky);
    auto dusts = world.FindAll<ParticleSystem>(true);  // its object is inactive
    ASSERT_EQ(dusts.size(), 1u);
    ParticleSystem* dust = dusts.front();
    EXPECT_TRUE(dust->IsStopped());
    dust->Object().SetActive(true);
    // Activation alone emits the burst of 5, with no step in between.
    EXPECT_EQ(dust->ParticleCount(), 5);
    // Runs the operation by its registered name, as content can, instead of calling the method
    // directly.
    EXPECT_TRUE(registry.InvokeOperation(*dust, "Stop"));
    EXPECT_FALSE(dust->IsEmitting());
}

}  // namespace
}  // namespace tethrix::testing
