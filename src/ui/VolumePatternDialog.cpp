#include "ui/VolumePatternDialog.h"

#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "ui/BarKeys.h"
#include "ui/DialogLayouts.h"

namespace sonvel {

VolumePatternDialog::VolumePatternDialog(const std::array<uint8_t, STEPS>& stepPattern,
                                         QWidget* owner)
    : QDialog(owner), pattern_(stepPattern) {
  using namespace volume_pattern_dialog;
  static_assert(STEP_SLIDERS.count == STEPS);
  const DialogUnits units =
      shapeDialog(*this, QStringLiteral("Volume Pattern"), WIDTH, HEIGHT, /*withSystemMenu=*/true);
  for (int i = 0; i < STEPS; ++i) {
    auto* bar = static_cast<QScrollBar*>(makeControl(*this, units, STEP_SLIDERS.at(i)));
    bar->setRange(1, 127);
    bar->setPageStep(1);
    // The bar's own menu ("Scroll here") may not move a slider past its thumb; the arrow keys
    // reach it through the event filter.
    bar->setFocusPolicy(Qt::StrongFocus);
    bar->setContextMenuPolicy(Qt::NoContextMenu);
    bar->installEventFilter(this);
    bar->setValue(std::clamp<int>(stepPattern[static_cast<size_t>(i)], 1, 127));
    connect(bar, &QAbstractSlider::actionTriggered, this,
            [this, i](int action) { takeThumbOnly(i, action); });
    sliders_[static_cast<size_t>(i)] = bar;
  }
  const DialogControls controls = makeControls(*this, units, CONTROLS);
  acceptOnOkRejectOnCancel(*this, controlOf<QPushButton>(controls, ID_OK),
                           controlOf<QPushButton>(controls, ID_CANCEL));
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

// An arrow key or a wheel turn moves the slider one step, within its range; Home, End and the
// page keys, like clicks, leave it alone.
bool VolumePatternDialog::eventFilter(QObject* watched, QEvent* event) {
  const auto found = std::find(sliders_.begin(), sliders_.end(), watched);
  const std::optional<BarKey> key = barKeyOf(*event);
  if (found == sliders_.end() || !key) return QDialog::eventFilter(watched, event);
  if (*key == BarKey::LineBack || *key == BarKey::LineForward) {
    QScrollBar* bar = *found;
    const int step = static_cast<int>(found - sliders_.begin());
    const int value = std::clamp(bar->value() + (*key == BarKey::LineBack ? -1 : 1), 1, 127);
    bar->setValue(value);
    pattern_[static_cast<size_t>(step)] = static_cast<uint8_t>(value);
  }
  return true;
}

bool runVolumePatternDialog(QWidget* owner, std::array<uint8_t, 32>& stepPattern) {
  VolumePatternDialog dialog(stepPattern, owner);
  if (dialog.exec() != QDialog::Accepted) return false;
  stepPattern = dialog.pattern();
  return true;
}

}  // namespace sonvel
