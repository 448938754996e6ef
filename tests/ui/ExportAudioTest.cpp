/*
 * Exercises the two steps of exporting audio through QtUserInterface against real Qt dialogs:
 * chooseAudioExport, whose save dialog is driven by handlers given to whenModalOpens, and
 * runWithProgress, whose progress dialog is cancelled by a polling timer while renderSongToFile
 * works. Each handler is registered before the call that opens its dialog, because that call
 * blocks until the dialog closes. Each test has its own QtUserInterface and temporary folder, and
 * the folder goes away with the fixture, so files written in one test never reach another.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <vector>

#include "midiio/SoundFonts.h"
#include "render/SongRenderer.h"
#include "ui/QtTestApp.h"
#include "ui/QtUserInterface.h"

namespace sonvel {
namespace {

using test::whenModalOpens;

class ExportAudioTest : public ::testing::Test {
 protected:
  // SetUp fetches the shared test application, so a QApplication exists before any dialog is
  // opened.
  void SetUp() override { test::qtTestApp(); }
  QtUserInterface ui;
  QTemporaryDir folder;
};

TEST_F(ExportAudioTest, TheSaveDialogOffersTheFileTypesRatesAndSampleSizes) {
  const FileDialogRequest request{
      "Export Audio", {{"WAV Audio", "*.wav"}, {"FLAC Audio", "*.flac"}}, ".wav", "", true};
  QStringList filters;
  whenModalOpens([&](QWidget* widget) {
    auto* dialog = qobject_cast<QFileDialog*>(widget);
    ASSERT_NE(dialog, nullptr);
    filters = dialog->nameFilters();
    std::vector<QComboBox*> boxes;
    for (QComboBox* box : dialog->findChildren<QComboBox*>())
      if (box->findData(48000) >= 0 || box->findData(24) >= 0) boxes.push_back(box);
    ASSERT_EQ(boxes.size(), 2u);
    // Index 1 of each box must give 48000 Hz and 24 bits, as asserted below; index 0 gives the
    // 44,100 Hz and 16-bit defaults checked in the second half.
    for (QComboBox* box : boxes) box->setCurrentIndex(1);
    dialog->selectNameFilter(filters[1]);
    // The signal is emitted by hand because selectNameFilter alone does not raise filterSelected,
    // and whatever listens to it would otherwise not see the FLAC choice.
    emit dialog->filterSelected(filters[1]);
    // The name has no extension, and the expected "song.flac" shows that the extension comes from
    // the chosen filter and not from the request's ".wav".
    dialog->selectFile(folder.filePath("song"));
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog's own accept checks the name
  });
  // Blocks until the handler above accepts the dialog.
  const std::optional<AudioExportChoice> choice = ui.chooseAudioExport(request);
  EXPECT_EQ(filters, (QStringList{"WAV Audio (*.wav)", "FLAC Audio (*.flac)"}));
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->path, folder.filePath("song.flac").toStdString());
  EXPECT_EQ(choice->format.type, AudioFileType::Flac);
  EXPECT_EQ(choice->format.sampleRate, 48000);
  EXPECT_EQ(choice->format.bitsPerSample, 24);

  // By default: WAV, 44,100 Hz, 16-bit; Cancel gives nothing.
  whenModalOpens([&](QWidget* widget) {
    // Only the name is set, so the choice shows the dialog's defaults.
    qobject_cast<QFileDialog*>(widget)->selectFile(folder.filePath("other"));
    static_cast<QDialog*>(widget)->accept();
  });
  const std::optional<AudioExportChoice> plain = ui.chooseAudioExport(request);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->path, folder.filePath("other.wav").toStdString());
  EXPECT_EQ(plain->format.type, AudioFileType::Wav);
  EXPECT_EQ(plain->format.sampleRate, 44100);
  EXPECT_EQ(plain->format.bitsPerSample, 16);
  whenModalOpens([](QWidget* widget) { static_cast<QDialog*>(widget)->reject(); });
  // A rejected dialog yields nullopt rather than a choice with an empty path.
  EXPECT_EQ(ui.chooseAudioExport(request), std::nullopt);
}

TEST_F(ExportAudioTest, TheProgressDialogCancelsARenderingAndTheTargetStaysAsItWas) {
  // Ten minutes of notes: far longer to render than the test waits before it cancels.
  std::vector<TimedMessage> events;
  for (int32_t time = 0; time < 600000; time += 250) {
    events.push_back({time, 0x643C90});
    events.push_back({time + 200, 0x003C80});
  }
  const QString target = folder.filePath("song.wav");
  {
    QFile existing(target);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("the file that was there");
  }
  const std::string soundFont = findGmSoundFont();
  ASSERT_FALSE(soundFont.empty()) << "no General MIDI sound font installed";
  const SongRenderJob job{events, {}, soundFont, {}, target.toStdString()};

  int progressShown = 0;
  QTimer clicker;
  QObject::connect(&clicker, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
    if (!dialog || dialog->value() <= 0) return;
    progressShown = dialog->value();
    EXPECT_EQ(dialog->windowTitle(), "Export Audio");
    QPushButton* cancel = dialog->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    clicker.stop();
  });
  clicker.start(20);
  const RenderOutcome outcome = ui.runWithProgress(
      "Export Audio",
      [&](const RenderProgress& progress) { return renderSongToFile(job, progress); });
  clicker.stop();

  EXPECT_EQ(outcome.status, RenderOutcome::Status::Cancelled);
  EXPECT_GT(progressShown, 0);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  QFile kept(target);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "the file that was there");
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"song.wav"});
}

}  // namespace
}  // namespace sonvel
