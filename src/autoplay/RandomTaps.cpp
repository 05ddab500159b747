/*
 * Fires taps at moments drawn from the random generator. BeginAttempt sets the first moment;
 * Update does nothing until the clock reaches it, then draws the next moment and sends one tap,
 * aimed at a hookable thing or, failing that, at any pixel.
 */
#include "autoplay/RandomTaps.h"

#include "autoplay/ScreenTaps.h"
#include "bodyparts/BodyPart.h"
#include "platform/render/Camera.h"
#include "platform/scene/Time.h"
#include "route/LinkPoint.h"

#include <optional>
#include <vector>

namespace tethrix::autoplay {

using platform::Random;
using platform::Vector2;
using platform::Vector3;

void RandomTaps::BeginAttempt() { nextTap_ = world_.GetClock().time + Random::Range(kMinGap, kMaxGap); }

Vector2 RandomTaps::AnyPixel() const {
    // Braced initialisers run left to right, so x is drawn before y and a seed gives the same
    // pixel.
    return {Random::Range(0.0f, static_cast<float>(input_.ScreenWidth() - 1)),
            Random::Range(0.0f, static_cast<float>(input_.ScreenHeight() - 1))};
}

void RandomTaps::Update() {
    const double now = world_.GetClock().time;
    if (now < nextTap_) return;
    // Counted from now, not from the missed moment, so a long frame brings one tap and no burst.
    nextTap_ = now + Random::Range(kMinGap, kMaxGap);

    std::optional<Vector2> pixel;
    const platform::Camera* camera = platform::Camera::MainIn(world_);
    if (camera && Random::Value() < 0.5f) {
        std::vector<Vector3> things;
        for (const LinkPoint* point : world_.FindAll<LinkPoint>()) things.push_back(point->GetTransform().Position());
        for (const BodyPart* part : world_.FindAll<BodyPart>()) things.push_back(part->GetTransform().Position());
        if (!things.empty()) {
            const Vector3& thing = things[static_cast<std::size_t>(Random::Range(0, static_cast<int>(things.size())))];
            // The margin equals the jitter, so a shifted pixel stays in the window: x 40 moved by
            // -40 gives 0. A thing off screen leaves the pixel empty.
            if (std::optional<Vector2> shown = WindowPointOf(*camera, thing, kJitter))
                pixel = *shown + Vector2{Random::Range(-kJitter, kJitter), Random::Range(-kJitter, kJitter)};
        }
    }
    Tap(input_, pixel ? *pixel : AnyPixel());
}

}  // namespace tethrix::autoplay
