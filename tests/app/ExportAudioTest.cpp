/*
 * Tests audio export with a renderer that records each job instead of writing sound. The fixture
 * gives the app two song events and a program on channel 0. Each test queues path answers on the
 * fake user interface, calls exportAudio, then checks the job the renderer received and any
 * message shown. The path, format, programs, sound font and events are all checked. Outcomes set
 * on the renderer show that only a failure reaches the user, and a null renderer stops the export
 * before any dialog opens.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include "app/AppState.h"
#include "app/ExportAudio.h"
#include "midiio/SoundFonts.h"
#include "support/FakeUserInterface.h"
#include "support/MemorySettings.h"

namespace sonvel {
namespace {

using Status = RenderOutcome::Status;

// Records each job it is given and answers with a set outcome.
class RecordingRenderer : public AudioRenderer {
 public:
  RenderOutcome render(const SongRenderJob& job, const RenderProgress&) override {
    jobs.push_back(job);
    events.assign(job.events.begin(), job.events.end());
    return outcome;
  }
  std::vector<SongRenderJob> jobs;
  std::vector<TimedMessage> events;  // the last job's, copied while it was valid
  // The default outcome is Written with no message, so a test that never sets it sees a successful
  // export.
  RenderOutcome outcome{Status::Written, {}};
};

class ExportAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = std::make_unique<AppState>(64);
    app->engine.renderer = &renderer;
    // Two song events at times 0 and 480; the renderer must receive both in this order.
    app->store.songEvents.appendLimited({0, 0x643C90});
    app->store.songEvents.appendLimited({480, 0x003C80});
    // Expected back unchanged in job.programs[0].
    app->channelPrograms[0] = 19;
  }

  std::unique_ptr<AppState> app;
  RecordingRenderer renderer;
  test::FakeUserInterface ui;
};

TEST_F(ExportAudioTest, TheSongAndItsProgramsGoToTheFileTheDialogChose) {
  // The upper-case extension still selects FLAC, so the extension match does not depend on case.
  ui.pathAnswers.push_back("/music/song.FLAC");
  exportAudio(*app, ui);

  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  EXPECT_TRUE(ui.fileDialogs[0].save);
  EXPECT_EQ(ui.fileDialogs[0].filters.size(), 2u);
  ASSERT_EQ(renderer.jobs.size(), 1u);
  const SongRenderJob& job = renderer.jobs[0];
  EXPECT_EQ(job.path, "/music/song.FLAC");
  EXPECT_EQ(job.format.type, AudioFileType::Flac);
  EXPECT_EQ(job.format.sampleRate, 44100);
  EXPECT_EQ(job.format.bitsPerSample, 16);
  EXPECT_EQ(job.programs[0], 19);
  // No sound font setting exists in this fixture, yet the job still gets a font path.
  EXPECT_FALSE(job.soundFont.empty());
  ASSERT_EQ(renderer.events.size(), 2u);
  EXPECT_EQ(renderer.events[1].time, 480);
  EXPECT_TRUE(ui.messages.empty());

  // The next export starts where this one went; a name without an extension gets .wav.
  ui.pathAnswers.push_back("/music/other");
  exportAudio(*app, ui);
  EXPECT_EQ(ui.fileDialogs[1].lastPath, "/music/song.FLAC");
  EXPECT_EQ(renderer.jobs[1].path, "/music/other.wav");
  EXPECT_EQ(renderer.jobs[1].format.type, AudioFileType::Wav);
}

TEST_F(ExportAudioTest, TheSoundFontChosenForTheSynthesizerRendersWhileItsFileIsThere) {
  test::MemorySettings settings;
  app->shell.settings = &settings;
  const std::string chosen = ::testing::TempDir() + "chosen-font.sf2";
  // The file exists for the first export only; after it is removed, the second export falls back
  // to findGmSoundFont().
  std::ofstream(chosen) << "font";
  settings.setText(setting::SOUND_FONT, chosen);
  ui.pathAnswers.push_back("/music/a.wav");
  exportAudio(*app, ui);

  std::remove(chosen.c_str());
  ui.pathAnswers.push_back("/music/b.wav");
  exportAudio(*app, ui);

  ASSERT_EQ(renderer.jobs.size(), 2u);
  EXPECT_EQ(renderer.jobs[0].soundFont, chosen);
  EXPECT_EQ(renderer.jobs[1].soundFont, findGmSoundFont());
}

TEST_F(ExportAudioTest, AFailureIsShownAndACancelOrACancelledDialogShowsNothing) {
  ui.pathAnswers.push_back(std::nullopt);
  exportAudio(*app, ui);
  EXPECT_TRUE(renderer.jobs.empty());

  // A cancelled render is not treated as an error, so no message box appears.
  renderer.outcome = {Status::Cancelled, {}};
  ui.pathAnswers.push_back("/music/song.wav");
  exportAudio(*app, ui);
  EXPECT_TRUE(ui.messages.empty());

  // A failure's text is shown as the message exactly as the renderer returned it.
  renderer.outcome = {Status::Failed, "/music/song.wav could not be written: Disk full"};
  ui.pathAnswers.push_back("/music/song.wav");
  exportAudio(*app, ui);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "/music/song.wav could not be written: Disk full");
  EXPECT_EQ(ui.messages[0].caption, "Sonvel Error");

  app->engine.renderer = nullptr;
  // No path answer is queued for this call, because the export stops before asking for one.
  exportAudio(*app, ui);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.fileDialogs.size(), 3u);  // no dialog without a renderer
}

}  // namespace
}  // namespace sonvel
