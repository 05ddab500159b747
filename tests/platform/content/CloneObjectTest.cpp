/*
 * Checks CloneObject on small object trees: what is copied, where references in the copy point,
 * and when component callbacks run. References to objects inside the cloned subtree move to their
 * copies, while those leading outside keep their target. Component types missing from the registry
 * are skipped with a warning.
 */
#include "ContentTestTypes.h"

#include <gmock/gmock.h>

using namespace tethrix::platform;
using tethrix::testing::ContentTest;
using tethrix::testing::Marker;
using tethrix::testing::Probe;
using tethrix::testing::Stats;
using tethrix::testing::Witness;
using tethrix::testing::WitnessTrace;

namespace {

class CloneObjectTest : public ContentTest {};

/// Unregistered: a clone leaves it out and says so.
struct Scratch : Component {};

TEST_F(CloneObjectTest, CopiesFieldsAndPointsInnerReferencesAtTheCopies) {
    SceneObject* outside = Make("Outside");
    SceneObject* body = Make("Body");
    body->GetTransform().SetPosition({1, 2, 3});
    body->SetLayer(13);
    SceneObject* arm = Make("Arm", &body->GetTransform());
    auto* marker = arm->AddComponent<Marker>();
    auto* probe = body->AddComponent<Probe>();
    probe->health = 7;
    probe->label = "original";
    probe->target = arm;
    probe->marker = marker;
    probe->pinger = marker;
    // One reference into the subtree and one out of it in the same list, so the remapping has to
    // be decided for each element.
    probe->points = {arm, outside};
    probe->waves = {Stats{1, 1, arm}};
    probe->stats.anchor = outside;
    // Disabled on purpose, to show that the enabled flag is copied too.
    body->AddComponent<Marker>()->SetEnabled(false);

    SceneObject* copy = CloneObject(*body);
    ASSERT_NE(copy, nullptr);
    SceneObject* copyArm = &copy->GetTransform().Find("Arm")->Object();
    ASSERT_NE(copyArm, arm);
    auto* cp = copy->GetComponent<Probe>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->health, 7);
    EXPECT_EQ(cp->label, "original");
    EXPECT_EQ(cp->target.Get(), copyArm);
    EXPECT_EQ(cp->marker.Get(), copyArm->GetComponent<Marker>());
    // The cast brings the interface pointer back to Marker, so that it can be compared with the
    // component found on the copied arm.
    EXPECT_EQ(dynamic_cast<Marker*>(cp->pinger.Get()), copyArm->GetComponent<Marker>());
    EXPECT_EQ(cp->points[0].Get(), copyArm);
    EXPECT_EQ(cp->points[1].Get(), outside) << "references out of the subtree stay";
    EXPECT_EQ(cp->waves[0].anchor.Get(), copyArm);
    EXPECT_EQ(cp->stats.anchor.Get(), outside);
    EXPECT_FALSE(copy->GetComponents<Marker>().front()->Enabled());
    EXPECT_EQ(copy->Layer(), 13);
    EXPECT_EQ(copy->GetTransform().Position(), Vector3(1, 2, 3));
    EXPECT_EQ(probe->target.Get(), arm) << "the original is untouched";
}

TEST_F(CloneObjectTest, RunsTheLifecycleOnceTheWholeCopyExists) {
    SceneObject* root = Make("Root");
    SceneObject* leaf = Make("Leaf", &root->GetTransform());
    root->AddComponent<Witness>()->target = leaf;
    // Adding the Witness has already run the original's callbacks, so the trace is emptied to
    // leave only what the clone produces.
    WitnessTrace().clear();
    SceneObject* holder = Make("Holder");
    holder->GetTransform().SetPosition({5, 0, 0});
    SceneObject* copy = CloneObject(*root, &holder->GetTransform());
    EXPECT_EQ(copy->ParentObject(), holder);
    // The create entry already shows the copied Leaf as target and 5 from the holder's position,
    // so children, references and parent are all in place before the first callback. Each callback
    // appears once.
    EXPECT_THAT(WitnessTrace(), ::testing::ElementsAre("Root:create:Leaf:5", "Root:enable"));
}

TEST_F(CloneObjectTest, AnUnregisteredComponentIsLeftOutWithAWarning) {
    SceneObject* o = Make("Shard");
    o->AddComponent<Scratch>();
    o->AddComponent<Marker>()->pings = 3;
    SceneObject* copy = CloneObject(*o);
    EXPECT_EQ(copy->GetComponent<Scratch>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Marker>()->pings, 3);
    // Only the unregistered component causes a message; the Marker beside it is cloned with its
    // value.
    ASSERT_EQ(log.Problems().size(), 1u);
    EXPECT_THAT(log.Problems().front(), ::testing::HasSubstr("clone of 'Shard'"));
}

}  // namespace
