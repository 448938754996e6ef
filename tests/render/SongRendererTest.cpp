/*
 * Tests renderSongToFile, which turns timed MIDI messages and channel programs into a WAV or FLAC
 * file through a General MIDI sound font. readAll and Decoded read the result back with
 * libsndfile, as floats for level checks or as integers for exact comparisons. Each test works in
 * a temporary folder named after the process and needs a sound font found by findGmSoundFont;
 * job() builds a render job aimed at a file in that folder. The checks cover note timing, the
 * release tail and its limit, programs, WAV against FLAC, failed or cancelled jobs, and progress
 * reports.
 */
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "midiio/SoundFonts.h"
#include "render/SongRenderer.h"
#include "support/Shell.h"

namespace sonvel {
namespace {

namespace fs = std::filesystem;
using Status = RenderOutcome::Status;

// -90 dBFS is 10^(-90/20) ≈ 3.1623e-5 of full scale; samples at or below it count as silence.
constexpr float QUIET = 3.1623e-5f;  // -90 dBFS

struct Decoded {
  SF_INFO info{};
  std::vector<float> samples;  // interleaved stereo
  int64_t frames() const { return static_cast<int64_t>(samples.size() / 2); }
  // from and to are frame indices; with two interleaved samples per frame, both channels of every
  // frame in [from, to) are scanned.
  float peak(int64_t from, int64_t to) const {
    float peak = 0;
    for (int64_t i = from * 2; i < to * 2; ++i) peak = std::max(peak, std::fabs(samples[i]));
    return peak;
  }
  // Halving the sample index gives the frame of the first sample in either channel above level; -1
  // when no sample is.
  int64_t firstAbove(float level) const {
    for (size_t i = 0; i < samples.size(); ++i)
      if (std::fabs(samples[i]) > level) return static_cast<int64_t>(i / 2);
    return -1;
  }
};

template <typename Sample>
std::vector<Sample> readAll(const fs::path& path, SF_INFO& info) {
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return {};
  // Sized frames times channels because sf_readf_* count frames, not samples; if sf_open fails, an
  // empty vector comes back instead.
  std::vector<Sample> samples(static_cast<size_t>(info.frames * info.channels));
  if constexpr (std::is_same_v<Sample, float>)
    sf_readf_float(file, samples.data(), info.frames);
  else
    sf_readf_int(file, samples.data(), info.frames);
  sf_close(file);
  return samples;
}

Decoded decode(const fs::path& path) {
  Decoded decoded;
  decoded.samples = readAll<float>(path, decoded.info);
  return decoded;
}

class SongRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("sonvel-render-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    soundFont = findGmSoundFont();
    ASSERT_FALSE(soundFont.empty()) << "no General MIDI sound font installed";
  }
  void TearDown() override { fs::remove_all(dir); }

  SongRenderJob job(const std::vector<TimedMessage>& events, const std::string& name,
                    AudioFormat format = {}) const {
    // The empty braces leave the channel programs at their defaults; tests change programs,
    // soundFont or format on the returned job when they need to.
    return {events, {}, soundFont, format, (dir / name).string()};
  }
  std::vector<fs::path> filesInDir() const {
    std::vector<fs::path> files;
    // Only file names are kept, so a test can compare the folder against an exact list and catch
    // any leftover file.
    for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path().filename());
    return files;
  }

  fs::path dir;
  std::string soundFont;
};

// A piano note from 500 ms to 1000 ms.
const std::vector<TimedMessage> ONE_NOTE = {{500, 0x643C90}, {1000, 0x003C80}};

TEST_F(SongRendererTest, OneNoteIsSilenceThenTheNoteOnTimeThenSilenceAfterItsTail) {
  for (const int rate : {44100, 48000}) {
    SCOPED_TRACE(rate);
    AudioFormat format;
    format.sampleRate = rate;
    format.bitsPerSample = 24;
    ASSERT_EQ(renderSongToFile(job(ONE_NOTE, "note.wav", format), {}).status, Status::Written);
    const Decoded sound = decode(dir / "note.wav");
    ASSERT_EQ(sound.info.samplerate, rate);
    ASSERT_EQ(sound.info.channels, 2);

    // Expected frame of the note-on: 500 ms at 48000 Hz is 24000 frames, at 44100 Hz 22050.
    const int64_t noteOn = 500LL * rate / 1000;
    const int64_t noteOff = 1000LL * rate / 1000;
    const int64_t onset = sound.firstAbove(QUIET);
    EXPECT_GE(onset, noteOn);
    // The first sound may come at most 64 frames after the note-on event.
    EXPECT_LE(onset, noteOn + 64);
    EXPECT_GT(sound.peak(noteOn, noteOff), 0.01f);
    // The file ends with 100 ms of silence after the release tail, well before the 10 s limit.
    const int64_t quiet = rate / 10;
    EXPECT_GT(sound.frames(), noteOff + quiet);
    EXPECT_LT(sound.frames(), noteOff + 10LL * rate);
    EXPECT_LT(sound.peak(sound.frames() - quiet, sound.frames()), QUIET);
    // The frame just before the last 100 ms still reaches about -90 dBFS (0.99 allows for
    // rounding), so the silent stretch at the end is no longer than 100 ms.
    EXPECT_GE(sound.peak(sound.frames() - quiet - 1, sound.frames() - quiet), QUIET * 0.99f);
  }
}

