/*
 * Builds scenes from the "good" content folder into a test world and compares the resulting
 * objects with fixed expectations. The tests start with LoadLevel, which builds scenes/level.json
 * through the fixture's ContentLibrary, and then use Find to turn a slash path into an object
 * whose components they inspect. The last test instead hands a ContentSceneProvider to the world
 * and loads scenes by build-list index. The expected values mirror the JSON files, so an edit to
 * that folder usually needs a matching edit here.
 */
#include "ContentTestTypes.h"

#include "platform/content/ContentSceneProvider.h"

#include <gmock/gmock.h>

using namespace tethrix::platform;
using tethrix::testing::ContentTest;
using tethrix::testing::Kind;
using tethrix::testing::Marker;
using tethrix::testing::Probe;
using tethrix::testing::ProbeConfig;

namespace {

class ContentLoading : public ContentTest {
protected:
    // A failing ASSERT_TRUE returns from this helper and not from the calling test, which carries
    // on. The joined loader errors become the failure message.
    void LoadLevel() {
        std::vector<ContentError> errors;
        ASSERT_TRUE(library.BuildScene(world, "scenes/level.json", errors)) << Join(errors);
    }
    // Resolves "Route/Stand0" in two steps: "Route" is compared with the names of parentless
    // objects, then "Stand0" is looked up below that root's transform. If a root matches but lacks
    // the child, the search moves on to the next root of that name, and the first full match in
    // Objects() order wins.
    SceneObject& Find(std::string_view path) {
        for (SceneObject* o : world.Objects())
            if (!o->ParentObject()) {
                const auto slash = path.find('/');
                // Without a slash the position is npos, and substr(0, npos) is the whole path, so
                // a plain root name goes through the same comparison.
                if (o->Name() != path.substr(0, slash)) continue;
                if (slash == std::string_view::npos) return *o;
                if (Transform* t = o->GetTransform().Find(path.substr(slash + 1))) return t->Object();
            }
        // ADD_FAILURE records the failure without leaving the function. A reference still has to
        // be returned, so the first object stands in, which requires the world to hold at least
        // one.
        ADD_FAILURE() << "no object " << path;
        return *world.Objects().front();
    }

    ContentLibrary library{DataDir() / "good"};
};

TEST_F(ContentLoading, ASceneBuildsTheSameAgainAfterAnotherSceneWasBuilt) {
    // Skips null entries, so the sizes taken from this list count live objects and can serve as
    // offsets into a later list.
    auto names = [this] {
        std::vector<std::string> out;
        for (SceneObject* o : world.Objects())
            if (o) out.push_back(o->Name());
        return out;
    };
    std::vector<ContentError> errors;
    LoadLevel();
    const std::vector<std::string> first = names();
    ASSERT_TRUE(library.BuildScene(world, "scenes/boss.json", errors)) << Join(errors);
    // BuildScene adds to the world and leaves earlier objects in place, so this marks where the
    // second copy of the level will begin.
    const std::size_t before = names().size();
    LoadLevel();
    const std::vector<std::string> all = names();
    // Compares just the tail that the second LoadLevel appended. Names, order and count must all
    // equal the first build.
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), first);
}

TEST_F(ContentLoading, EveryFieldKindReadsFromTheScene) {
    LoadLevel();
    auto* p = Find("All").GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->health, 150);
    EXPECT_EQ(p->count, 7u);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_TRUE(p->armed);
    EXPECT_EQ(p->label, "all");
    EXPECT_EQ(p->size, Vector2(3, 4));
    EXPECT_EQ(p->offset, Vector3(1, 2, 3));
    // Rotations are compared by the angle between them, which tolerates float rounding that an
    // exact comparison of components would not.
    EXPECT_LT(Angle(p->facing, Euler(0, 90, 0)), 0.01f);
    // Alpha is expected as a byte fraction: 128 / 255 is about 0.502, so 0.5 would not match.
    EXPECT_EQ(p->tint, (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(p->kind, Kind::Boss);
    EXPECT_EQ(p->stats.hp, 9);
    EXPECT_FLOAT_EQ(p->stats.armor, 0.5f) << "a record keeps the defaults of fields the file leaves out";
    EXPECT_EQ(p->stats.anchor.Get(), &Find("Route/Stand1"));
    ASSERT_EQ(p->waves.size(), 2u);
    EXPECT_EQ(p->waves[0].hp, 1);
    EXPECT_FLOAT_EQ(p->waves[1].armor, 2);
    EXPECT_EQ(p->waves[1].hp, 5);
    EXPECT_EQ(p->waves[1].anchor.Get(), &Find("Route/Stand0"));
    EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p->target.Get(), &Find("Route/Stand0"));
    EXPECT_EQ(p->marker.Get(), Find("Beacon").GetComponent<Marker>());
    ASSERT_TRUE(p->pinger) << "a handle to an interface finds the component implementing it";
    // The handle yields the IPing base. Casting it back to Marker lets it be compared with the
    // component that GetComponent finds on the same object.
    EXPECT_EQ(dynamic_cast<Marker*>(p->pinger.Get()), Find("Beacon").GetComponent<Marker>());
    ASSERT_EQ(p->points.size(), 3u);
    EXPECT_EQ(p->points[0].Get(), &Find("Route/Stand0"));
    // An empty reference keeps its slot in the list, so Stand1 stays at index 2.
    EXPECT_FALSE(p->points[1]);
    EXPECT_EQ(p->points[2].Get(), &Find("Route/Stand1"));
    ASSERT_TRUE(p->config);
    EXPECT_EQ(p->config->title, "shared");
    EXPECT_EQ(p->config->mesh.TriangleCount(), 1u);
    EXPECT_EQ(p->spawn.Path(), "templates/enemy.json");
}

