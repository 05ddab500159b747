/*
 * Checks that navigation components can be used from content files. The first test asks the
 * registry for the type, field and operation names that content relies on, so a renamed or dropped
 * one fails here. The second writes a scene file to a temporary folder, lets ContentLibrary build
 * it into the world, rebuilds the mesh and walks an agent over the link described in the file.
 * Registration has to come before loading, as the library looks up component types in the
 * registry.
 */
#include "platform/navigation/NavigationRegistration.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/OffMeshLink.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace tethrix::platform {
namespace {

TEST(NavigationRegistration, ContentNamesEveryNavigationComponentAndItsFields) {
    ComponentRegistry registry;
    RegisterNavigationTypes(registry);
    struct Case {
        const char* type;
        std::vector<const char*> fields;
    };
    const std::vector<Case> cases{
        {"NavMeshSurface", {"walkable"}},
        {"OffMeshLink", {"startTransform", "endTransform", "biDirectional", "activated", "radius"}},
        {"NavMeshAgent",
         {"speed", "angularSpeed", "acceleration", "stoppingDistance", "baseOffset", "radius", "height",
          "autoTraverseOffMeshLink", "updateRotation", "updatePosition"}},
    };
    for (const Case& c : cases) {
        const detail::TypeInfo* info = registry.FindType(c.type);
        // Fatal, because the next line uses the pointer.
        ASSERT_NE(info, nullptr) << c.type;
        for (const char* field : c.fields) EXPECT_NE(info->FindField(field), nullptr) << c.type << "." << field;
    }
    // Not checked for null here, as the loop above has already stopped the test if this type is
    // missing.
    const detail::TypeInfo* agent = registry.FindType("NavMeshAgent");
    EXPECT_NE(agent->FindOperation("CompleteOffMeshLink"), nullptr);
    EXPECT_NE(agent->FindOperation("ResetPath"), nullptr);
    // Verify returns the problems it found, so empty means the registered types are consistent.
    EXPECT_TRUE(registry.Verify().empty());
}

class NavigationContent : public testing::TestWorld {
protected:
    NavigationContent() {
        // The scene file also uses BoxCollider, so the physics types are needed besides the
        // navigation ones.
        registry.RegisterAll({RegisterContentTypes, RegisterPhysicsTypes, RegisterNavigationTypes});
        world.AddSubsystem<PhysicsWorld>(world);
        nav = &world.AddSubsystem<NavigationSystem>(world);
        // Writing a file does not create its folder, so the folder has to exist before Write is
        // called. This also creates the root itself.
        std::filesystem::create_directories(root / "scenes");
    }
    // Removes the whole folder whether the test passed or not, so runs leave nothing behind in the
    // temp directory.
    ~NavigationContent() override { std::filesystem::remove_all(root); }

    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before anything reads it.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }

    // Unique per run: CTest may run the cases of this program in parallel processes.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("tethrix-nav-" + std::to_string(std::random_device{}()));
    ComponentRegistry registry;
    NavigationSystem* nav = nullptr;
};

TEST_F(NavigationContent, SceneFileMarksFloorLinksAndAgents) {
    // Gives the same platforms as the agent tests: Near covers x -8 to -1 with its top at 0, Far
    // covers x 1 to 8 with its top at -2 + 0.5 = -1.5. The surface sits on their parent and marks
    // both. The link names its ends by object path.
    Write("scenes/gap.json", R"({
      "objects": [
        { "name": "Level", "components": [ { "type": "NavMeshSurface" } ], "children": [
            { "name": "Near", "transform": { "position": [-4.5, -0.5, 0] },
              "components": [ { "type": "BoxCollider", "size": [7, 1, 8] } ] },
            { "name": "Far", "transform": { "position": [4.5, -2, 0] },
              "components": [ { "type": "BoxCollider", "size": [7, 1, 8] } ] } ] },
        { "name": "Gap", "components": [ { "type": "OffMeshLink", "biDirectional": false,
            "startTransform": { "ref": "Gap/From" }, "endTransform": { "ref": "Gap/To" } } ],
          "children": [ { "name": "From", "transform": { "position": [-1.2, 0, 0] } },
                        { "name": "To", "transform": { "position": [1.2, -1.5, 0] } } ] },
        { "name": "Walker", "transform": { "position": [-6, 0, 0] },
          "components": [ { "type": "NavMeshAgent", "speed": 5, "autoTraverseOffMeshLink": false,
                            "updateRotation": false } ] }
      ]
    })");
    ContentLibrary library(root, registry);
    std::vector<ContentError> errors;
    ASSERT_TRUE(library.BuildScene(world, "scenes/gap.json", errors)) << (errors.empty() ? "" : errors[0].ToString());
    // The scene is built straight into the world here, not through LoadSceneNow, so the mesh is
    // requested explicitly.
    ASSERT_TRUE(nav->Rebuild());

    auto* agent = world.FindFirst<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FLOAT_EQ(agent->speed, 5);
    EXPECT_FALSE(agent->autoTraverseOffMeshLink);
    ASSERT_TRUE(agent->SetDestination({6, -1.5f, 0}));
    // The loop also ends after 600 frames without a failure of its own, so the assertion after it
    // tells arrival from a timeout.
    for (int frame = 0; frame < 600 && !agent->IsOnOffMeshLink(); ++frame) Step();
    ASSERT_TRUE(agent->IsOnOffMeshLink());
    // The scene has a single link, so the first one found must be the one the agent stands on.
    EXPECT_EQ(agent->CurrentOffMeshLinkData().offMeshLink, world.FindFirst<OffMeshLink>());
    agent->CompleteOffMeshLink();
    // HasPath is asked as well, so a small distance counts as arrival only while there is a path.
    // A timeout shows up in the position check below.
    for (int frame = 0; frame < 600 && !(agent->HasPath() && agent->RemainingDistance() < 0.02f); ++frame) Step();
    EXPECT_NEAR(agent->GetTransform().Position().x, 6, 0.05f);
}

}  // namespace
}  // namespace tethrix::platform
