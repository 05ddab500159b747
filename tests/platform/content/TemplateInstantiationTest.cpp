/*
 * Checks what Instantiate makes from a loaded template: references within the copy, order of
 * lifecycle calls, placement under a parent, self-reference and failure. Load fetches a
 * TemplateRef from the fixture's library, and the tests inspect the objects Instantiate returns.
 * Lifecycle order is read from the shared WitnessTrace, which the fixture's constructor empties.
 */
#include "ContentTestTypes.h"

#include <gmock/gmock.h>

using namespace tethrix::platform;
using tethrix::testing::ContentTest;
using tethrix::testing::Marker;
using tethrix::testing::Probe;
using tethrix::testing::WitnessTrace;
using ::testing::ElementsAre;

namespace {

class TemplateInstantiation : public ContentTest {
protected:
    // Uses EXPECT_TRUE because the ASSERT macros cannot be used in a function that returns a
    // value. After a failed load the caller receives an unset reference.
    TemplateRef Load(std::string_view path) {
        std::vector<ContentError> errors;
        TemplateRef ref = library.LoadTemplate(path, errors);
        EXPECT_TRUE(ref) << Join(errors);
        return ref;
    }

    // Has to outlive the references it hands out, since a TemplateRef whose library is gone
    // instantiates nothing.
    ContentLibrary library{DataDir() / "good"};
};

TEST_F(TemplateInstantiation, EachCopysReferencesPointIntoThatCopy) {
    TemplateRef enemy = Load("templates/enemy.json");
    SceneObject* a = Instantiate(enemy);
    SceneObject* b = Instantiate(enemy);
    ASSERT_TRUE(a && b);
    SceneObject* handA = &a->GetTransform().Find("Hand")->Object();
    SceneObject* handB = &b->GetTransform().Find("Hand")->Object();
    EXPECT_EQ(a->GetComponent<Probe>()->target.Get(), handA);
    EXPECT_EQ(b->GetComponent<Probe>()->target.Get(), handB);
    EXPECT_EQ(b->GetComponent<Probe>()->marker.Get(), handB->GetComponent<Marker>());
    // The reference also works upwards: the hand's probe points back to the root of its own copy.
    EXPECT_EQ(handB->GetComponent<Probe>()->target.Get(), b);
    EXPECT_EQ(a->GetComponent<Probe>()->health, 80);
    a->GetComponent<Probe>()->health = 1;
    EXPECT_EQ(b->GetComponent<Probe>()->health, 80) << "copies share no state";
}

TEST_F(TemplateInstantiation, LifecycleRunsInHierarchyOrderOnceEveryObjectAndFieldExists) {
    TemplateRef witnessed = Load("templates/witnessed.json");
    SceneObject* root = Instantiate(witnessed, Vector3(4, 0, 0), kIdentity);
    ASSERT_NE(root, nullptr);
    // The root sees the leaf made after it, and every OnCreate sees the final placement.
    EXPECT_THAT(WitnessTrace(), ElementsAre("Root:create:Leaf:4", "Root:enable", "Child:create:Root:4", "Child:enable",
                                            "Leaf:create:none:4", "Leaf:enable"));
    // Sleeper is inactive in the template and wrote nothing above. Clearing the trace shows that
    // its OnCreate waits for the first activation.
    WitnessTrace().clear();
    root->GetTransform().Find("Sleeper")->Object().SetActive(true);
    EXPECT_THAT(WitnessTrace(), ElementsAre("Sleeper:create:none:4", "Sleeper:enable"));
}

TEST_F(TemplateInstantiation, ACopyGoesUnderItsParentAtTheTemplatesLocalPlacement) {
    TemplateRef enemy = Load("templates/enemy.json");
    SceneObject* holder = Make("Holder");
    holder->GetTransform().SetPosition({10, 0, 0});
    SceneObject* copy = Instantiate(enemy, &holder->GetTransform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ParentObject(), holder);
    // Holder sits at x = 10, and the template puts the hand at (0.5, 1, 0) relative to it, giving
    // 10.5.
    EXPECT_EQ(copy->GetTransform().Find("Hand")->Position(), Vector3(10.5f, 1, 0));

    // With an explicit placement, position and rotation are in world space even under a parent.
    // The copy lands at (0, 0, 3), not at (10, 0, 3), with a small tolerance for the conversion
    // through the parent.
    SceneObject* placed = Instantiate(enemy, Vector3(0, 0, 3), Euler(0, 90, 0), &holder->GetTransform());
    EXPECT_EQ(placed->ParentObject(), holder);
    EXPECT_NEAR(Distance(placed->GetTransform().Position(), Vector3(0, 0, 3)), 0, 1e-5);
    EXPECT_NEAR(placed->GetTransform().EulerAngles().y, 90, 0.01);
}

TEST_F(TemplateInstantiation, ATemplateMayNameItselfInAFieldAndSpawnCopiesOfItself) {
    TemplateRef spawner = Load("templates/spawner.json");
    SceneObject* first = Instantiate(spawner);
    ASSERT_NE(first, nullptr);
    const TemplateRef& again = first->GetComponent<Probe>()->spawn;
    EXPECT_EQ(again, spawner);
    SceneObject* second = Instantiate(again);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Name(), "Spawner");
}

TEST_F(TemplateInstantiation, AnUnsetOrUnloadedReferenceMakesNothingAndSaysSo) {
    EXPECT_EQ(Instantiate(TemplateRef()), nullptr);
    TemplateRef orphan;
    {
        // The library is destroyed at the end of this block, leaving orphan with a path but no
        // loaded template.
        ContentLibrary gone(DataDir() / "good");
        std::vector<ContentError> errors;
        orphan = gone.LoadTemplate("templates/enemy.json", errors);
    }
    const auto before = world.Objects().size();
    EXPECT_EQ(Instantiate(orphan), nullptr);
    // A failed call must leave no partly built objects behind.
    EXPECT_EQ(world.Objects().size(), before);
    // One problem per failed call: the unset reference first, then the orphan, whose message still
    // names its path.
    EXPECT_EQ(log.Problems().size(), 2u);
    EXPECT_THAT(log.Problems().back(), ::testing::HasSubstr("templates/enemy.json"));
}

}  // namespace
