#pragma once

#include <QDesktopServices>
#include <QMainWindow>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <map>

#include "app/CommandIds.h"
#include "app/Shortcuts.h"
#include "ui/ViewCanvas.h"

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QTimer;

namespace sonvel {

struct AppState;
class UserInterface;

// The note view and label strip, client rows 32-607: shows the canvas. Mouse input passes
// through it to the main window's client area, which owns all mouse handling.
class NoteView : public QWidget {
  Q_OBJECT
 public:
  // render draws the song into the canvas and says whether the view is shown at all.
  NoteView(QWidget* parent, std::function<bool()> render, const ViewCanvas& canvas);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<bool()> render_;
  const ViewCanvas& canvas_;
};

// The program's one fixed-size top-level window: the toolbar of icon buttons, the channel and
// instrument pickers, the menus, the note view and the measure scrollbar. Every button, menu
// item and picker notification goes to the command handler; mouse, wheel and scrollbar input
// goes to the mouse handling of the core. UI thread only.
class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // Sends a command id, a notification code (PICKER_SELECTION_CHANGED for a picker) and the
  // picker's selected index (-1 for none or for other controls).
  using CommandHandler = std::function<void(CommandId id, int notification, int selectedIndex)>;

  MainWindow(AppState& app, UserInterface& ui);
  ~MainWindow() override;

  void setCommandHandler(CommandHandler handler) { commandHandler_ = std::move(handler); }
  // Run at shut-down, before the backdrops go (the devices' part of shut-down).
  void setShutdownHandler(std::function<void()> handler) { shutdownHandler_ = std::move(handler); }

  // Draws the two backdrops; once, after the window is created.
  void buildBackdrops();

  // The window requests of the core (see UserInterface).
  void repaintView();
  void repaintWindow();
  void refreshChannelPicker();
  void refreshInstrumentPicker();
  void setMenuCheck(CommandId commandId, bool checked);
  void focusMainWindow();
  // The status line in the toolbar row (x 736 to 919); empty clears it.
  void showStatus(const QString& text);
  void showAbout(int32_t eventCount);
  void openHelp();

  // The path of the help document: next to the program's executable, or in an installation's
  // share/sonvel folder.
  QString helpPath() const;
  // How Help > Index hands the guide to the desktop; false when there is no handler. Tests
  // replace it.
  void setUrlOpener(std::function<bool(const QUrl&)> opener) { urlOpener_ = std::move(opener); }
  // Opens a song as File > Open does once the path is chosen (a dropped file, the command line).
  void openFile(const QString& path);

  // For tests and the painting: the parts of the window.
  QPushButton* button(CommandId id) const;
  QAction* menuAction(CommandId id) const;
  QComboBox* channelPicker() const { return channelPicker_; }
  QComboBox* instrumentPicker() const { return instrumentPicker_; }
  QScrollBar* measureScrollbar() const { return scrollbar_; }
  QLabel* statusLine() const { return statusLine_; }
  NoteView* noteView() const { return noteView_; }
  QWidget* clientArea() const { return client_; }
  const ViewCanvas& canvas() const { return canvas_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void buildToolbar();
  void buildMenus();
  void attachShortcuts();
  void useShortcut(const Shortcut& shortcut);
  void refreshRecentFiles();
  void addMenuItems(class QMenu* menu, const struct MenuItem* items, size_t count);
  void command(CommandId id, int notification = 0, int selectedIndex = -1);
  bool render();
  void syncScrollbar();
  void scrollbarAction(int action);
  void playbackFrame();
  int32_t playbackTime() const;
  void shutDown();

  AppState& app_;
  UserInterface& ui_;
  CommandHandler commandHandler_;
  std::function<void()> shutdownHandler_;
  ViewCanvas canvas_;
  QWidget* client_ = nullptr;
  NoteView* noteView_ = nullptr;
  QComboBox* channelPicker_ = nullptr;
  QComboBox* instrumentPicker_ = nullptr;
  QScrollBar* scrollbar_ = nullptr;
  QLabel* statusLine_ = nullptr;
  QTimer* frameTimer_ = nullptr;
  std::map<CommandId, QPushButton*> buttons_;
  std::map<CommandId, QAction*> actions_;
  std::map<QAction*, Shortcut> shortcutCommands_;
  class QMenu* recentMenu_ = nullptr;
  class QDialog* helpWindow_ = nullptr;
  std::function<bool(const QUrl&)> urlOpener_ = [](const QUrl& url) {
    return QDesktopServices::openUrl(url);
  };
  bool shutDown_ = false;
  bool fullPaintPending_ = true;  // the next paint redraws the whole view, also while playing
};

}  // namespace sonvel
