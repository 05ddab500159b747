/*
 * Feeds rope anchors to a calculator on a sphere part through Add, then reads the point and
 * direction that CalculateMagneticVector leaves behind. Init hands over the part's rigid body
 * before the first Add, and the results are read only after a calculation.
 */
#include "platform/physics/PhysicsTestWorld.h"
#include "rope/MagneticCalculator.h"

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::PhysicsTestWorld;

namespace {

using MagneticCalculator_ = PhysicsTestWorld;

TEST_F(MagneticCalculator_, AveragesTheRopesWithinReachAndDropsTheOthers) {
    SceneObject* part = MakeSphere("Part", {0, 0, 0}, 0.5f, 1);
    auto* calculator = part->AddComponent<MagneticCalculator>();
    calculator->Init(*part->GetComponent<RigidBody>());
    SceneObject* near1 = Make("Near1");
    near1->GetTransform().SetPosition({4, 0, 0});
    SceneObject* near2 = Make("Near2");
    near2->GetTransform().SetPosition({0, 4, 0});
    SceneObject* far = Make("Far");
    far->GetTransform().SetPosition({0, 0, 11});
    calculator->Add(MagneticVectorData(nullptr, near1->GetTransform(), {}));
    // At 11 units this one is out of reach while the others sit at 4, and it goes in between them,
    // so dropping it must not cost a neighbour.
    calculator->Add(MagneticVectorData(nullptr, far->GetTransform(), {}));
    calculator->Add(MagneticVectorData(nullptr, near2->GetTransform(), {}));
    EXPECT_EQ(calculator->GetVectorCount(), 3);

    calculator->CalculateMagneticVector();
    // (4,0,0) and (0,4,0) average to (2,2,0); with the far rope included it would be about (1.33,
    // 1.33, 3.67).
    EXPECT_NEAR(Distance(calculator->MagneticPoint(), Vector3{2, 2, 0}), 0.0f, 1e-4f);
    EXPECT_NEAR(Distance(calculator->MagneticVectorNormalize(), Normalize(Vector3{1, 1, 0})), 0.0f, 1e-4f);
    EXPECT_EQ(calculator->GetVectorCount(), 3);  // counts Add calls, not the ropes left

    calculator->ClearAll();
    EXPECT_EQ(calculator->GetVectorCount(), 0);
    calculator->CalculateMagneticVector();  // nothing to average: zero, not a division by zero
    EXPECT_EQ(calculator->MagneticPoint(), (Vector3{0, 0, 0}));
    EXPECT_EQ(calculator->MagneticVectorNormalize(), (Vector3{0, 0, 0}));
}

}  // namespace
