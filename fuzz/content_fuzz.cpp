// Any bytes as one content file beside a copy of the bundled content, checked
// the way `tethrix --validate` checks a file, with every game type registered.
// Each input must end in a result or in named errors: a crash, a hang, a leak
// or undefined behaviour (the build runs the sanitizers) is a finding.

#include "FuzzScratch.h"
#include "app/GameTypes.h"
#include "platform/content/ContentLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace tethrix;

namespace {

fs::path gRoot;            // the copy of the content folder
const char* kFile = "scenes/fuzz.json";

void RemoveCopy() { fs::remove_all(gRoot); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::ComponentRegistry& registry = platform::ComponentRegistry::Instance();
    platform::Engine::RegisterEngineTypes(registry);
    app::RegisterGameTypes(registry);
    // Errors are the expected outcome; printing them would only slow the run.
    platform::Log::SetConsole(false);
    // The input may name any template, asset or texture of the game.
    gRoot = ScratchFolder() / ("tethrix-fuzz-content-" + std::to_string(::getpid()));
    fs::remove_all(gRoot);
    fs::copy(TETHRIX_BUNDLED_CONTENT, gRoot, fs::copy_options::recursive);
    std::atexit(RemoveCopy);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream(gRoot / kFile, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // A new library each time: nothing is served from what an earlier input left cached.
    platform::ContentLibrary library(gRoot);
    std::vector<platform::ContentError> errors;
    const bool ok = library.CheckFile(kFile, errors);
    if (ok != errors.empty()) std::abort();
    for (const platform::ContentError& e : errors) (void)e.ToString();
    return 0;
}
