#pragma once
// Loads content files from one content folder: scenes, templates and assets,
// each compiled or read once and then served from memory. Loading is strict:
// every problem is a ContentError naming the file and the JSON path, and
// nothing of a file with errors is built.

#include "platform/content/ComponentRegistry.h"
#include "platform/content/TemplateRef.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace tethrix::platform {

class World;

struct ContentError {
    std::string file;     ///< content-relative path of the file at fault
    std::string pointer;  ///< JSON pointer into it ("/objects/3/components/0/health"); empty for the whole file
    std::string message;

    /// "scenes/level01.json: /objects/3/components/0/health: expected a number, got \"abc\"".
    std::string ToString() const;
};

/// content/build.json: the scenes in build order (index 0 starts the game).
struct BuildList {
    std::vector<std::string> scenes;  ///< content-relative scene paths
    int firstBossIndex = -1;          ///< build index of the first boss scene; -1 when the list names none
};

class ContentLibrary {
public:
    /// `root` is the content folder; `registry` must outlive the library.
    explicit ContentLibrary(std::filesystem::path root, const ComponentRegistry& registry = ComponentRegistry::Instance());
    ~ContentLibrary();
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    const std::filesystem::path& Root() const;

    /// Reads build.json; nullopt (errors added) when it or any scene path in it is wrong.
    std::optional<BuildList> ReadBuildList(std::vector<ContentError>& errors);

    /// Compiles a template file once; an unset reference (errors added) when it fails.
    /// References stay valid while the library lives.
    TemplateRef LoadTemplate(std::string_view path, std::vector<ContentError>& errors);

    /// Reads an asset file once per path; null (errors added) when it fails.
    template <class A>
    std::shared_ptr<const A> LoadAsset(std::string_view path, std::vector<ContentError>& errors) {
        return std::static_pointer_cast<const A>(LoadAsset(std::type_index(typeid(A)), path, errors));
    }
    std::shared_ptr<const void> LoadAsset(std::type_index type, std::string_view path, std::vector<ContentError>& errors);

    /// Compiles a scene file and builds its objects into `world` in one
    /// construction batch; false, with nothing built, when the file has errors.
    /// The scene compiled last is kept, so building it again skips the compile.
    bool BuildScene(World& world, std::string_view path, std::vector<ContentError>& errors);

    /// Checks one content file of any kind, told apart by its shape: build.json,
    /// a scene ({"objects": [...]}), an asset ({"type": "AssetType", ...}) or a template.
    bool CheckFile(std::string_view path, std::vector<ContentError>& errors);
    /// Content-relative paths of every file read so far.
    std::vector<std::string> FilesRead() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tethrix::platform
