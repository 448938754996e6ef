#include "ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "app/AppState.h"
#include "app/CommandIds.h"
#include "app/Commands.h"
#include "app/MenuTable.h"
#include "app/Mouse.h"
#include "app/RecentFiles.h"
#include "app/Shortcuts.h"
#include "app/SongDocument.h"
#include "app/TransportCommands.h"
#include "app/UserInterface.h"
#include "data/NameTables.h"
#include "midiio/Player.h"
#include "ui/Pickers.h"

// Contents
//   1. the note view widget
//   2. building the window: toolbar, pickers, scrollbar, menus
//   3. the core's window requests: repaint, pickers, checks, focus, About, Help
//   4. input: commands, mouse, wheel, scrollbar
//   5. painting and the play line's frames
//   6. shut-down

namespace sonvel {
namespace {

constexpr const char* HELP_FILE = "zududuvedi.dev";

// The measure scrollbar stands right of the note view, as high as it.
constexpr int SCROLLBAR_WIDTH = 24;
constexpr int CLIENT_WIDTH = VIEW_WIDTH + SCROLLBAR_WIDTH;
// The toolbar fills the rows above the note view: square buttons and labels as high as it.
constexpr int TOOLBAR_HEIGHT = VIEW_TOP;

// The toolbar's buttons: id, place, icon, the caption (empty for the six without one, which
// have a sunken edge instead) and the tooltip naming the command.
struct ToolButton {
  CommandId id;
  int x;
  const char* icon;
  const char* caption;
  const char* tip;
};
constexpr ToolButton TOOL_BUTTONS[] = {
    {CommandId::New, 0, "new", "&N", "New"},
    {CommandId::Open, 32, "open", "&O", "Open"},
    {CommandId::SaveAs, 64, "save", "&S", "Save as"},
    {CommandId::Cut, 100, "cut", "&U", "Cut"},
    {CommandId::Copy, 132, "copy", "&C", "Copy"},
    {CommandId::Paste, 164, "paste", "&P", "Paste"},
    {CommandId::Play, 200, "play", "", "Play"},
    {CommandId::Record, 232, "record", "", "Record"},
    {CommandId::Stop, 264, "stop", "", "Stop"},
    {CommandId::EditDrums, 300, "drums", "", "Edit Drums"},
    {CommandId::SelectInput, 332, "input", "", "Select Input"},
    {CommandId::Zoom, 364, "zoom", "", "Zoom"},
};

// An inactive item ("&Patch Change") is shown like the others but cannot be chosen: the menu
// draws its disabled texts in the normal colours.
void showInactiveItemsUngreyed(QMenu* menu) {
  QPalette palette = menu->palette();
  for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
  }
  palette.setColor(QPalette::Disabled, QPalette::Light,
                   palette.color(QPalette::Active, QPalette::Light));
  menu->setPalette(palette);
}

bool isMiddleButtonEvent(const QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      return static_cast<const QMouseEvent*>(event)->button() == Qt::MiddleButton;
    default:
      return false;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// 1. The note view widget

NoteView::NoteView(QWidget* parent, std::function<bool()> render, const ViewCanvas& canvas)
    : QWidget(parent), render_(std::move(render)), canvas_(canvas) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NoteView::paintEvent(QPaintEvent*) {
  const bool shown = render_();
  QPainter painter(this);
  if (!shown || canvas_.canvas.isNull()) {
    painter.fillRect(rect(), palette().window());
  } else {
    painter.drawImage(0, 0, canvas_.canvas);
  }
}

// ---------------------------------------------------------------------------------------------
// 2. Building the window

MainWindow::MainWindow(AppState& app, UserInterface& ui) : app_(app), ui_(ui) {
  setWindowTitle("Sonvel");
  // A caption with the system menu, minimize and close boxes; no maximize box.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowIcon(QIcon(":/icons/sonvel.svg"));
  client_ = new QWidget(this);
  client_->setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);
  client_->setMouseTracking(true);
  client_->setFocusPolicy(Qt::StrongFocus);
  client_->installEventFilter(this);
  setCentralWidget(client_);

  buildToolbar();
  noteView_ = new NoteView(
      client_, [this] { return render(); }, canvas_);
  noteView_->setGeometry(0, VIEW_TOP, CANVAS_WIDTH, CANVAS_HEIGHT);

  scrollbar_ = new QScrollBar(Qt::Vertical, client_);
  scrollbar_->setGeometry(VIEW_WIDTH, VIEW_TOP, SCROLLBAR_WIDTH, VIEW_BOTTOM - VIEW_TOP);
  scrollbar_->setRange(0, scrollMaximum(app_.store, app_.timing));
  scrollbar_->setPageStep(1);
  scrollbar_->setSingleStep(4);
  scrollbar_->setValue(app_.view.scrollStep);
  scrollbar_->setFocusPolicy(Qt::NoFocus);
  scrollbar_->setAccessibleName("Meas");
  scrollbar_->installEventFilter(this);
  connect(scrollbar_, &QScrollBar::actionTriggered, this, [this](int a) { scrollbarAction(a); });
  connect(scrollbar_, &QScrollBar::sliderReleased, this, [this] {
    scrollbarScroll(app_, ui_, ScrollRequest::ThumbPosition, scrollbar_->sliderPosition());
  });
  // The bar's own menu ("Scroll here") sets the value without an action: a thumb position.
  connect(scrollbar_, &QScrollBar::valueChanged, this, [this](int value) {
    if (value != app_.view.scrollStep) {
      scrollbarScroll(app_, ui_, ScrollRequest::ThumbPosition, value);
    }
  });

  buildMenus();
  refreshChannelPicker();
  frameTimer_ = new QTimer(this);
  connect(frameTimer_, &QTimer::timeout, this, [this] { playbackFrame(); });

  // A MIDI file dropped on the window opens as File > Open would open it.
  setAcceptDrops(true);

  // The client area is fixed; the frame around it is the window manager's.
  adjustSize();
  setFixedSize(sizeHint());
  client_->setFocus();
}

MainWindow::~MainWindow() {
  shutDown();
}

void MainWindow::buildToolbar() {
  for (const ToolButton& entry : TOOL_BUTTONS) {
    auto* button = new QPushButton(client_);
    button->setGeometry(entry.x, 0, TOOLBAR_HEIGHT, TOOLBAR_HEIGHT);
    button->setIcon(QIcon(QString(":/icons/%1.svg").arg(entry.icon)));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(entry.tip);
    button->setAccessibleName(*entry.caption ? entry.caption : entry.tip);
    // Keys belong to the main window: a button never keeps the focus.
    button->setFocusPolicy(Qt::NoFocus);
    if (!*entry.caption) button->setStyleSheet("QPushButton { border: 1px inset gray; }");
    const CommandId id = entry.id;
    connect(button, &QPushButton::clicked, this, [this, id] { command(id); });
    buttons_[id] = button;
  }

  auto* chanLabel = new QLabel("Chan", client_);
  chanLabel->setGeometry(400, 0, 36, TOOLBAR_HEIGHT);
  chanLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  channelPicker_ = new QComboBox(client_);
  channelPicker_->setGeometry(436, 0, 128, 24);
  channelPicker_->setFocusPolicy(Qt::NoFocus);
  channelPicker_->installEventFilter(this);
  dropListBelowBox(channelPicker_);
  channelPicker_->setMaxVisibleItems(16);

  auto* instrLabel = new QLabel("Instr", client_);
  instrLabel->setGeometry(564, 0, 40, TOOLBAR_HEIGHT);
  instrLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  instrumentPicker_ = new QComboBox(client_);
  instrumentPicker_->setGeometry(604, 0, 128, 24);
  instrumentPicker_->setFocusPolicy(Qt::NoFocus);
  dropListBelowBox(instrumentPicker_);
  instrumentPicker_->setMaxVisibleItems(25);
  instrumentPicker_->installEventFilter(this);
  for (int program = 0; program < INSTRUMENT_COUNT; ++program) {
    instrumentPicker_->addItem(QString::fromLatin1(instrumentNames[program].data()), program);
  }
  // No entry is shown until a channel is chosen.
  instrumentPicker_->setCurrentIndex(-1);

  // The free part of the toolbar row: short notices that need no box.
  statusLine_ = new QLabel(client_);
  statusLine_->setObjectName("statusLine");
  statusLine_->setGeometry(736, 0, CLIENT_WIDTH - 736, 24);
  statusLine_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  connect(channelPicker_, &QComboBox::activated, this, [this](int index) {
    command(CommandId::ChannelPicker, PICKER_SELECTION_CHANGED, index);
  });
  connect(instrumentPicker_, &QComboBox::activated, this, [this](int index) {
    command(CommandId::InstrumentPicker, PICKER_SELECTION_CHANGED, index);
  });
}

void MainWindow::addMenuItems(QMenu* menu, const MenuItem* items, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const MenuItem& item = items[i];
    const QString text = QString::fromLatin1(item.text.data(), qsizetype(item.text.size()));
    if (item.kind == MenuItemKind::Separator) {
      menu->addSeparator();
      continue;
    }
    if (item.kind == MenuItemKind::Submenu) {
      QMenu* submenu = menu->addMenu(text);
      addMenuItems(submenu, item.children.data(), item.children.size());
      if (!item.children.empty() && item.children.front().id == CommandId::OpenRecent1) {
        recentMenu_ = submenu;
      }
      continue;
    }
    QAction* action = menu->addAction(text);
    action->setEnabled(item.enabled);
    if (!item.enabled) showInactiveItemsUngreyed(menu);
    if (item.checkable) {
      action->setCheckable(true);
      action->setChecked(item.checkedAtStart);
    }
    const CommandId id = item.id;
    connect(action, &QAction::triggered, this, [this, action, id] {
      // The check mark shows the flag: undo Qt's own toggle and let the command set it.
      if (action->isCheckable()) {
        const QSignalBlocker block(action);
        action->setChecked(!action->isChecked());
      }
      command(id);
    });
    actions_[id] = action;
  }
}

