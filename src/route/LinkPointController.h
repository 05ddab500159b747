#pragma once
// Finds the environment route point nearest to a position: where the game puts
// the player down when it has to.

#include "core/Singleton.h"
#include "platform/base/Handle.h"
#include "platform/math/Math.h"

#include <string_view>
#include <vector>

namespace tethrix {

class EnviromentLinkPoint;

class LinkPointController : public Singleton<LinkPointController> {
public:
    static constexpr std::string_view kTypeName = "LinkPointController";

    /// The point whose MovePoint is nearest (straight line); ties go to the one
    /// found first; empty when there is none.
    platform::Handle<EnviromentLinkPoint> GetNearestEnviromentLinkPoint(const platform::Vector3& position) const;

protected:
    void OnCreate() override;  // collects the active environment points once

private:
    std::vector<platform::Handle<EnviromentLinkPoint>> _enviromentLinkPoints;
};

}  // namespace tethrix
