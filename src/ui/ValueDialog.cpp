#include "ui/ValueDialog.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include "ui/BarKeys.h"
#include "ui/DialogLayouts.h"

namespace sonvel {

namespace {

QString fromBytes(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The request a bar action stands for. Dragging the thumb tracks it; a wheel turn over the bar
// is no request of the bar's own and leaves the position alone.
ValueBarRequest requestOf(int action, bool thumbDown) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
      return ValueBarRequest::LineLeft;
    case QAbstractSlider::SliderSingleStepAdd:
      return ValueBarRequest::LineRight;
    case QAbstractSlider::SliderPageStepSub:
      return ValueBarRequest::PageLeft;
    case QAbstractSlider::SliderPageStepAdd:
      return ValueBarRequest::PageRight;
    case QAbstractSlider::SliderToMinimum:
      return ValueBarRequest::ToLeft;
    case QAbstractSlider::SliderToMaximum:
      return ValueBarRequest::ToRight;
    case QAbstractSlider::SliderMove:
      return thumbDown ? ValueBarRequest::ThumbTrack : ValueBarRequest::EndScroll;
    default:
      return ValueBarRequest::EndScroll;
  }
}

}  // namespace

ValueDialog::ValueDialog(const ValueDialogSetup& setup, QWidget* owner)
    : QDialog(owner), setup_(setup), value_(setup.start) {
  using namespace value_dialog;
  const DialogUnits units =
      shapeDialog(*this, fromBytes(setup.title), WIDTH, HEIGHT, /*withSystemMenu=*/false);
  const DialogControls controls = makeControls(*this, units, CONTROLS);
  caption_ = controlOf<QLabel>(controls, CAPTION);
  caption_->setText(fromBytes(setup.caption));
  bar_ = controlOf<QScrollBar>(controls, BAR);
  bar_->setRange(setup.minimum, setup.maximum);
  bar_->setPageStep(1);
  bar_->setSingleStep(1);
  bar_->setValue(setup.start);
  // The bar's own menu ("Scroll here") would move it past the rules and leave OK's value behind.
  bar_->setContextMenuPolicy(Qt::NoContextMenu);
  label_ = controlOf<QLabel>(controls, LABEL);
  label_->setText(fromBytes(setup.startLabel));
  acceptOnOkRejectOnCancel(*this, controlOf<QPushButton>(controls, ID_OK),
                           controlOf<QPushButton>(controls, ID_CANCEL));
  connect(bar_, &QAbstractSlider::actionTriggered, this, &ValueDialog::applyRequest);
  routeKeysThrough(*this, this);
}

bool ValueDialog::eventFilter(QObject* watched, QEvent* event) {
  const std::optional<BarKey> key = barKeyOf(*event);
  if (!key) return QDialog::eventFilter(watched, event);
  switch (*key) {
    case BarKey::LineBack:
      scrollTo(ValueBarRequest::LineLeft, 0);
      break;
    case BarKey::LineForward:
      scrollTo(ValueBarRequest::LineRight, 0);
      break;
    case BarKey::Minimum:
      scrollTo(ValueBarRequest::ThumbPosition, setup_.minimum);
      break;
    case BarKey::Maximum:
      scrollTo(ValueBarRequest::ThumbPosition, setup_.maximum);
      break;
  }
  // Outside the bar's own actions its position only follows through its value.
  bar_->setValue(value_);
  return true;
}

bool ValueDialog::scrollTo(ValueBarRequest request, int32_t thumb) {
  const std::optional<int32_t> next = scrolledPosition(setup_, value_, request, thumb);
  if (next) {
    value_ = *next;
    bar_->setSliderPosition(value_);
  }
  label_->setText(fromBytes(valueLabel(setup_.kind, value_)));
  return next.has_value();
}

void ValueDialog::applyRequest(int action) {
  // The bar has computed a position of its own by now; it is replaced by the rule's answer
  // or, when the request leaves the value alone, put back.
  if (!scrollTo(requestOf(action, bar_->isSliderDown()), bar_->sliderPosition())) {
    bar_->setSliderPosition(bar_->value());
  }
}

std::optional<int32_t> runValueDialog(QWidget* owner, const ValueDialogSetup& setup) {
  ValueDialog dialog(setup, owner);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.value();
}

}  // namespace sonvel
