#pragma once

#include <cstdint>

// The synthesizer library reserves its type names with a leading underscore; declaring the one
// we need here keeps its header out of ours.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
typedef struct _fluid_synth_t fluid_synth_t;

namespace sonvel {

// Plays one packed channel message (status in bits 0-7) on the synthesizer. Messages that are
// not channel messages are ignored.
void sendToFluidSynth(fluid_synth_t* synth, uint32_t message);

// The library's log would only repeat failures that the callers report themselves.
void silenceFluidSynthLog();

}  // namespace sonvel
