// Making copies of a 500-object template: the goal is at most 2 ms a copy.

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TemplateRef.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace tethrix::platform;
namespace fs = std::filesystem;

namespace {

// Mixes plain values, a string, a list and two kinds of handle, so a copy has to deal with more
// than flat data.
struct Limb : Component {
    int health = 100;
    float weight = 1;
    std::string label;
    Vector3 offset{0, 0, 0};
    Color tint;
    std::vector<float> curve;
    Handle<SceneObject> root;
    // Set only on the parts, where it points at the Limb of the group above them.
    Handle<Limb> parentLimb;
};

struct Tag : Component {
    bool visible = true;
};

// These names are the keys that the JSON from FiveHundredObjects uses, so the two must change
// together.
void RegisterBenchTypes(ComponentRegistry& registry) {
    registry.Component<Limb>("Limb")
        .Field("health", &Limb::health)
        .Field("weight", &Limb::weight)
        .Field("label", &Limb::label)
        .Field("offset", &Limb::offset)
        .Field("tint", &Limb::tint)
        .Field("curve", &Limb::curve)
        .Field("root", &Limb::root)
        .Field("parentLimb", &Limb::parentLimb);
    registry.Component<Tag>("Tag").Field("visible", &Tag::visible);
}

/// A template of 1 root + 20 groups of 24 parts + ... = 500 objects, each with two components.
std::string FiveHundredObjects() {
    std::string parts;
    // Counts the root already. Groups 0 to 18 add 25 objects each (itself and 24 parts), giving
    // 476; the last group adds itself and stops at 23 parts, giving 500.
    int made = 1;
    std::string groups;
    for (int g = 0; g < 20 && made < 500; ++g) {
        std::string children;
        ++made;
        for (int c = 0; c < 24 && made < 500; ++c, ++made) {
            // Part 3 of group 2 becomes P3 at [3, 0, 0] with health 53, and its parentLimb refers
            // to Root/G2.
            children += Format(R"({{"name": "P{}", "transform": {{"position": [{}, 0, 0]}}, "components": [
                {{"type": "Limb", "health": {}, "label": "part", "offset": [1, 2, 3], "tint": "#336699",
                  "curve": [0, 0.5, 1], "root": {{"ref": "Root"}}, "parentLimb": {{"ref": "Root/G{}"}}}},
                {{"type": "Tag"}}]}},)",
                               c, c, 50 + c, g);
        }
        // Each entry ends in a comma, which JSON does not allow after the last one. The check is
        // needed because pop_back on an empty string is undefined.
        if (!children.empty()) children.pop_back();
        groups += Format(R"({{"name": "G{}", "components": [{{"type": "Limb", "root": {{"ref": "Root"}}}}, {{"type": "Tag"}}],
            "children": [{}]}},)",
                         g, children);
    }
    // Top up to exactly 500 with leaves directly under the root.
    while (made < 500) {
        groups += Format(R"({{"name": "Extra{}", "components": [{{"type": "Limb"}}, {{"type": "Tag"}}]}},)", made);
        ++made;
    }
    groups.pop_back();
    return Format(R"({{"name": "Root", "components": [{{"type": "Limb"}}, {{"type": "Tag"}}], "children": [{}]}})", groups);
}

class Fixture {
public:
    Fixture() {
        Log::SetConsole(false);
        ComponentRegistry::Instance().RegisterAll({RegisterBenchTypes});
        // The process id keeps benchmark runs going on at the same time out of each other's
        // folder.
        folder_ = fs::temp_directory_path() / ("tethrix-bench-content-" + std::to_string(::getpid()));
        fs::create_directories(folder_ / "templates");
        // The stream does not create folders, so the one above must exist first. As a temporary it
        // closes at the end of this statement, so the whole file is written before a library reads
        // it.
        std::ofstream(folder_ / "templates/big.json") << FiveHundredObjects();
    }
    ~Fixture() { fs::remove_all(folder_); }
    const fs::path& Folder() const { return folder_; }

private:
    fs::path folder_;
};

// Throws with the first load error, so no benchmark goes on to time an empty template.
TemplateRef LoadBig(ContentLibrary& library) {
    std::vector<ContentError> errors;
    TemplateRef ref = library.LoadTemplate("templates/big.json", errors);
    if (!ref) throw std::runtime_error(errors.empty() ? "no template" : errors.front().ToString());
    return ref;
}

// Counts the object itself and then recurses through its child transforms.
std::size_t CountObjects(SceneObject& o) {
    std::size_t n = 1;
    for (Transform* child : o.GetTransform().Children()) n += CountObjects(child->Object());
    return n;
}

/// Destroys a copy the way a frame does, so the world's lists stay compact between iterations.
void Discard(World& world, SceneObject* copy) {
    world.Destroy(copy);
    world.Step(0);
}

void BM_Instantiate500ObjectTemplate(benchmark::State& state) {
    // Declared first so that it is destroyed last: the folder outlives the library that reads from
    // it.
    Fixture fixture;
    ContentLibrary library(fixture.Folder());
    TemplateRef big = LoadBig(library);
    World world;
    std::size_t objects = 0;
    for (auto _ : state) {
        SceneObject* copy = Instantiate(big);
        // Only Instantiate is timed; counting and destroying the copy happen while the clock is
        // stopped.
        state.PauseTiming();
        objects = CountObjects(*copy);
        Discard(world, copy);
        state.ResumeTiming();
    }
    // Taken from the last copy; 500 shows that the whole template was built.
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_Instantiate500ObjectTemplate)->Unit(benchmark::kMillisecond);

void BM_Clone500Objects(benchmark::State& state) {
    Fixture fixture;
    ContentLibrary library(fixture.Folder());
    World world;
    // Stays alive for the whole run as the source of each clone, while the clones are discarded
    // one by one.
    SceneObject* original = Instantiate(LoadBig(library));
    for (auto _ : state) {
        SceneObject* copy = CloneObject(*original);
        state.PauseTiming();
        Discard(world, copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Clone500Objects)->Unit(benchmark::kMillisecond);

// Reading and compiling the template file, done once per file per run.
void BM_Compile500ObjectTemplate(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        // A new library per iteration has not loaded the template yet, so the file is read and
        // compiled again each time. Creating and destroying the library is part of the measured
        // time.
        ContentLibrary library(fixture.Folder());
        benchmark::DoNotOptimize(LoadBig(library));
    }
}
BENCHMARK(BM_Compile500ObjectTemplate)->Unit(benchmark::kMillisecond);

}  // namespace