TEST_F(SongRendererTest, ASoundThatNeverEndsStopsTenSecondsAfterTheLastEvent) {
  // An organ note that is never released.
  std::vector<TimedMessage> held = {{0, 0x0013C0}, {200, 0x643C90}};
  const AudioFormat format;
  ASSERT_EQ(renderSongToFile(job(held, "held.wav"), {}).status, Status::Written);
  const Decoded sound = decode(dir / "held.wav");
  // Expected length is the last event's time plus ten seconds; at 44100 Hz, for example, 8820 +
  // 441000 = 449820 frames.
  EXPECT_EQ(sound.frames(), 200LL * format.sampleRate / 1000 + 10LL * format.sampleRate);
}

TEST_F(SongRendererTest, ChannelProgramsAreSentBeforeTheSong) {
  SongRenderJob piano = job(ONE_NOTE, "piano.wav");
  SongRenderJob organ = job(ONE_NOTE, "organ.wav");
  // Program 19 on channel 0 must change the sound, so identical samples would mean the program
  // change never reached the synthesizer before the note.
  organ.programs[0] = 19;
  ASSERT_EQ(renderSongToFile(piano, {}).status, Status::Written);
  ASSERT_EQ(renderSongToFile(organ, {}).status, Status::Written);
  EXPECT_NE(decode(dir / "piano.wav").samples, decode(dir / "organ.wav").samples);
}

TEST_F(SongRendererTest, WavAndFlacOfTheSameSongDecodeToTheSameSamples) {
  for (const int bits : {16, 24}) {
    SCOPED_TRACE(bits);
    AudioFormat format;
    format.bitsPerSample = bits;
    ASSERT_EQ(renderSongToFile(job(ONE_NOTE, "song.wav", format), {}).status, Status::Written);
    format.type = AudioFileType::Flac;
    ASSERT_EQ(renderSongToFile(job(ONE_NOTE, "song.flac", format), {}).status, Status::Written);

    SF_INFO wavInfo{}, flacInfo{};
    const std::vector<int> wav = readAll<int>(dir / "song.wav", wavInfo);
    const std::vector<int> flac = readAll<int>(dir / "song.flac", flacInfo);
    // bitsPerSample chooses the PCM subtype in both containers.
    EXPECT_EQ(wavInfo.format, SF_FORMAT_WAV | (bits == 24 ? SF_FORMAT_PCM_24 : SF_FORMAT_PCM_16));
    EXPECT_EQ(flacInfo.format, SF_FORMAT_FLAC | (bits == 24 ? SF_FORMAT_PCM_24 : SF_FORMAT_PCM_16));
    ASSERT_FALSE(wav.empty());
    // FLAC is lossless, so both files read as integers must hold identical samples.
    EXPECT_TRUE(wav == flac);
  }
}

TEST_F(SongRendererTest, AFailedOrCancelledRenderingLeavesTheTargetAsItWas) {
  struct Case {
    const char* name;
    std::string soundFont;
    int rate;
    bool cancel;
    Status status;
  };
  // Only the named field is broken in each case; the progress callback returns false only when
  // cancelling.
  const Case cases[] = {
      {"cancelled", soundFont, 44100, true, Status::Cancelled},
      {"missing sound font", (dir / "none.sf2").string(), 44100, false, Status::Failed},
      {"no sound font", "", 44100, false, Status::Failed},
      {"rate out of range", soundFont, 200000, false, Status::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path target = dir / "song.wav";
    // A known file sits at the target first, so the test can tell whether a failed render replaced
    // or removed it.
    std::ofstream(target) << "the file that was there";
    SongRenderJob failing = job(ONE_NOTE, "song.wav");
    failing.soundFont = c.soundFont;
    failing.format.sampleRate = c.rate;
    int reports = 0;
    const RenderOutcome outcome = renderSongToFile(failing, [&](double) {
      ++reports;
      return !c.cancel;
    });
    EXPECT_EQ(outcome.status, c.status);
    // An error text comes with Failed and only with Failed; a cancelled render has none.
    EXPECT_EQ(outcome.status == Status::Failed, !outcome.error.empty()) << outcome.error;
    EXPECT_EQ(test::readFile(target), "the file that was there");
    // Only the original file may remain, so no temporary output is left on any of these paths.
    EXPECT_EQ(filesInDir(), std::vector<fs::path>{"song.wav"});
    if (c.cancel) {
      // Cancelling at the first progress report must end the render without further reports.
      EXPECT_EQ(reports, 1);
    }
  }
}

TEST_F(SongRendererTest, AnUnwritableTargetFailsWithItsPathAndReason) {
  const RenderOutcome outcome = renderSongToFile(job(ONE_NOTE, "no such folder/song.wav"), {});
  EXPECT_EQ(outcome.status, Status::Failed);
  EXPECT_NE(outcome.error.find("no such folder/song.wav"), std::string::npos) << outcome.error;
  EXPECT_NE(outcome.error.find("No such file or directory"), std::string::npos) << outcome.error;
  // Nothing is created, not even a partial file.
  EXPECT_EQ(filesInDir(), std::vector<fs::path>{});
}

TEST_F(SongRendererTest, ProgressRisesToOne) {
  std::vector<double> reports;
  ASSERT_EQ(renderSongToFile(job(ONE_NOTE, "song.wav"),
                             [&](double fraction) {
                               reports.push_back(fraction);
                               return true;
                             })
                .status,
            Status::Written);
  ASSERT_GT(reports.size(), 2u);
  // Reports never go down, start above zero and end exactly at 1.0.
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
  EXPECT_GT(reports.front(), 0.0);
  EXPECT_EQ(reports.back(), 1.0);
}

}  // namespace
}  // namespace sonvel
