#pragma once

#include <string>

#include "midiio/AudioRenderer.h"

namespace sonvel::cli {

// The renderer in the module sonvel-cli loads only to render. When the module is missing (a
// build without the window and synthesizer) every rendering fails with a message that says so.
class ModuleRenderer : public AudioRenderer {
 public:
  ~ModuleRenderer() override;
  RenderOutcome render(const SongRenderJob& job, const RenderProgress& progress) override;

 private:
  // An empty string once the module is loaded, else why it is not.
  std::string load();

  void* handle_ = nullptr;
  void* entry_ = nullptr;
};

}  // namespace sonvel::cli