TEST_F(ContentLoading, ObjectsGetTheirPlacementLayerAndComponentState) {
    LoadLevel();
    SceneObject& all = Find("All");
    EXPECT_EQ(all.GetTransform().LocalPosition(), Vector3(1, 2, 3));
    EXPECT_NEAR(all.GetTransform().LocalEulerAngles().y, 90, 0.01);
    EXPECT_EQ(all.GetTransform().LocalScale(), Vector3(2, 2, 2));
    EXPECT_EQ(Find("Beacon").Layer(), 9);
    EXPECT_EQ(Find("Route/Stand0").GetTransform().Position(), Vector3(1, 0, 2));
    // GetComponent also returns disabled components, which is how the enabled flag can be checked
    // at all.
    auto* disabled = all.GetComponent<Marker>();
    ASSERT_NE(disabled, nullptr);
    EXPECT_FALSE(disabled->Enabled());
    EXPECT_FALSE(Find("Enemy2").ActiveSelf());
}

TEST_F(ContentLoading, FieldsTheFileLeavesOutKeepTheirInitialValues) {
    LoadLevel();
    auto* p = Find("Defaults").GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    // A default-constructed Probe supplies the expected values, so changing a default in the
    // struct needs no edit here.
    const Probe fresh;
    EXPECT_EQ(p->health, fresh.health);
    EXPECT_EQ(p->label, fresh.label);
    EXPECT_EQ(p->numbers, fresh.numbers);
    EXPECT_EQ(p->kind, Kind::Ranged) << "enums read by integer too";
    EXPECT_EQ(p->tint, (Color{0, 0.5f, 1, 1})) << "a colour without alpha is opaque";
}

TEST_F(ContentLoading, AnAssetIsReadOnceAndShared) {
    LoadLevel();
    auto a = Find("All").GetComponent<Probe>()->config;
    auto b = Find("Defaults").GetComponent<Probe>()->config;
    // Compares addresses and not contents: two equal but separately read configs would fail.
    EXPECT_EQ(a.get(), b.get());
    std::vector<ContentError> errors;
    // The "./" segment must lead to the same shared asset, so a differently spelled path may not
    // cause a second read.
    EXPECT_EQ(library.LoadAsset<ProbeConfig>("config/./probe.json", errors).get(), a.get()) << Join(errors);
}

TEST_F(ContentLoading, InstancesApplyTheirOverridesAndKeepTheirOwnReferences) {
    LoadLevel();
    SceneObject& enemy = Find("Enemy1");
    auto* p = enemy.GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    // Enemy1 overrides health to 150, while Enemy2 below shows 80, the value the enemy template
    // gives a plain copy.
    EXPECT_EQ(p->health, 150);
    EXPECT_EQ(p->stats.hp, 42);
    EXPECT_EQ(enemy.GetTransform().Position(), Vector3(5, 0, 0));
    EXPECT_EQ(p->target.Get(), &Find("Enemy1/Hand")) << "the template's reference points into this copy";
    EXPECT_EQ(p->marker.Get(), Find("Beacon").GetComponent<Marker>()) << "an override replaces the template's reference";
    EXPECT_EQ(Find("Enemy1/Hand").GetComponent<Probe>()->label, "left hand");
    EXPECT_EQ(Find("Defaults").GetComponent<Probe>()->target.Get(), &Find("Enemy1/Hand"))
        << "a scene may refer into a template instance";
    EXPECT_EQ(Find("Enemy2").GetComponent<Probe>()->health, 80);
    EXPECT_EQ(Find("Enemy2").GetComponent<Probe>()->target.Get(), &Find("Enemy2/Hand"));
}

TEST_F(ContentLoading, TheProviderServesTheBuildListToTheWorld) {
    ContentSceneProvider provider(DataDir() / "good");
    ASSERT_TRUE(provider.Open());
    world.SetSceneProvider(&provider);
    EXPECT_EQ(provider.SceneCount(), 3);
    EXPECT_EQ(provider.SceneName(1), "level");
    EXPECT_EQ(provider.FirstBossIndex(), 2);

    ASSERT_TRUE(world.LoadSceneNow(2));
    EXPECT_EQ(world.ActiveSceneName(), "boss");
    auto* boss = world.FindObject("Boss");
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->GetComponent<Probe>()->health, 500) << "a variant template keeps its own overrides";
    EXPECT_EQ(boss->GetComponent<Probe>()->kind, Kind::Boss);

    ASSERT_TRUE(world.LoadSceneNow(0));
    // Loading through the world replaces the previous scene, whereas BuildScene on its own adds to
    // what is there.
    EXPECT_EQ(world.FindObject("Boss"), nullptr);
    EXPECT_NE(world.FindObject("Loader"), nullptr);
}

}  // namespace
