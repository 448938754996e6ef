#include "ui/DrumEditDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "app/DrumEditor.h"
#include "data/NameTables.h"
#include "ui/DialogLayouts.h"
#include "ui/Pickers.h"
#include "ui/QtUserInterface.h"

// Contents
//   1. building the controls at their template places
//   2. the sliders and bars
//   3. Load, OK, Cancel and the bridge from QtUserInterface

namespace sonvel {
namespace {

constexpr int MAX_SONG_PATTERN = SONG_PATTERN_SIZE - 1;
const char* const PATTERN_CHARACTERS = "0123456789ABCDEFGHIJKLMNOPQRSTUV";

}  // namespace

// 1. Building the controls

DrumEditDialog::DrumEditDialog(DrumEditSession& session, QWidget* owner)
    : QDialog(owner), session_(session) {
  buildControls();
  refreshDrumSliders();
}

void DrumEditDialog::buildControls() {
  using namespace drum_edit_dialog;
  const DialogUnits units =
      shapeDialog(*this, QStringLiteral("Drum Edit"), WIDTH, HEIGHT, /*withSystemMenu=*/true);
  DialogControls controls = makeControls(*this, units, PICKERS);
  buildPickers(controls);
  buildStepSliders(units);
  controls.merge(makeControls(*this, units, CONTROLS));
  wireControls(controls);
}

// The pickers show the selection kept from the last opening, so that the sliders never edit a
// pattern or instrument the dialog does not name.
void DrumEditDialog::buildPickers(const DialogControls& controls) {
  instrumentPicker_ = controlOf<QComboBox>(controls, drum_edit_dialog::INSTRUMENT_PICKER);
  dropListBelowBox(instrumentPicker_);
  instrumentPicker_->setMaxVisibleItems(14);
  for (int row = 0; row < DRUM_KEY_COUNT; ++row) {
    instrumentPicker_->addItem(QString::fromLatin1(drumNames[static_cast<size_t>(row)].data()),
                               drumKeys[static_cast<size_t>(row)]);
  }
  instrumentPicker_->setCurrentIndex(session_.state().selectedInstrument);

  patternPicker_ = controlOf<QComboBox>(controls, drum_edit_dialog::PATTERN_PICKER);
  dropListBelowBox(patternPicker_);
  patternPicker_->setMaxVisibleItems(10);
  for (int n = 0; n < DRUM_PATTERNS; ++n) {
    patternPicker_->addItem(QString(QChar::fromLatin1(PATTERN_CHARACTERS[n])));
  }
  patternPicker_->setCurrentIndex(session_.state().selectedPattern);

  connect(instrumentPicker_, &QComboBox::currentIndexChanged, this, [this](int index) {
    session_.chooseInstrument(index);
    refreshDrumSliders();
  });
  connect(patternPicker_, &QComboBox::currentIndexChanged, this, [this](int index) {
    session_.choosePattern(index);
    refreshDrumSliders();
  });
}

// Every scroll bar has a page of 1 and never takes the keyboard focus.
void DrumEditDialog::shapeBar(QScrollBar* bar, int minimum, int maximum) {
  bar->setRange(minimum, maximum);
  bar->setPageStep(1);
  bar->setFocusPolicy(Qt::NoFocus);
}

// The step sliders, with a mark under every half beat: "v" on the measure's halves.
void DrumEditDialog::buildStepSliders(const DialogUnits& units) {
  using drum_edit_dialog::STEP_MARKS;
  using drum_edit_dialog::STEP_SLIDERS;
  static_assert(STEP_SLIDERS.count == STEP_SLIDER_COUNT);
  const int stepsPerMark = STEP_SLIDERS.count / STEP_MARKS.count;
  for (int s = 0; s < STEP_SLIDERS.count; ++s) {
    auto* bar = static_cast<QScrollBar*>(makeControl(*this, units, STEP_SLIDERS.at(s)));
    bar->setObjectName(QStringLiteral("step%1").arg(s));
    shapeBar(bar, 0, 127);
    connect(bar, &QAbstractSlider::actionTriggered, this,
            [this, s](int action) { stepSliderAction(s, action); });
    stepSliders_[static_cast<size_t>(s)] = bar;
    if (s % stepsPerMark == 0) {
      auto* mark = static_cast<QLabel*>(makeControl(*this, units, STEP_MARKS.at(s / stepsPerMark)));
      mark->setText(s % 16 == 0 ? QStringLiteral("v") : QStringLiteral("^"));
    }
  }
}

void DrumEditDialog::wireControls(const DialogControls& controls) {
  using namespace drum_edit_dialog;
  const auto onClick = [&](int id, auto action) {
    auto* button = controlOf<QPushButton>(controls, id);
    connect(button, &QPushButton::clicked, this, action);
    return button;
  };
  // Every action that changes the bank shows the result in the sliders.
  const auto andRefresh = [this](auto action) {
    return [this, action] {
      action();
      refreshDrumSliders();
    };
  };

  msPerBeatLabel_ = controlOf<QLabel>(controls, MS_PER_BEAT_LABEL);
  stepTimeBar_ = controlOf<QScrollBar>(controls, STEP_TIME_BAR);
  shapeBar(stepTimeBar_, 1, 200);
  connect(stepTimeBar_, &QAbstractSlider::actionTriggered, this,
          &DrumEditDialog::stepTimeBarAction);
  stepCountBar_ = controlOf<QScrollBar>(controls, STEP_COUNT_BAR);
  shapeBar(stepCountBar_, 1, 32);
  // The step count only shows the pattern's value: every scroll action puts the thumb back.
  connect(stepCountBar_, &QAbstractSlider::actionTriggered, this,
          [this](int) { stepCountBar_->setSliderPosition(stepCountBar_->value()); });

  clipModeButton_ = onClick(CLIP_MODE, [this] {
    session_.toggleClipMode();
    clipModeButton_->setText(QString::fromStdString(session_.clipModeText()));
  });
  clipModeButton_->setText(QString::fromStdString(session_.clipModeText()));
  onClick(CUT, andRefresh([this] { session_.cut(); }));
  onClick(COPY, [this] { session_.copy(); });
  onClick(PASTE, andRefresh([this] { session_.paste(); }));

  onClick(STANDARD, andRefresh([this] { session_.fillRhythm(DrumRhythm::Standard); }));
  onClick(DUPLETS, andRefresh([this] { session_.fillRhythm(DrumRhythm::Duplets); }));
  onClick(TRIPLETS, andRefresh([this] { session_.fillRhythm(DrumRhythm::Triplets); }));
  onClick(QUADRUPLET, andRefresh([this] { session_.fillRhythm(DrumRhythm::Quadruplet); }));

  songPatternEdit_ = controlOf<QLineEdit>(controls, SONG_PATTERN);
  songPatternEdit_->setMaxLength(MAX_SONG_PATTERN);
  songPatternEdit_->setText(QString::fromLatin1(session_.songPatternText().c_str()));
  connect(songPatternEdit_, &QLineEdit::textChanged, this, [this](const QString& text) {
    session_.setSongPatternText(text.toLatin1().toStdString());
  });

  onClick(LOAD, &DrumEditDialog::loadFile);
  onClick(SAVE, [this] { session_.save(); });
  onClick(CLEAR_ALL, andRefresh([this] { session_.clearAll(); }));
  onClick(AUDITION, [this] { session_.audition(); });
  onClick(STOP_AUDITION, [this] { session_.stopAudition(); });
  onClick(ID_OK, &DrumEditDialog::pressOk);
}

// 2. The sliders and bars

void DrumEditDialog::refreshDrumSliders() {
  const DrumSliderValues values = session_.refreshDrumSliders();
  if (values.steps) {
    for (int s = 0; s < STEP_SLIDER_COUNT; ++s) stepSlider(s)->setValue((*values.steps)[s]);
  }
  if (values.stepTime) stepTimeBar_->setValue(*values.stepTime);
  if (values.stepCount) stepCountBar_->setValue(*values.stepCount);
  if (const auto text = session_.msPerBeatText()) {
    msPerBeatLabel_->setText(QString::fromStdString(*text));
  }
}

void DrumEditDialog::stepSliderAction(int step, int action) {
  // The slider has already computed its new position. Only a drag of the thumb may set the
  // step; every other action, and a drag without a pattern and an instrument, is put back.
  QScrollBar* bar = stepSlider(step);
  if (action == QAbstractSlider::SliderMove && bar->isSliderDown()) {
    if (const auto shown = session_.dragStep(step, bar->sliderPosition())) {
      bar->setSliderPosition(*shown);
      return;
    }
  }
  bar->setSliderPosition(bar->value());
}

void DrumEditDialog::stepTimeBarAction(int action) {
  // The step time only shows the pattern's value: the thumb goes back after every action.
  stepTimeBar_->setSliderPosition(stepTimeBar_->value());
  if (action == QAbstractSlider::SliderSingleStepAdd ||
      action == QAbstractSlider::SliderSingleStepSub || action == QAbstractSlider::SliderMove) {
    if (const auto text = session_.msPerBeatText()) {
      msPerBeatLabel_->setText(QString::fromStdString(*text));
    }
  }
}

// 3. Load, OK, Cancel and the bridge

void DrumEditDialog::loadFile() {
  // The loaded patterns show at once, not only after the next pattern or instrument choice.
  session_.load();
  songPatternEdit_->setText(QString::fromLatin1(session_.songPatternText().c_str()));
  refreshDrumSliders();
}

void DrumEditDialog::pressOk() {
  session_.ok();
  accept();
}

void DrumEditDialog::reject() {
  session_.cancel();
  QDialog::reject();
}

void QtUserInterface::runDrumEditDialog(DrumEditSession& session) {
  DrumEditDialog dialog(session, dialogParent());
  dialog.exec();
}

}  // namespace sonvel
