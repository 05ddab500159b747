/*
 * Checks the registry that maps component types to names, fields and operations callable by name.
 * Some tests use the shared instance, which the content types are registered in; others build a
 * local registry so that odd or faulty registrations do not leak into it.
 */
#include "ContentTestTypes.h"

#include <gmock/gmock.h>

using namespace tethrix::platform;
using tethrix::testing::ContentTest;
using tethrix::testing::Marker;
using tethrix::testing::Probe;

namespace {

class ComponentRegistryTest : public ContentTest {};

struct Unlisted {
    int x = 0;
};
enum class Mood { Calm };
// Holds one field for each problem that Verify must find: a record type and an enum that were
// never registered, and two fields whose names content already uses for a component's own keys.
struct Odd : Component {
    Unlisted unlisted;
    std::vector<Mood> moods;
    int type = 0;
    bool enabled = false;
};
struct Base : Component {
    int shared = 1;
    void Reset() { shared = 0; }
};
struct Derived : Base {};

TEST_F(ComponentRegistryTest, NamesComponentsAndCallsTheirOperationsByName) {
    SceneObject* o = Make("o");
    auto* marker = o->AddComponent<Marker>();
    auto* probe = o->AddComponent<Probe>();
    const ComponentRegistry& registry = ComponentRegistry::Instance();
    EXPECT_EQ(registry.NameOf(*marker), "Marker");
    EXPECT_EQ(registry.NameOf(*probe), "Probe");
    EXPECT_TRUE(registry.InvokeOperation(*marker, "Ping"));
    EXPECT_TRUE(registry.InvokeOperation(*marker, "Ping"));
    EXPECT_EQ(marker->pings, 2);
    // An unknown name, or one that belongs to another component type, makes the call return false;
    // it does not throw.
    EXPECT_FALSE(registry.InvokeOperation(*marker, "Pong"));
    EXPECT_FALSE(registry.InvokeOperation(*probe, "Ping"));
}

TEST_F(ComponentRegistryTest, FieldsAndOperationsMayComeFromABaseClass) {
    ComponentRegistry registry;
    // A pointer to a member named through Derived still has the type of Base, so registration must
    // accept members of a base class of the component.
    registry.Component<Derived>("Derived").Field("shared", &Base::shared).Operation("Reset", &Base::Reset);
    Derived d;
    EXPECT_TRUE(registry.InvokeOperation(d, "Reset"));
    EXPECT_EQ(d.shared, 0);
    ASSERT_NE(registry.FindType("Derived")->FindField("shared"), nullptr);
}

TEST_F(ComponentRegistryTest, RegisteringAgainUpdatesInPlace) {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    // These raw pointers are kept across the second registration to prove that the type and field
    // entries stay at the same address.
    const auto* before = registry.FindType("Probe");
    const auto fields = before->fields.size();
    const auto* health = before->FindField("health");
    tethrix::testing::RegisterContentTestTypes(registry);
    EXPECT_EQ(registry.FindType("Probe"), before);
    EXPECT_EQ(before->fields.size(), fields);
    EXPECT_EQ(before->FindField("health"), health) << "content compiled earlier keeps valid field entries";
    // Still one check: registering again replaces it, where appending would run it twice.
    EXPECT_EQ(before->checks.size(), 1u);
}

TEST_F(ComponentRegistryTest, VerifyReportsUnregisteredFieldTypesAndReservedNames) {
    ComponentRegistry registry;
    registry.Component<Odd>("Odd")
        .Field("unlisted", &Odd::unlisted)
        .Field("moods", &Odd::moods)
        .Field("type", &Odd::type)
        .Field("enabled", &Odd::enabled);
    const auto problems = registry.Verify();
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_THAT(problems, ::testing::Contains(::testing::HasSubstr("Odd.unlisted: record")));
    EXPECT_THAT(problems, ::testing::Contains(::testing::HasSubstr("Odd.moods: enum")));
    EXPECT_THAT(problems, ::testing::Contains(::testing::HasSubstr("Odd.type: the name \"type\" is taken")));
    EXPECT_THAT(problems, ::testing::Contains(::testing::HasSubstr("Odd.enabled: the name \"enabled\" is taken")));
    // The shared registry stays free of problems, as the faulty types went into the local one.
    EXPECT_TRUE(ComponentRegistry::Instance().Verify().empty());
}

}  // namespace
