#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

class QScrollBar;

namespace sonvel {

// The Volume Pattern dialog: one vertical slider per grid step, velocity 1 at the top and 127
// at the bottom. A slider moves when its thumb is dragged, and one step for each arrow key
// (while it has the focus) and each wheel turn over it; arrow clicks and clicks beside the
// thumb leave it where it is.
class VolumePatternDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int STEPS = 32;

  VolumePatternDialog(const std::array<uint8_t, STEPS>& stepPattern, QWidget* owner);

  // The pattern as the thumbs have set it; a step whose thumb was not dragged keeps the value
  // it came with, even one outside the sliders' range.
  const std::array<uint8_t, STEPS>& pattern() const { return pattern_; }
  QScrollBar* slider(int step) const { return sliders_[static_cast<size_t>(step)]; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void takeThumbOnly(int step, int action);

  std::array<uint8_t, STEPS> pattern_;
  std::array<QScrollBar*, STEPS> sliders_{};
};

// Runs the dialog modally over owner; on OK writes the slider positions into stepPattern and
// returns true, on Cancel leaves it untouched.
bool runVolumePatternDialog(QWidget* owner, std::array<uint8_t, 32>& stepPattern);

}  // namespace sonvel