void MainWindow::buildMenus() {
  for (const MenuItem& top : mainMenu()) {
    const QString title = QString::fromLatin1(top.text.data(), qsizetype(top.text.size()));
    QMenu* menu = menuBar()->addMenu(title);
    addMenuItems(menu, top.children.data(), top.children.size());
    connect(menu, &QMenu::aboutToShow, this, [this] { refreshRecentFiles(); });
  }
  refreshRecentFiles();
  attachShortcuts();
}

// Each command of the shortcut table that has a menu item gets its keys there: shown in the
// menu, and caught by eventFilter before Qt would trigger the item.
void MainWindow::attachShortcuts() {
  for (const Shortcut& shortcut : shortcuts()) {
    QAction* action = menuAction(shortcut.id);
    if (action == nullptr) continue;
    QList<QKeySequence> keys = action->shortcuts();
    keys << QKeySequence(QString::fromLatin1(shortcut.keys.data(), qsizetype(shortcut.keys.size())),
                         QKeySequence::PortableText);
    action->setShortcuts(keys);
    if (keys.size() == 1) action->installEventFilter(this);
    shortcutCommands_[action] = shortcut;
  }
}

// A shortcut runs its command as the menu item does, except that during a recording the ones
// that change the song do nothing, and Space stops a running playback instead of restarting it.
void MainWindow::useShortcut(const Shortcut& shortcut) {
  if (app_.transport.recording && shortcut.changesSong) return;
  const bool playStop = shortcut.id == CommandId::Play && app_.transport.playing;
  command(playStop ? CommandId::Stop : shortcut.id);
}

