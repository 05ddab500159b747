/*
 * Describes the route components to the component registry, binding text names to types, fields
 * and operations. Two templates hold the field lists shared by the link points and by the waves,
 * and RegisterRouteTypes applies them and adds the remaining types. The names are plain strings,
 * so renaming a C++ member does not change the name it is registered under.
 */
#include "route/RouteTypes.h"

#include "platform/content/ComponentRegistry.h"
#include "route/AgentLinkMover.h"
#include "route/AgressorWave.h"
#include "route/EnemyHandler.h"
#include "route/EnviromentLinkPoint.h"
#include "route/FinishLinkPoint.h"
#include "route/FinishWave.h"
#include "route/LinkPoint.h"
#include "route/LinkPointController.h"
#include "route/PointLinkMover.h"
#include "route/StartWave.h"
#include "route/TossLinkPoint.h"
#include "route/WaveController.h"
#include "route/WaveLinkPoint.h"
#include "route/WavePoint.h"

namespace tethrix {

namespace {

// T must be LinkPoint or offer the same members. Inherited members resolve through T, so a field
// added here reaches all five link point types at once.
template <class T>
void RegisterLinkPoint(platform::ComponentRegistry& registry, const char* name) {
    registry.Component<T>(name)
        .Field("_collider", &T::_collider)
        .Field("highlightColor", &T::highlightColor)
        .Field("isVertical", &T::isVertical)
        .Field("LookAtTarget", &T::LookAtTarget)
        .Field("MovePoint", &T::MovePoint)
        .Field("RaycastPoint", &T::RaycastPoint)
        .Field("ReturnPoint", &T::ReturnPoint)
        .Operation("CreatePoints", &T::CreatePoints)
        .Operation("PlaceOnGround", &T::PlaceOnGround);
}

// Waves share this single field; a wave with more to expose would need further Field calls of its
// own.
template <class T>
void RegisterWave(platform::ComponentRegistry& registry, const char* name) {
    registry.Component<T>(name).Field("wavePoint", &T::wavePoint);
}

}  // namespace

void RegisterRouteTypes(platform::ComponentRegistry& registry) {
    // Each enumerator is paired with its name by hand, so a new move method needs an entry here as
    // well.
    registry.Enum<OffMeshLinkMoveMethod>("OffMeshLinkMoveMethod", {{"Teleport", OffMeshLinkMoveMethod::Teleport},
                                                                    {"NormalSpeed", OffMeshLinkMoveMethod::NormalSpeed},
                                                                    {"Parabola", OffMeshLinkMoveMethod::Parabola}});

    RegisterLinkPoint<LinkPoint>(registry, "LinkPoint");
    RegisterLinkPoint<EnviromentLinkPoint>(registry, "EnviromentLinkPoint");
    RegisterLinkPoint<FinishLinkPoint>(registry, "FinishLinkPoint");
    RegisterLinkPoint<TossLinkPoint>(registry, "TossLinkPoint");
    RegisterLinkPoint<WaveLinkPoint>(registry, "WaveLinkPoint");
    // These two are registered by name alone, with no fields or operations.
    registry.Component<WavePoint>("WavePoint");
    registry.Component<LinkPointController>("LinkPointController");

    registry.Component<PointLinkMover>("PointLinkMover").Field("moveCurve", &PointLinkMover::moveCurve);
    // Only the curves, the method and the target are listed; jump height and duration are
    // compile-time constants and cannot be set through the registry.
    registry.Component<AgentLinkMover>("AgentLinkMover")
        .Field("_animationCurve", &AgentLinkMover::_animationCurve)
        .Field("_rorateDownCurve", &AgentLinkMover::_rorateDownCurve)
        .Field("_yOffsetAnimationCurve", &AgentLinkMover::_yOffsetAnimationCurve)
        .Field("method", &AgentLinkMover::method)
        .Field("_target", &AgentLinkMover::_target);

    RegisterWave<StartWave>(registry, "StartWave");
    RegisterWave<AgressorWave>(registry, "AgressorWave");
    RegisterWave<FinishWave>(registry, "FinishWave");
    registry.Component<WaveController>("WaveController").Operation("LoseGame", &WaveController::LoseGame);
    registry.Component<EnemyHandler>("EnemyHandler");
}

}  // namespace tethrix
