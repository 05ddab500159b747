/*
 * Collects errors in passes: the registry's own check, the scenes the build list names, then the
 * JSON files on disk that those did not read. One library serves all file checks, so its record of
 * files read tells the last pass what to skip.
 */
#include "platform/content/ContentValidator.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <set>

namespace tethrix::platform {

namespace fs = std::filesystem;

ContentValidator::ContentValidator(fs::path contentRoot, const ComponentRegistry& registry)
    : root_(std::move(contentRoot)), registry_(registry) {}

std::vector<ContentError> ContentValidator::Run() {
    std::vector<ContentError> errors;
    for (std::string& problem : registry_.Verify()) errors.push_back({"component registry", "", std::move(problem)});

    ContentLibrary library(root_, registry_);
    // An unreadable build list skips only this pass; scene files in the folder are still found by
    // the walk below.
    if (auto list = library.ReadBuildList(errors))
        for (const std::string& scene : list->scenes) library.CheckFile(scene, errors);

    // Files nothing in the build list reaches are checked on their own.
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root_, fs::directory_options::skip_permission_denied, ec), end; it != end;
         it.increment(ec)) {
        if (it->path().extension() == ".json" && !it->is_directory())
            files.push_back(it->path().lexically_relative(root_).generic_string());
    }
    // A failed step makes the iterator equal to end, so the loop stops and the files listed up to
    // then are still checked.
    if (ec) errors.push_back({root_.string(), "", "cannot list the content folder: " + ec.message()});
    std::sort(files.begin(), files.end());
    const auto read = library.FilesRead();
    // Fixed before the loop, so a file first read through another leftover file is still checked
    // itself; repeated messages are dropped below.
    const std::set<std::string> seen(read.begin(), read.end());
    for (const std::string& file : files)
        if (!seen.contains(file) && file != "build.json") library.CheckFile(file, errors);

    // A file reached from several places reports its problems once.
    std::vector<ContentError> unique;
    std::set<std::string> lines;
    for (ContentError& e : errors)
        if (lines.insert(e.ToString()).second) unique.push_back(std::move(e));
    return unique;
}

int ContentValidator::RunAndReport() {
    const auto errors = Run();
    for (const ContentError& e : errors) Log::Error(e.ToString());
    if (errors.empty()) {
        Log::Info(Format("content in {}: no errors", root_.string()));
        return 0;
    }
    Log::Error(Format("content in {}: {} error(s)", root_.string(), errors.size()));
    return 1;
}

}  // namespace tethrix::platform
