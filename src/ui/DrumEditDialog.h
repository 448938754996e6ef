#pragma once

#include <QDialog>
#include <array>

#include "ui/DialogUnits.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace sonvel {

class DrumEditSession;

// The Drum Edit dialog (template 130, "Drum Edit"; its controls are drum_edit_dialog's tables
// in ui/DialogLayouts.h): the widgets over a DrumEditSession, which does all the work. Every
// control carries its template id in the property "controlId". OK writes the song pattern into the
// song; Escape and the close box close it keeping the bank edits. UI thread only.
class DrumEditDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int STEP_SLIDER_COUNT = 32;

  DrumEditDialog(DrumEditSession& session, QWidget* owner);

  QScrollBar* stepSlider(int step) const { return stepSliders_[static_cast<size_t>(step)]; }

  void reject() override;

 private:
  void buildControls();
  void buildPickers(const DialogControls& controls);
  void buildStepSliders(const DialogUnits& units);
  void wireControls(const DialogControls& controls);
  static void shapeBar(QScrollBar* bar, int minimum, int maximum);
  // Puts the session's slider and bar values into the controls that have one.
  void refreshDrumSliders();
  void stepSliderAction(int step, int action);
  void stepTimeBarAction(int action);
  void pressOk();
  void loadFile();

  DrumEditSession& session_;
  std::array<QScrollBar*, STEP_SLIDER_COUNT> stepSliders_{};
  QComboBox* patternPicker_ = nullptr;
  QComboBox* instrumentPicker_ = nullptr;
  QScrollBar* stepTimeBar_ = nullptr;
  QScrollBar* stepCountBar_ = nullptr;
  QLabel* msPerBeatLabel_ = nullptr;
  QPushButton* clipModeButton_ = nullptr;
  QLineEdit* songPatternEdit_ = nullptr;
};

}  // namespace sonvel