// File > Open Recent shows the remembered files, newest first, and is inactive without any.
void MainWindow::refreshRecentFiles() {
  if (recentMenu_ == nullptr) return;
  const std::vector<std::string>& files = app_.shell.recentFiles;
  const CommandId first = CommandId::OpenRecent1;
  for (size_t i = 0; i < MAX_RECENT_FILES; ++i) {
    QAction* action = menuAction(static_cast<CommandId>(static_cast<int>(first) + int(i)));
    if (action == nullptr) continue;
    action->setVisible(i < files.size());
    if (i < files.size()) {
      const QString path = QString::fromStdString(files[i]);
      action->setText(QString("&%1 %2").arg(i + 1).arg(QString(path).replace('&', "&&")));
    }
  }
  recentMenu_->menuAction()->setEnabled(!files.empty());
}

void MainWindow::buildBackdrops() {
  sonvel::buildBackdrops(canvas_, loadViewFonts());
  repaintView();
}

QPushButton* MainWindow::button(CommandId id) const {
  const auto found = buttons_.find(id);
  return found == buttons_.end() ? nullptr : found->second;
}

QAction* MainWindow::menuAction(CommandId id) const {
  const auto found = actions_.find(id);
  return found == actions_.end() ? nullptr : found->second;
}

// ---------------------------------------------------------------------------------------------
// 3. The core's window requests

void MainWindow::repaintView() {
  syncScrollbar();
  fullPaintPending_ = true;
  noteView_->update();
}

void MainWindow::repaintWindow() {
  syncScrollbar();
  fullPaintPending_ = true;
  client_->update();
  noteView_->update();
}

void MainWindow::refreshChannelPicker() {
  const QSignalBlocker block(channelPicker_);
  channelPicker_->clear();
  for (int channel = 0; channel < 16; ++channel) {
    const std::string_view name = app_.store.trackName(channel).textView();
    channelPicker_->addItem(QString::fromLatin1(name.data(), qsizetype(name.size())), channel);
  }
  channelPicker_->setCurrentIndex(app_.selection.currentChannel);
}

