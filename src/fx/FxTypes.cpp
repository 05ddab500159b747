/*
 * Describes the effect, theme and house types to the registry, so that authored content can name
 * them, fill in their fields and call their operations. Types go in as an enum, components,
 * records or an asset, each with the string names content uses. Those strings are separate from
 * the C++ identifiers: after renaming a member, keep its string, or authored data under the old
 * name no longer matches. Three types also carry a check on their authored values.
 */
#include "fx/FxTypes.h"

#include "fx/CheckOverWorld.h"
#include "fx/FogPlaneController.h"
#include "fx/FxPool.h"
#include "fx/FxPresenter.h"
#include "fx/House.h"
#include "fx/HouseThemeChange.h"
#include "fx/OverCamChecker.h"
#include "fx/PoolManager.h"
#include "fx/PoolType.h"
#include "fx/Rotator.h"
#include "fx/SpeedParticle.h"
#include "fx/ThemeChanger.h"
#include "fx/ThemeDatas.h"
#include "fx/VerticalFogPlane.h"
#include "fx/WinParticle.h"
#include "route/PointLinkMover.h"
#include "platform/content/ComponentRegistry.h"

#include <string>
#include <utility>
#include <vector>

namespace tethrix {

void RegisterFxTypes(platform::ComponentRegistry& registry) {
    // The name table is built from kPoolTypes and PoolTypeName, so a pool kind added to that list
    // is registered with no change here.
    std::vector<std::pair<std::string, PoolType>> poolTypes;
    for (PoolType type : kPoolTypes) poolTypes.emplace_back(std::string(PoolTypeName(type)), type);
    registry.Enum<PoolType>("PoolType", std::move(poolTypes));

    // No fields: its pools are added by code at run time, as FxPresenter does in OnCreate.
    registry.Component<PoolManager>("PoolManager");
    registry.Component<FxPresenter>("FxPresenter")
        .Field("enemyHitFx", &FxPresenter::enemyHitFx)
        .Field("explosionNovaFirePrefab", &FxPresenter::explosionNovaFirePrefab)
        .Field("enemyHeadHitFx", &FxPresenter::enemyHeadHitFx)
        .Field("dustPrefab", &FxPresenter::dustPrefab)
        .Field("disconnectFXPrefab", &FxPresenter::disconnectFXPrefab)
        .Field("armorDisconnect", &FxPresenter::armorDisconnect)
        .Field("bodyPartDisconnect", &FxPresenter::bodyPartDisconnect);
    // These five need no fields, since each finds the particle system on its own object. The four
    // derived kinds differ only in the pool their Despawn names, so a template must carry the kind
    // that fits its pool.
    registry.Component<FxPool>("FxPool");
    registry.Component<DustParticle>("DustParticle");
    registry.Component<DisconnectParticle>("DisconnectParticle");
    registry.Component<DisconnectArmorParticle>("DisconnectArmorParticle");
    registry.Component<BodyPartDisconnectParticle>("BodyPartDisconnectParticle");
    registry.Component<SpeedParticle>("SpeedParticle")
        .Field("_pointLinkMover", &SpeedParticle::_pointLinkMover)
        .Operation("ParticleOn", &SpeedParticle::ParticleOn);
    registry.Component<WinParticle>("WinParticle")
        .Operation("PlayWinParticle", &WinParticle::PlayWinParticle);
    registry.Component<Rotator>("Rotator").Field("angle", &Rotator::angle);

    registry.Component<OverCamChecker>("OverCamChecker");
    // Has no members, yet needs its entry here so that scenes can place the marker by name.
    registry.Component<CheckOverWorld>("CheckOverWorld");
    // No field for the fog plane: the controller searches the scene for it when created.
    registry.Component<FogPlaneController>("FogPlaneController");
    registry.Component<VerticalFogPlane>("VerticalFogPlane")
        .Field("intersectionThresholdMax", &VerticalFogPlane::intersectionThresholdMax);

    // A value and not a component: the theme changer's event hands one to
    // FogPlaneController::ChangeFogColor.
    registry.Record<ThemeData>("ThemeData")
        .Field("skyBox", &ThemeData::skyBox)
        .Field("VerticalFogColor", &ThemeData::VerticalFogColor);
    registry.Asset<ThemeDatas>("ThemeDatas")
        .Field("levelCountChangeTheme", &ThemeDatas::levelCountChangeTheme)
        .Field("_themeDatas", &ThemeDatas::_themeDatas)
        .Check([](const ThemeDatas& d) {
            // An empty theme list gives a message; one theme is enough to pass.
            // levelCountChangeTheme is not looked at.
            return d._themeDatas.empty() ? std::string("needs at least one theme") : std::string();
        });
    registry.Component<ThemeChanger>("ThemeChanger")
        .Field("_themeDatas", &ThemeChanger::_themeDatas)
        .Operation("ChangeTheme", &ThemeChanger::ChangeTheme)
        .Operation("CalculateNextTheme", &ThemeChanger::CalculateNextTheme)
        .Operation("ForceChangeTheme", &ThemeChanger::ForceChangeTheme);

    registry.Record<RoofMaterialData>("RoofMaterialData")
        .Field("FirstLine", &RoofMaterialData::FirstLine)
        .Field("SecondLine", &RoofMaterialData::SecondLine);
    registry.Component<HouseThemeChange>("HouseThemeChange")
        .Field("houseMaterials", &HouseThemeChange::houseMaterials)
        .Field("levelCountChangeTheme", &HouseThemeChange::levelCountChangeTheme)
        .Operation("ChangeTheme", &HouseThemeChange::ChangeTheme)
        .Operation("CalculateNextTheme", &HouseThemeChange::CalculateNextTheme)
        .Check([](const HouseThemeChange& h) {
            // Looks only at whether the list has an entry, not at the materials inside it.
            return h.houseMaterials.empty() ? std::string("needs at least one roof scheme in houseMaterials")
                                            : std::string();
        });
    // The rule for roofIndexes is kept in House::RoofIndexesProblem, and the lambda only passes
    // its result on, so a change to the rule belongs there.
    registry.Component<House>("House")
        .Field("roofIndexes", &House::roofIndexes)
        .Check([](const House& h) { return h.RoofIndexesProblem(); });
}

}  // namespace tethrix
