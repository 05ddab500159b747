/*
 * Describes the test types to the component registry, tying the names used in content files to
 * member pointers, and implements the lifecycle trace. The ContentTest constructor passes
 * RegisterContentTestTypes to the registry and clears the trace, so each test starts with an empty
 * one. Witness components then append to it as the world creates and enables them.
 */
#include "ContentTestTypes.h"

namespace tethrix::testing {

using namespace platform;

// The function-local static is built on first use and shared by the whole test program. Returning
// a reference lets tests clear it between phases.
std::vector<std::string>& WitnessTrace() {
    static std::vector<std::string> trace;
    return trace;
}

// Reads the target and world position at call time, so a line such as "Root:create:Leaf:4" proves
// that the reference and the placement were already set when OnCreate ran.
void Witness::OnCreate() {
    WitnessTrace().push_back(Format("{}:create:{}:{}", Object().Name(), target ? target->Name() : "none",
                                    GetTransform().Position().x));
}

void Witness::OnEnable() { WitnessTrace().push_back(Object().Name() + ":enable"); }

void RegisterContentTestTypes(ComponentRegistry& registry) {
    registry.Enum<Kind>("Kind", {{"Melee", Kind::Melee}, {"Ranged", Kind::Ranged}, {"Boss", Kind::Boss}});
    registry.Record<Stats>("Stats").Field("hp", &Stats::hp).Field("armor", &Stats::armor).Field("anchor", &Stats::anchor);
    // title and picture are both std::string, so the type cannot tell them apart. FileField is
    // what marks picture as naming a content file.
    registry.Asset<ProbeConfig>("ProbeConfig")
        .Field("speed", &ProbeConfig::speed)
        .Field("title", &ProbeConfig::title)
        .Field("points", &ProbeConfig::points)
        .Field("mesh", &ProbeConfig::mesh)
        .FileField("picture", &ProbeConfig::picture);
    registry.Component<Marker>("Marker").Field("pings", &Marker::pings).Operation("Ping", &Marker::Ping);
    registry.Component<Witness>("Witness").Field("target", &Witness::target);
    // The check at the end of this chain gives a message for health below zero, so 0 is still
    // accepted.
    registry.Component<Probe>("Probe")
        .Field("health", &Probe::health)
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("armed", &Probe::armed)
        .Field("label", &Probe::label)
        .Field("size", &Probe::size)
        .Field("offset", &Probe::offset)
        .Field("facing", &Probe::facing)
        .Field("tint", &Probe::tint)
        .Field("kind", &Probe::kind)
        .Field("stats", &Probe::stats)
        .Field("waves", &Probe::waves)
        .Field("numbers", &Probe::numbers)
        .Field("target", &Probe::target)
        .Field("marker", &Probe::marker)
        .Field("pinger", &Probe::pinger)
        .Field("points", &Probe::points)
        .Field("config", &Probe::config)
        .Field("spawn", &Probe::spawn)
        .Check([](const Probe& p) { return p.health < 0 ? std::string("health must not be negative") : std::string(); });
}

}  // namespace tethrix::testing
