#pragma once
// Checks a whole content folder: the registry, build.json, every scene,
// template and asset reachable from it, and every other JSON file under the
// folder. Serves `tethrix --validate`.

#include "platform/content/ContentLibrary.h"

#include <filesystem>
#include <vector>

namespace tethrix::platform {

class ContentValidator {
public:
    /// `registry` must outlive the validator.
    explicit ContentValidator(std::filesystem::path contentRoot,
                              const ComponentRegistry& registry = ComponentRegistry::Instance());

    /// Every problem found, each once.
    std::vector<ContentError> Run();
    /// Runs, logs each problem and a summary line; returns the exit code (0: no errors).
    int RunAndReport();

private:
    std::filesystem::path root_;
    const ComponentRegistry& registry_;
};

}  // namespace tethrix::platform
