#pragma once

#include <QFileDialog>

#include "app/UserInterface.h"

class QComboBox;

namespace sonvel {

// The Export Audio save dialog: Qt's own save dialog with a filter per file type and two more
// rows, the sample rate (44,100 or 48,000 Hz) and the sample size (16 or 24 bits). A name
// typed without an extension gets the chosen filter's.
class ExportAudioDialog : public QFileDialog {
  Q_OBJECT

 public:
  ExportAudioDialog(QWidget* parent, const FileDialogRequest& request);

  // What was chosen; meaningful once the dialog was accepted.
  AudioExportChoice choice() const;

  QComboBox* rateBox() const { return rate_; }
  QComboBox* sampleSizeBox() const { return sampleSize_; }

 private:
  AudioFileType chosenType() const;

  QComboBox* rate_;
  QComboBox* sampleSize_;
};

}  // namespace sonvel
