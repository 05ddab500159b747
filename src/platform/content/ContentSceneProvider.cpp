/*
 * Turns build indices into scene paths for the world and sends the outcome of each read or build
 * through one reporting step. Open or OpenScene must fill the list first; until then it is empty
 * and any index is out of range.
 */
#include "platform/content/ContentSceneProvider.h"

#include "platform/log/Log.h"

namespace tethrix::platform {

ContentSceneProvider::ContentSceneProvider(std::filesystem::path contentRoot, const ComponentRegistry& registry)
    : library_(std::move(contentRoot), registry) {}

// A success leaves lastErrors_ alone, so an earlier failure stays readable. Logging and the
// empty() test come before the move, which gives the list away.
bool ContentSceneProvider::Report(std::vector<ContentError> errors) {
    for (const ContentError& e : errors) Log::Error(e.ToString());
    const bool ok = errors.empty();
    if (!ok) lastErrors_ = std::move(errors);
    return ok;
}

bool ContentSceneProvider::Open() {
    std::vector<ContentError> errors;
    auto list = library_.ReadBuildList(errors);
    list_ = list ? std::move(*list) : BuildList{};
    return Report(std::move(errors));
}

void ContentSceneProvider::OpenScene(std::string scenePath) {
    list_ = BuildList{};
    list_.scenes.push_back(std::move(scenePath));
}

std::string ContentSceneProvider::SceneName(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= SceneCount()) return {};
    return std::filesystem::path(ScenePath(buildIndex)).stem().string();
}

bool ContentSceneProvider::BuildScene(World& world, int buildIndex) {
    std::vector<ContentError> errors;
    if (buildIndex < 0 || buildIndex >= SceneCount())
        errors.push_back({"build.json", "/scenes",
                          Format("build index {} is out of range: the list has {} scenes", buildIndex, SceneCount())});
    else
        library_.BuildScene(world, ScenePath(buildIndex), errors);
    const bool ok = Report(std::move(errors));
    // An index outside the list is recorded here too, just like a scene whose content failed.
    failedScene_ = ok ? -1 : buildIndex;
    return ok;
}

}  // namespace tethrix::platform
