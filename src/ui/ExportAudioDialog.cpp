/*
 * Builds the Export Audio save dialog on Qt's non-native file dialog, with one name filter per
 * requested file type and a default suffix that follows the chosen filter. Two combo rows for
 * sample rate and sample size are added to the dialog's grid. choice() reads the path, file type
 * and both combo values into an AudioExportChoice. chooseAudioExport runs the dialog modally and
 * gives nothing when it is cancelled or no file is selected.
 */
#include "ui/ExportAudioDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include "ui/QtUserInterface.h"

namespace sonvel {
namespace {

// Adds a labelled row below the dialog's own rows.
void addRow(QFileDialog& dialog, const QString& label, QComboBox* box) {
  // Where the layout is not a grid, the rows are not added.
  auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
  if (!grid) return;
  const int row = grid->rowCount();
  auto* text = new QLabel(label, &dialog);
  text->setBuddy(box);
  grid->addWidget(text, row, 0);
  grid->addWidget(box, row, 1);
}

// "*.wav" gives "wav"; a pattern with no dot gives the whole pattern, since lastIndexOf returns -1
// and mid(0) keeps everything.
QString suffixOf(const std::string& pattern) {
  const QString text = QString::fromStdString(pattern);
  return text.mid(text.lastIndexOf('.') + 1);
}

}  // namespace

ExportAudioDialog::ExportAudioDialog(QWidget* parent, const FileDialogRequest& request)
    : QFileDialog(parent, QString::fromStdString(request.title)),
      rate_(new QComboBox(this)),
      sampleSize_(new QComboBox(this)) {
  // Qt's own dialog: the extra rows need it, and a test can drive it.
  setOption(QFileDialog::DontUseNativeDialog);
  setAcceptMode(QFileDialog::AcceptSave);
  setFileMode(QFileDialog::AnyFile);
  QStringList filters;
  for (const auto& [label, pattern] : request.filters)
    filters << QString("%1 (%2)").arg(QString::fromStdString(label),
                                      QString::fromStdString(pattern));
  setNameFilters(filters);
  if (!request.filters.empty()) setDefaultSuffix(suffixOf(request.filters.front().second));
  // The filters were added in the request's order, so a filter's index in nameFilters() is also
  // its index in request.filters. The request is captured by copy, so the lambda does not depend
  // on the caller's object staying alive.
  connect(this, &QFileDialog::filterSelected, this, [this, request](const QString& filter) {
    const qsizetype index = nameFilters().indexOf(filter);
    if (index >= 0) setDefaultSuffix(suffixOf(request.filters[index].second));
  });
  if (!request.lastPath.empty()) selectFile(QString::fromStdString(request.lastPath));

  rate_->addItem("44,100 Hz", 44100);
  rate_->addItem("48,000 Hz", 48000);
  sampleSize_->addItem("16-bit", 16);
  sampleSize_->addItem("24-bit", 24);
  addRow(*this, "Sample &rate:", rate_);
  addRow(*this, "Sample si&ze:", sampleSize_);
}

AudioFileType ExportAudioDialog::chosenType() const {
  // The request's second filter counts as FLAC; any other index, including -1 when nothing
  // matches, counts as WAV.
  return nameFilters().indexOf(selectedNameFilter()) == 1 ? AudioFileType::Flac
                                                          : AudioFileType::Wav;
}

AudioExportChoice ExportAudioDialog::choice() const {
  AudioExportChoice chosen;
  if (!selectedFiles().isEmpty()) chosen.path = selectedFiles().first().toStdString();
  chosen.format.type = chosenType();
  chosen.format.sampleRate = rate_->currentData().toInt();
  chosen.format.bitsPerSample = sampleSize_->currentData().toInt();
  return chosen;
}

std::optional<AudioExportChoice> QtUserInterface::chooseAudioExport(
    const FileDialogRequest& request) {
  ExportAudioDialog dialog(dialogParent(), request);
  // A cancelled dialog, or an accepted one with no file, gives std::nullopt.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.choice();
}

}  // namespace sonvel
