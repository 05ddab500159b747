#pragma once
// Small component, record, asset and enum types that exercise every kind of
// field the content loader reads, and a fixture over the test content folders.

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/math/MeshData.h"
#include "support/TestWorld.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tethrix::testing {

enum class Kind { Melee, Ranged, Boss = 7 };

struct Stats {
    int hp = 5;
    float armor = 0.5f;
    platform::Handle<platform::SceneObject> anchor;
};

struct ProbeConfig {
    float speed = 1;
    std::string title;
    std::vector<platform::Vector3> points;
    platform::MeshData mesh;
    std::string picture;  ///< a content file
};

/// Implemented by Marker; handles to it resolve through the interface.
class IPing {
public:
    virtual ~IPing() = default;
    virtual int Pings() const = 0;
};

struct Marker : platform::Component, IPing {
    int pings = 0;
    void Ping() { ++pings; }
    int Pings() const override { return pings; }
};

/// Every field type, each starting from a value a file can visibly change.
struct Probe : platform::Component {
    int health = 100;
    std::uint32_t count = 3;
    float speed = 1.5f;
    bool armed = false;
    std::string label = "probe";
    platform::Vector2 size{1, 2};
    platform::Vector3 offset{0, 0, 0};
    platform::Quaternion facing{1, 0, 0, 0};
    platform::Color tint = platform::Color::White();
    Kind kind = Kind::Melee;
    Stats stats;
    std::vector<Stats> waves;
    std::vector<int> numbers{9};
    platform::Handle<platform::SceneObject> target;
    platform::Handle<Marker> marker;
    platform::Handle<IPing> pinger;
    std::vector<platform::Handle<platform::SceneObject>> points;
    std::shared_ptr<const ProbeConfig> config;
    platform::TemplateRef spawn;
};

/// Notes each lifecycle call with what it could see at that moment.
struct Witness : platform::Component {
    platform::Handle<platform::SceneObject> target;
    void OnCreate() override;
    void OnEnable() override;
};

/// The lines Witness writes: "<object>:create:<target name or none>:<world x>", "<object>:enable".
std::vector<std::string>& WitnessTrace();

void RegisterContentTestTypes(platform::ComponentRegistry& registry);

/// A world with the test types registered in the global registry.
class ContentTest : public TestWorld {
protected:
    ContentTest() {
        platform::ComponentRegistry::Instance().RegisterAll(
            {platform::RegisterContentTypes, RegisterContentTestTypes});
        WitnessTrace().clear();
    }

    /// tests/data/content: one folder of good content, one of broken files.
    static std::filesystem::path DataDir() { return TETHRIX_CONTENT_FIXTURES; }

    static std::string Join(const std::vector<platform::ContentError>& errors) {
        std::string out;
        for (const auto& e : errors) out += e.ToString() + "\n";
        return out;
    }
};

}  // namespace tethrix::testing
