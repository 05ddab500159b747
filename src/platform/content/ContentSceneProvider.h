#pragma once
// The scene build list of a content folder (build.json) served to the world.

#include "platform/content/ContentLibrary.h"
#include "platform/scene/World.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tethrix::platform {

class ContentSceneProvider final : public SceneProvider {
public:
    /// `contentRoot` is the content folder (the app's --content); `registry` must outlive the provider.
    explicit ContentSceneProvider(std::filesystem::path contentRoot,
                                  const ComponentRegistry& registry = ComponentRegistry::Instance());

    /// Reads build.json. False, with every error logged, when it is wrong; the provider then has no scenes.
    bool Open();
    /// Plays one scene file instead of the build list (demos, tools): it becomes
    /// build index 0. The file is checked when the scene is built.
    void OpenScene(std::string scenePath);

    int SceneCount() const override { return static_cast<int>(list_.scenes.size()); }
    /// The scene file's name without folder and extension ("level01").
    std::string SceneName(int buildIndex) const override;
    /// Builds the scene; on content errors logs each and returns false with nothing built.
    bool BuildScene(World& world, int buildIndex) override;

    /// Build index of the first boss scene, -1 when build.json names none.
    int FirstBossIndex() const { return list_.firstBossIndex; }
    /// Content-relative path of a scene in the build list.
    const std::string& ScenePath(int buildIndex) const { return list_.scenes.at(static_cast<std::size_t>(buildIndex)); }
    ContentLibrary& Library() { return library_; }
    /// The errors of the last Open or BuildScene that failed.
    const std::vector<ContentError>& LastErrors() const { return lastErrors_; }
    /// Build index of the scene whose last build failed; -1 once one built.
    int FailedScene() const { return failedScene_; }

private:
    bool Report(std::vector<ContentError> errors);

    ContentLibrary library_;
    BuildList list_;
    std::vector<ContentError> lastErrors_;
    int failedScene_ = -1;
};

}  // namespace tethrix::platform
