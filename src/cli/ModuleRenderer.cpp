/*
 * Loads the audio renderer from a shared library on first use and calls its entry point for each
 * render. load looks for the module beside the running program, then in the install folder below
 * it. It keeps the handle and entry until destruction and reports failure as text instead of
 * throwing.
 */
#include "cli/ModuleRenderer.h"

#include <dlfcn.h>

#include <filesystem>
#include <vector>

#include "render/RenderModule.h"

namespace sonvel::cli {
namespace {

// Where the module may be: beside this program, then in the installed library folder.
std::vector<std::filesystem::path> moduleCandidates() {
  std::error_code error;
  // Where /proc/self/exe can't be read, no candidate is tried, and load reports the module as not
  // installed.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const std::filesystem::path folder = program.parent_path();
  return {folder / RENDER_MODULE_FILE, folder / RENDER_MODULE_INSTALL_DIR / RENDER_MODULE_FILE};
}

}  // namespace

ModuleRenderer::~ModuleRenderer() {
  if (handle_) dlclose(handle_);
}

std::string ModuleRenderer::load() {
  // Once an entry is found, later calls return at once, so the library is opened only once per
  // object.
  if (entry_) return {};
  for (const std::filesystem::path& candidate : moduleCandidates()) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(candidate, error)) continue;
    // A file that exists but fails to open or lacks the entry ends the search; the next candidate
    // is not tried.
    handle_ = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) return std::string("The renderer could not be loaded: ") + dlerror();
    entry_ = dlsym(handle_, RENDER_MODULE_ENTRY);
    if (!entry_) return std::string("The renderer could not be loaded: ") + dlerror();
    return {};
  }
  return std::string("This sonvel-cli was built without audio rendering (") + RENDER_MODULE_FILE +
         " is not installed beside it).";
}

RenderOutcome ModuleRenderer::render(const SongRenderJob& job, const RenderProgress& progress) {
  if (std::string error = load(); !error.empty())
    return {RenderOutcome::Status::Failed, std::move(error)};
  RenderOutcome outcome;
  reinterpret_cast<RenderModuleEntry>(entry_)(&job, &progress, &outcome);
  return outcome;
}

}  // namespace sonvel::cli
