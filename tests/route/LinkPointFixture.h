#pragma once
// A player standing at the origin with its route mover, and route points to hop to.

#include "player/Player.h"
#include "platform/physics/BoxCollider.h"
#include "rope/RopeController.h"
#include "route/LinkPoint.h"
#include "route/PointLinkMover.h"
#include "route/RouteFixture.h"

#include <string>

namespace tethrix::testing {

class LinkPointFixture : public RouteFixture {
protected:
    LinkPointFixture() {
        world.BeginConstruction();
        playerObject = Make("Player");
        mover = playerObject->AddComponent<PointLinkMover>();
        player = playerObject->AddComponent<Player>();
        player->_pointLinkMover = mover;
        world.EndConstruction();
    }

    /// A route point of kind T whose MovePoint is at `movePoint`; raised unless `vertical` is false.
    template <class T = LinkPoint>
    T* MakePoint(const std::string& name, const platform::Vector3& movePoint, bool vertical = true) {
        world.BeginConstruction();
        platform::SceneObject* o = Make(name);
        o->GetTransform().SetPosition(movePoint);
        o->AddComponent<platform::BoxCollider>()->size = {2, 0.5f, 2};
        T* point = o->AddComponent<T>();
        point->isVertical = vertical;
        point->CreatePoints();
        if (vertical) point->ReturnPoint->GetTransform().SetPosition(movePoint + platform::Vector3{0, -3, 2});
        world.EndConstruction();
        return point;
    }

    platform::SceneObject* playerObject = nullptr;
    PointLinkMover* mover = nullptr;
    Player* player = nullptr;
};

}  // namespace tethrix::testing
