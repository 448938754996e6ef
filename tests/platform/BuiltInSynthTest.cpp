#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "midiio/Player.h"
#include "midiio/SoundFonts.h"
#include "platform/BuiltInSynth.h"

namespace sonvel::test {
namespace {

// RMS of the next `seconds` of both channels.
double renderRms(BuiltInSynth& synth, double seconds) {
  const int frames = static_cast<int>(48000 * seconds);
  std::vector<float> left(frames), right(frames);
  synth.renderOffline(left.data(), right.data(), frames);
  double sum = 0;
  for (int i = 0; i < frames; ++i) sum += left[i] * left[i] + right[i] * right[i];
  return std::sqrt(sum / (2.0 * frames));
}

TEST(BuiltInSynth, ANoteSoundsUntilTheChannelsAreSilenced) {
  ASSERT_FALSE(findGmSoundFont().empty()) << "no General MIDI soundfont installed";
  BuiltInSynth synth;
  ASSERT_TRUE(synth.openOffline());
  EXPECT_LT(renderRms(synth, 0.1), 1e-6);  // nothing plays before a note

  synth.send(0x1EC0);    // organ: sustains while held
  synth.send(0x643C90);  // note-on, key 60, velocity 100, held
  const double sounding = renderRms(synth, 0.3);
  EXPECT_GT(sounding, 0.001);
  EXPECT_GT(renderRms(synth, 0.2), sounding / 2);  // still held

  silenceAllChannels(synth);
  renderRms(synth, 1.0);  // the reverb's tail
  EXPECT_LT(renderRms(synth, 0.2), sounding / 100);
}

TEST(BuiltInSynth, AVelocityZeroNoteOnEndsTheNoteLikeANoteOff) {
  ASSERT_FALSE(findGmSoundFont().empty());
  BuiltInSynth synth;
  ASSERT_TRUE(synth.openOffline());
  synth.send(0x1EC0);  // organ: sustains while held
  synth.send(0x643C90);
  const double held = renderRms(synth, 0.5);
  synth.send(0x003C90);
  renderRms(synth, 2.0);
  EXPECT_LT(renderRms(synth, 0.2), held / 100);
}

TEST(BuiltInSynth, ASoundFontLoadsAtOnceAndABadFileChangesNothing) {
  const std::string font = findGmSoundFont();
  ASSERT_FALSE(font.empty());
  const std::string notAFont = std::string(SONVEL_TEST_DATA) + "/sample.mid";
  BuiltInSynth synth;
  ASSERT_TRUE(synth.openOffline());
  EXPECT_FALSE(synth.setSoundFont(notAFont));
  EXPECT_FALSE(synth.setSoundFont("/nonexistent/font.sf2"));
  // The old font still sounds.
  synth.send(0x643C90);
  EXPECT_GT(renderRms(synth, 0.3), 0.001);
  silenceAllChannels(synth);
  renderRms(synth, 1.0);

  // A good font (here the same file again) replaces the old one, which is dropped; the new
  // one sounds at once.
  EXPECT_TRUE(synth.setSoundFont(font));
  synth.send(0x1EC0);
  synth.send(0x643C90);
  EXPECT_GT(renderRms(synth, 0.3), 0.001);
}

}  // namespace
}  // namespace sonvel::test