void MainWindow::refreshInstrumentPicker() {
  const QSignalBlocker block(instrumentPicker_);
  instrumentPicker_->setCurrentIndex(app_.channelPrograms[app_.selection.currentChannel]);
}

void MainWindow::setMenuCheck(CommandId commandId, bool checked) {
  if (QAction* action = menuAction(commandId)) {
    const QSignalBlocker block(action);
    action->setChecked(checked);
  }
}

void MainWindow::showStatus(const QString& text) {
  // The whole text in the tooltip; the line itself may be cut short.
  statusLine_->setText(
      statusLine_->fontMetrics().elidedText(text, Qt::ElideRight, statusLine_->width()));
  statusLine_->setToolTip(text);
}

void MainWindow::focusMainWindow() {
  client_->setFocus();
}

void MainWindow::showAbout(int32_t eventCount) {
  QDialog box(this);
  box.setWindowTitle("About");
  box.setObjectName("aboutBox");
  auto* layout = new QVBoxLayout(&box);
  auto* icon = new QLabel(&box);
  icon->setPixmap(QIcon(":/icons/sonvel.svg").pixmap(32, 32));
  layout->addWidget(icon);
  layout->addWidget(new QLabel("Sonvel Version 2.0", &box));
  layout->addWidget(new QLabel("Song Info:", &box));
  auto* info = new QLabel(QString::fromStdString(aboutSongInfo(eventCount)), &box);
  info->setObjectName("songInfo");
  layout->addWidget(info);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
  connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  layout->addWidget(buttons);
  box.exec();
}

// Beside the program (a build tree), else where an installation puts it (../share/sonvel).
QString MainWindow::helpPath() const {
  const QString folder = QCoreApplication::applicationDirPath();
  QString beside = folder + "/" + HELP_FILE;
  const QString installed = folder + "/../share/sonvel/" + HELP_FILE;
  if (!QFileInfo::exists(beside) && QFileInfo::exists(installed)) {
    return QFileInfo(installed).canonicalFilePath();
  }
  return beside;
}

// The guide opens in the desktop's handler for it; where there is none, in a window of ours.
void MainWindow::openHelp() {
  const QString path = helpPath();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    QMessageBox::warning(this, "Sonvel Help", "The user guide " + path + " could not be read.");
    return;
  }
  if (urlOpener_(QUrl::fromLocalFile(path))) return;
  if (helpWindow_ == nullptr) {
    helpWindow_ = new QDialog(this);
    helpWindow_->setObjectName("helpWindow");
    helpWindow_->setWindowTitle("Sonvel Help");
    auto* text = new QPlainTextEdit(helpWindow_);
    text->setReadOnly(true);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text->setPlainText(QString::fromUtf8(file.readAll()));
    auto* layout = new QVBoxLayout(helpWindow_);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, helpWindow_);
    connect(buttons, &QDialogButtonBox::rejected, helpWindow_, &QDialog::hide);
    layout->addWidget(buttons);
    helpWindow_->resize(720, 560);
  }
  helpWindow_->show();
  helpWindow_->raise();
}

// ---------------------------------------------------------------------------------------------
// 4. Input

namespace {

// The local MIDI file a drag carries (the first of its files), or an empty string.
QString droppedMidiFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls() || data->urls().isEmpty()) return {};
  const QUrl url = data->urls().first();
  if (!url.isLocalFile()) return {};
  const QString suffix = QFileInfo(url.toLocalFile()).suffix().toLower();
  const bool midi = suffix == "mid" || suffix == "midi" || suffix == "kar";
  return midi ? url.toLocalFile() : QString();
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!droppedMidiFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QString path = droppedMidiFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  openFile(path);
}

void MainWindow::openFile(const QString& path) {
  openChosenFile(app_, ui_, path.toStdString());
}

void MainWindow::command(CommandId id, int notification, int selectedIndex) {
  if (commandHandler_) commandHandler_(id, notification, selectedIndex);
  if (app_.transport.playing && !frameTimer_->isActive()) {
    // The play line moves at the display's frame rate at most.
    const qreal rate = screen() ? screen()->refreshRate() : 60.0;
    frameTimer_->start(static_cast<int>(1000.0 / (rate > 0 ? rate : 60.0)));
  }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Shortcut) {
    const auto found = shortcutCommands_.find(qobject_cast<QAction*>(watched));
    if (found != shortcutCommands_.end()) {
      useShortcut(found->second);
      return true;
    }
  }
  // Every wheel turn over the window scrolls the song, also over the scrollbar and pickers.
  if (event->type() == QEvent::Wheel) {
    wheelScroll(app_, ui_, static_cast<QWheelEvent*>(event)->angleDelta().y());
    return true;
  }
  if (watched == scrollbar_ && isMiddleButtonEvent(event)) {
    return true;  // a middle click would jump the thumb from a page area, which does nothing
  }
  if (watched != client_) return QMainWindow::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint at = mouse->position().toPoint();
      if (mouse->button() == Qt::LeftButton) beginDrag(app_, at.x(), at.y());
      if (mouse->button() == Qt::RightButton) rightButtonChanged(app_, true);
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) endDrag(app_, ui_);
      if (mouse->button() == Qt::RightButton) {
        rightButtonChanged(app_, false);
        refreshSongStatus(app_, ui_);  // the end of a velocity drag
      }
      return true;
    }
    case QEvent::MouseMove: {
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      mouseMoved(app_, ui_, at.x(), at.y());
      return true;
    }
    default:
      return QMainWindow::eventFilter(watched, event);
  }
}

