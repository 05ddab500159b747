/*
 * Checks the two presenters that show an ammo modifier, one by switching particle effects in the
 * hand and one by colouring trails. Both are plain objects given their scene components by the
 * test, and both are driven through PresentModifier alone. They differ in how calls combine: hand
 * effects add up until None clears them, while a trail takes the colour of the modifier or keeps
 * the one it has.
 */
#include "player/AmmoModifierPresenter.h"
#include "player/AmmoModifierTrailPresenter.h"
#include "support/TestWorld.h"

#include <stdexcept>

using namespace tethrix;
using namespace tethrix::platform;
using tethrix::testing::TestWorld;

namespace {

class ModifierPresenterTest : public TestWorld {
protected:
    ParticleSystem* MakeParticle(const char* name) {
        SceneObject* o = Make(name);
        // Starts switched off, so that finding the object active later proves the presenter turned
        // it on.
        o->SetActive(false);
        return o->AddComponent<ParticleSystem>();
    }
};

TEST_F(ModifierPresenterTest, TheHandPresenterAddsEffectsAndNoneClearsThem) {
    AmmoModifierPresenter presenter;
    presenter.grenadeModifierParticle = MakeParticle("Grenade");
    presenter.oneShotModifierParticle = MakeParticle("OneShot");
    presenter.PresentModifier(ModifierType::GrenadeModifier);
    presenter.PresentModifier(ModifierType::OneShotModifier);
    // The grenade effect must still be on after the second call, since a further modifier does not
    // replace the first.
    EXPECT_TRUE(presenter.grenadeModifierParticle->Object().ActiveSelf());
    EXPECT_TRUE(presenter.oneShotModifierParticle->Object().ActiveSelf());
    presenter.PresentModifier(ModifierType::None);
    EXPECT_FALSE(presenter.grenadeModifierParticle->Object().ActiveSelf());
    EXPECT_FALSE(presenter.oneShotModifierParticle->Object().ActiveSelf());
    AmmoModifierPresenter unauthored;  // the hand model's own: nothing to switch
    // With no particle assigned, the call must return without touching the missing effect.
    unauthored.PresentModifier(ModifierType::GrenadeModifier);
}

TEST_F(ModifierPresenterTest, TheTrailPresenterRecoloursEveryTrail) {
    struct Case {
        ModifierType type;
        Color expected;
    };
    // Blue differs from both colours the presenter can set, so a trail that is still blue has been
    // left alone, as expected for OneShotModifier.
    const Color before{0, 0, 1, 1};
    for (const Case& c : {Case{ModifierType::None, Color::White()},
                          Case{ModifierType::GrenadeModifier, Color{1, 210.0f / 255, 0, 1}},
                          Case{ModifierType::OneShotModifier, before}}) {
        auto* a = Make("TrailA")->AddComponent<TrailRenderer>();
        auto* b = Make("TrailB")->AddComponent<TrailRenderer>();
        AmmoModifierTrailPresenter presenter;
        // The starting colour goes through the presenter as well, so both trails are blue before
        // the modifier is presented.
        presenter.SetTrailRenderer({a, b}).ChangeTrailRendererColor(before);
        presenter.PresentModifier(c.type);
        // Two trails, each checked at both ends, show that the colour reaches more than the first
        // trail and more than its start.
        for (TrailRenderer* trail : {a, b}) {
            EXPECT_EQ(trail->startColor, c.expected) << static_cast<int>(c.type);
            EXPECT_EQ(trail->endColor, c.expected) << static_cast<int>(c.type);
        }
    }
}

TEST_F(ModifierPresenterTest, AKindOutsideTheEnumerationIsRejected) {
    AmmoModifierPresenter hand;
    AmmoModifierTrailPresenter trails;
    const auto unknown = static_cast<ModifierType>(7);
    // Neither presenter has effects or trails here, so an unknown kind is rejected even when there
    // is nothing to change.
    EXPECT_THROW(hand.PresentModifier(unknown), std::out_of_range);
    EXPECT_THROW(trails.PresentModifier(unknown), std::out_of_range);
}

}  // namespace
