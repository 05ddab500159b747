/*
 * Checks how Singleton finds or creates its component in the world and what a scene load does to
 * it. Radar is a plain singleton that gives way to the new scene's component, while Keeper also
 * carries IDestroyOnLoad and outlives the load. The scene provider puts a Radar with a different
 * range in each scene, so the value read back tells which one was returned.
 */
#include "core/IDestroyOnLoad.h"
#include "core/Singleton.h"
#include "support/TestWorld.h"

#include <string>

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::TestWorld;

namespace {

class Radar : public Singleton<Radar> {
public:
    static constexpr std::string_view kTypeName = "Radar";
    int range = 7;
};

class Keeper : public Singleton<Keeper>, public IDestroyOnLoad {
public:
    static constexpr std::string_view kTypeName = "Keeper";
};

class TwoScenes : public SceneProvider {
public:
    int SceneCount() const override { return 2; }
    std::string SceneName(int buildIndex) const override { return "scene" + std::to_string(buildIndex); }
    bool BuildScene(World& world, int buildIndex) override {
        auto* holder = world.CreateObject("Radar holder " + std::to_string(buildIndex));
        // Scene 0 gives 100 and scene 1 gives 101, so neither can be mistaken for a default Radar
        // with 7.
        holder->AddComponent<Radar>()->range = 100 + buildIndex;
        return true;
    }
};

using SingletonTest = TestWorld;

TEST_F(SingletonTest, AMissingInstanceIsCreatedOnANamedObjectWithDefaultsAndThenReused) {
    Radar& first = Radar::Instance();
    EXPECT_EQ(first.Object().Name(), "[SINGLETON]Radar");
    EXPECT_EQ(first.range, 7);
    EXPECT_FALSE(first.Object().IsPersistent());
    EXPECT_EQ(&Radar::Instance(), &first);
    EXPECT_TRUE(Radar::IsInitialize());
}

TEST_F(SingletonTest, AnExistingActiveComponentIsFoundInsteadOfCreated) {
    // The inactive Radar is added first, so a lookup that ignored the active state could return
    // its 1 instead of 2.
    auto* inactive = Make("off");
    inactive->SetActive(false);
    inactive->AddComponent<Radar>()->range = 1;
    Make("on")->AddComponent<Radar>()->range = 2;
    EXPECT_EQ(Radar::Instance().range, 2);
    EXPECT_EQ(world.FindObject("[SINGLETON]Radar"), nullptr);
}

TEST_F(SingletonTest, AfterASceneLoadTheNewScenesComponentIsReturned) {
    TwoScenes scenes;
    world.SetSceneProvider(&scenes);
    ASSERT_TRUE(world.LoadSceneNow(0));
    // Resolving the singleton in scene 0 first makes the later check prove that this result is not
    // carried over.
    EXPECT_EQ(Radar::Instance().range, 100);
    world.LoadScene(1);
    Step();
    EXPECT_EQ(Radar::Instance().range, 101);
    EXPECT_EQ(Radar::Instance().Object().Name(), "Radar holder 1");
}

TEST_F(SingletonTest, AHolderWhoseComponentIsMarkedToSurviveLoadsIsPersistent) {
    EXPECT_TRUE(Keeper::Instance().Object().IsPersistent());
    TwoScenes scenes;
    world.SetSceneProvider(&scenes);
    Keeper* before = &Keeper::Instance();
    world.LoadScene(1);
    Step();
    // Scene 1 builds only a Radar, so this Keeper has to be the one from before the load.
    EXPECT_EQ(&Keeper::Instance(), before);
}

}  // namespace
