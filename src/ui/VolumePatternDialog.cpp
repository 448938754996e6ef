#include "ui/VolumePatternDialog.h"

#include <QScrollBar>
#include <algorithm>

#include "ui/DialogUnits.h"

namespace sonvel {

VolumePatternDialog::VolumePatternDialog(const std::array<uint8_t, STEPS>& stepPattern,
                                         QWidget* owner)
    : QDialog(owner), pattern_(stepPattern) {
  const DialogUnits units =
      shapeDialog(*this, QStringLiteral("Volume Pattern"), 270, 94, /*withSystemMenu=*/true);
  for (int i = 0; i < STEPS; ++i) {
    auto* bar = new QScrollBar(Qt::Vertical, this);
    bar->setGeometry(units.rect(7 + 8 * i, 7, 8, 62));
    bar->setRange(1, 127);
    bar->setPageStep(1);
    // Neither keys nor the bar's own menu ("Scroll here") may move a slider past its thumb.
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setContextMenuPolicy(Qt::NoContextMenu);
    bar->setValue(std::clamp<int>(stepPattern[static_cast<size_t>(i)], 1, 127));
    connect(bar, &QAbstractSlider::actionTriggered, this,
            [this, i](int action) { takeThumbOnly(i, action); });
    sliders_[static_cast<size_t>(i)] = bar;
  }
  addOkCancelButtons(*this, units, QRect(161, 73, 50, 14), QRect(213, 73, 50, 14));
}

void VolumePatternDialog::takeThumbOnly(int step, int action) {
  // The slider has already computed its new position. A drag of the thumb keeps it and sets
  // the step; anything else is put back to the value the slider had.
  QScrollBar* bar = slider(step);
  if (action == QAbstractSlider::SliderMove && bar->isSliderDown()) {
    pattern_[static_cast<size_t>(step)] = static_cast<uint8_t>(bar->sliderPosition());
  } else {
    bar->setSliderPosition(bar->value());
  }
}

bool runVolumePatternDialog(QWidget* owner, std::array<uint8_t, 32>& stepPattern) {
  VolumePatternDialog dialog(stepPattern, owner);
  if (dialog.exec() != QDialog::Accepted) return false;
  stepPattern = dialog.pattern();
  return true;
}

}  // namespace sonvel
