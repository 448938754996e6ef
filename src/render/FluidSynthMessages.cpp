/*
 * Unpacks a packed channel message and calls the FluidSynth function for its high nibble. The
 * channel comes from the low nibble, and the data bytes come from bits 8-15 and 16-23, each masked
 * to 7 bits. System messages fall to default and are dropped.
 */
#include "render/FluidSynthMessages.h"

#include <fluidsynth.h>

namespace sonvel {

void sendToFluidSynth(fluid_synth_t* synth, uint32_t message) {
  const int channel = static_cast<int>(message & 0x0F);
  const int data1 = static_cast<int>((message >> 8) & 0x7F);
  const int data2 = static_cast<int>((message >> 16) & 0x7F);
  switch (message & 0xF0) {
    case 0x80:
      fluid_synth_noteoff(synth, channel, data1);
      break;
    case 0x90:
      // A note-on of velocity 0 ends the note; the library takes it as a note-off.
      fluid_synth_noteon(synth, channel, data1, data2);
      break;
    case 0xA0:
      fluid_synth_key_pressure(synth, channel, data1, data2);
      break;
    case 0xB0:
      fluid_synth_cc(synth, channel, data1, data2);
      break;
    case 0xC0:
      fluid_synth_program_change(synth, channel, data1);
      break;
    case 0xD0:
      fluid_synth_channel_pressure(synth, channel, data1);
      break;
    case 0xE0:
      // Pitch bend joins the two 7-bit bytes: LSB 0 and MSB 0x40 give 8192, the centre.
      fluid_synth_pitch_bend(synth, channel, data1 | (data2 << 7));
      break;
    default:
      break;
  }
}

// Error, warning and info messages get no log function.
void silenceFluidSynthLog() {
  fluid_set_log_function(FLUID_ERR, nullptr, nullptr);
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
}

}  // namespace sonvel