void MainWindow::scrollbarAction(int action) {
  const int before = app_.view.scrollStep;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
      scrollbarScroll(app_, ui_, ScrollRequest::LineUp, before);
      break;
    case QAbstractSlider::SliderSingleStepAdd:
      scrollbarScroll(app_, ui_, ScrollRequest::LineDown, before);
      break;
    case QAbstractSlider::SliderMove:
      scrollbarScroll(app_, ui_, ScrollRequest::ThumbTrack, scrollbar_->sliderPosition());
      break;
    default:
      break;  // page areas, top and bottom change nothing
  }
  // The slider has already moved by Qt's own rule; put it where the view is.
  scrollbar_->setSliderPosition(app_.view.scrollStep);
}

// The range follows the song: every change of the song asks for a repaint, which comes here.
void MainWindow::syncScrollbar() {
  const int32_t maximum = scrollMaximum(app_.store, app_.timing);
  app_.view.scrollStep = std::min(app_.view.scrollStep, maximum);
  if (scrollbar_->maximum() == maximum && scrollbar_->value() == app_.view.scrollStep) return;
  const QSignalBlocker block(scrollbar_);
  scrollbar_->setMaximum(maximum);
  scrollbar_->setValue(app_.view.scrollStep);
}

// ---------------------------------------------------------------------------------------------
// 5. Painting

// During playback a repaint request (a scroll, an edit, a page turn, a new Play) redraws the
// whole view with the play line on top; otherwise only the line moves.
bool MainWindow::render() {
  // Drawn with or without an output: a song can be looked at and edited either way.
  const bool playing = app_.transport.playing != 0;
  const bool full = fullPaintPending_ || !playing;
  fullPaintPending_ = false;
  if (!playing) {
    paintView(canvas_, app_, false, 0, app_.view.playLineY);
  } else if (full) {
    paintViewWithPlayLine(canvas_, app_, playbackTime(), app_.view.playLineY);
  } else {
    paintView(canvas_, app_, true, playbackTime(), app_.view.playLineY);
  }
  return true;
}

int32_t MainWindow::playbackTime() const {
  return static_cast<int32_t>(songTimeNow(app_.engine, app_.transport));
}

// One display frame during playback: only the rows of the old and the new play line are
// redrawn, and nothing when the line stays in its row. When the line runs off the bottom of
// the view, the view turns the page to it.
void MainWindow::playbackFrame() {
  if (!app_.transport.playing) {
    frameTimer_->stop();
    repaintView();
    return;
  }
  const int32_t now = playbackTime();
  if (turnPageToPlayLine(app_.view, app_.timing, now, scrollMaximum(app_.store, app_.timing))) {
    repaintView();
    return;
  }
  const int32_t row = std::clamp(rowOfTime(app_.view, app_.timing, now), VIEW_TOP, VIEW_BOTTOM);
  const int32_t old = app_.view.playLineY;
  if (row == old) return;
  noteView_->update(QRect(0, old - VIEW_TOP, VIEW_WIDTH, 1));
  noteView_->update(QRect(0, row - VIEW_TOP, VIEW_WIDTH, 1));
}

// ---------------------------------------------------------------------------------------------
// 6. Shut-down

// Exit and the close box: a running recording is kept or discarded first, then a changed song
// asks whether to save it; Cancel there leaves the window open and everything as it was.
void MainWindow::closeEvent(QCloseEvent* event) {
  if (!shutDown_ && !mayCloseSong(app_, ui_)) {
    event->ignore();
    return;
  }
  shutDown();
  event->accept();
}

void MainWindow::shutDown() {
  if (shutDown_) return;
  shutDown_ = true;
  frameTimer_->stop();
  if (shutdownHandler_) shutdownHandler_();
  releaseBackdrops(canvas_);
}

}  // namespace sonvel
