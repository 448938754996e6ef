#include "ui/DrumEditDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "app/DrumEditor.h"
#include "data/NameTables.h"
#include "ui/DialogUnits.h"
#include "ui/Pickers.h"
#include "ui/QtUserInterface.h"

// Contents
//   1. building the controls at their template places
//   2. the sliders and bars
//   3. Load, OK, Cancel and the bridge from QtUserInterface

namespace sonvel {
namespace {

constexpr int STEP_SLIDERS = 32;
constexpr int MAX_SONG_PATTERN = SONG_PATTERN_SIZE - 1;
const char* const PATTERN_CHARACTERS = "0123456789ABCDEFGHIJKLMNOPQRSTUV";

void tagControl(QWidget* widget, int controlId, const char* name) {
  widget->setProperty("controlId", controlId);
  widget->setObjectName(QString::fromLatin1(name));
}

}  // namespace

// 1. Building the controls

DrumEditDialog::DrumEditDialog(DrumEditSession& session, QWidget* owner)
    : QDialog(owner), session_(session) {
  buildControls();
  refreshDrumSliders();
}

void DrumEditDialog::buildControls() {
  const DialogUnits units =
      shapeDialog(*this, QStringLiteral("Drum Edit"), 369, 202, /*withSystemMenu=*/true);
  const auto place = [&](QWidget* widget, int x, int y, int w, int h) {
    widget->setGeometry(units.rect(x, y, w, h));
  };
  const auto addLabel = [&](const QString& text, int x, int y, int w, int h) {
    auto* label = new QLabel(text, this);
    place(label, x, y, w, h);
    return label;
  };
  const auto addButton = [&](const QString& text, int id, const char* name, int x, int y, int w,
                             int h, auto action) {
    auto* button = new QPushButton(text, this);
    tagControl(button, id, name);
    place(button, x, y, w, h);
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

  // The pickers. They show the selection kept from the last opening, so that the sliders never
  // edit a pattern or instrument the dialog does not name.
  addLabel(QStringLiteral("Instrument"), 205, 7, 45, 8);
  instrumentPicker_ = new QComboBox(this);
  tagControl(instrumentPicker_, 1032, "instrumentPicker");
  place(instrumentPicker_, 252, 7, 110, 13);
  dropListBelowBox(instrumentPicker_);
  instrumentPicker_->setMaxVisibleItems(14);
  for (int row = 0; row < DRUM_KEY_COUNT; ++row) {
    instrumentPicker_->addItem(QString::fromLatin1(drumNames[static_cast<size_t>(row)].data()),
                               drumKeys[static_cast<size_t>(row)]);
  }
  instrumentPicker_->setCurrentIndex(session_.state().selectedInstrument);

  addLabel(QStringLiteral("Pattern"), 7, 7, 30, 8);
  patternPicker_ = new QComboBox(this);
  tagControl(patternPicker_, 1033, "patternPicker");
  place(patternPicker_, 39, 7, 48, 13);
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

  // Every scroll bar has a page of 1 and never takes the keyboard focus.
  const auto addBar = [&](Qt::Orientation orientation, int id, const QString& name, QRect where,
                          int minimum, int maximum) {
    auto* bar = new QScrollBar(orientation, this);
    tagControl(bar, id, name.toLatin1().constData());
    place(bar, where.x(), where.y(), where.width(), where.height());
    bar->setRange(minimum, maximum);
    bar->setPageStep(1);
    bar->setFocusPolicy(Qt::NoFocus);
    return bar;
  };

  // The step sliders, with a mark under every half beat: "v" on the measure's halves.
  for (int s = 0; s < STEP_SLIDERS; ++s) {
    QScrollBar* bar = addBar(Qt::Vertical, 1034 + s, QStringLiteral("step%1").arg(s),
                             QRect(95 + 8 * s, 20, 8, 62), 0, 127);
    connect(bar, &QAbstractSlider::actionTriggered, this,
            [this, s](int action) { stepSliderAction(s, action); });
    stepSliders_[static_cast<size_t>(s)] = bar;
    if (s % 4 == 0)
      addLabel(s % 16 == 0 ? QStringLiteral("v") : QStringLiteral("^"), 95 + 8 * s, 83, 8, 8);
  }

  msPerBeatLabel_ = addLabel(QStringLiteral("ms per beat"), 7, 94, 82, 8);
  tagControl(msPerBeatLabel_, 1099, "msPerBeatLabel");
  stepTimeBar_ =
      addBar(Qt::Horizontal, 1066, QStringLiteral("stepTimeBar"), QRect(7, 105, 85, 8), 1, 200);
  connect(stepTimeBar_, &QAbstractSlider::actionTriggered, this,
          &DrumEditDialog::stepTimeBarAction);
  stepCountBar_ =
      addBar(Qt::Horizontal, 1113, QStringLiteral("stepCountBar"), QRect(85, 92, 277, 8), 1, 32);
  // The step count only shows the pattern's value: every scroll action puts the thumb back.
  connect(stepCountBar_, &QAbstractSlider::actionTriggered, this,
          [this](int) { stepCountBar_->setSliderPosition(stepCountBar_->value()); });

  clipModeButton_ =
      addButton(QString::fromStdString(session_.clipModeText()), 1108, "clipModeButton", 7, 38, 41,
                14, [this] {
                  session_.toggleClipMode();
                  clipModeButton_->setText(QString::fromStdString(session_.clipModeText()));
                });
  addButton(QStringLiteral("Cut"), 1109, "cutButton", 51, 38, 41, 14,
            andRefresh([this] { session_.cut(); }));
  addButton(QStringLiteral("Copy"), 1110, "copyButton", 7, 54, 41, 14, [this] { session_.copy(); });
  addButton(QStringLiteral("Paste"), 1111, "pasteButton", 52, 54, 41, 14,
            andRefresh([this] { session_.paste(); }));

  addButton(QStringLiteral("Standard"), 1104, "standardButton", 7, 119, 41, 14,
            andRefresh([this] { session_.fillRhythm(DrumRhythm::Standard); }));
  addButton(QStringLiteral("Duplets"), 1105, "dupletsButton", 51, 119, 41, 14,
            andRefresh([this] { session_.fillRhythm(DrumRhythm::Duplets); }));
  addButton(QStringLiteral("Triplets"), 1106, "tripletsButton", 7, 135, 41, 14,
            andRefresh([this] { session_.fillRhythm(DrumRhythm::Triplets); }));
  addButton(QStringLiteral("Quadruplet"), 1107, "quadrupletButton", 51, 135, 41, 14,
            andRefresh([this] { session_.fillRhythm(DrumRhythm::Quadruplet); }));

  addLabel(QStringLiteral("Song Pattern"), 7, 152, 60, 8);
  songPatternEdit_ = new QLineEdit(this);
  tagControl(songPatternEdit_, 1112, "songPatternEdit");
  place(songPatternEdit_, 7, 163, 355, 14);
  songPatternEdit_->setMaxLength(MAX_SONG_PATTERN);
  songPatternEdit_->setText(QString::fromLatin1(session_.songPatternText().c_str()));
  connect(songPatternEdit_, &QLineEdit::textChanged, this, [this](const QString& text) {
    session_.setSongPatternText(text.toLatin1().toStdString());
  });

  addButton(QStringLiteral("Load"), 1100, "loadButton", 7, 181, 50, 14, &DrumEditDialog::loadFile);
  addButton(QStringLiteral("Save"), 1101, "saveButton", 60, 181, 50, 14,
            [this] { session_.save(); });
  addButton(QStringLiteral("Clear All"), 1102, "clearAllButton", 113, 181, 50, 14,
            andRefresh([this] { session_.clearAll(); }));
  addButton(QStringLiteral("Audition"), 1103, "auditionButton", 167, 181, 50, 14,
            [this] { session_.audition(); });
  addButton(QStringLiteral("Stop Audition"), 1114, "stopAuditionButton", 221, 181, 50, 14,
            [this] { session_.stopAudition(); });
  QPushButton* ok =
      addButton(QStringLiteral("OK"), 1, "okButton", 312, 181, 50, 14, &DrumEditDialog::pressOk);
  ok->setDefault(true);
}

// 2. The sliders and bars

void DrumEditDialog::refreshDrumSliders() {
  const DrumSliderValues values = session_.refreshDrumSliders();
  if (values.steps) {
    for (int s = 0; s < STEP_SLIDERS; ++s) stepSlider(s)->setValue((*values.steps)[s]);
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
