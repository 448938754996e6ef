// The program: start-up in order, the message loop, and shut-down when the window closes.

#include <QApplication>
#include <QTimer>

#include "app/AppState.h"
#include "app/Commands.h"
#include "app/DeviceCommands.h"
#include "app/RecentFiles.h"
#include "app/Recovery.h"
#include "app/Settings.h"
#include "app/SongDocument.h"
#include "midiio/OwnMessages.h"
#include "platform/PlatformDevices.h"
#include "platform/SystemMessages.h"
#include "render/SongRenderer.h"
#include "ui/CommandLine.h"
#include "ui/KeyFilter.h"
#include "ui/MainWindow.h"
#include "ui/QtSettings.h"
#include "ui/QtUiThreadPost.h"
#include "ui/QtUserInterface.h"

namespace {

// Wires the devices into the engine: the output through the log of what it sent (so that the
// echo never sends our own output back out), and a lost JACK server reported on the UI thread.
void wireDevices(sonvel::PlatformDevices& devices, sonvel::LoggingOutput& output,
                 sonvel::AppState& app, sonvel::UserInterface& ui, sonvel::UiThreadPost& uiPost) {
  devices.ports.setServerLostHandler(
      [&app, &ui, &uiPost] { uiPost.post([&app, &ui] { sonvel::checkLostDevices(app, ui); }); });
  devices.ports.open();
  app.engine.output = &output;
  app.engine.input = &devices.input;
  app.engine.clock = &devices.clock;
  app.engine.ticker = &devices.ticker;
  app.engine.uiPost = &uiPost;
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> code = sonvel::answerInfoOptions(argc, argv, SONVEL_VERSION)) {
    return *code;
  }
  sonvel::quietSystemMessages();
  QApplication application(argc, argv);
  application.setApplicationName("Sonvel");

  // The song with its 16 track names exists before the window and outlives the loop; so do
  // the settings and the devices, which shut-down closes before the window goes.
  sonvel::AppState app;
  sonvel::QtSettings settings;
  app.shell.settings = &settings;
  sonvel::loadRecentFiles(app.shell);
  sonvel::PlatformDevices devices;
  devices.output.setSynthBuffers(sonvel::synthBuffersOf(settings));
  sonvel::LoggingOutput output(devices.output, app.engine.sentLog, devices.clock);
  sonvel::QtUiThreadPost uiPost;
  sonvel::QtUserInterface ui;
  sonvel::OfflineRenderer renderer;
  app.engine.renderer = &renderer;

  // Window creation: controls, scrollbar and pickers, then the devices.
  sonvel::MainWindow window(app, ui);
  ui.attach(&window);
  window.setCommandHandler([&app, &ui](sonvel::CommandId id, int notification, int selectedIndex) {
    sonvel::dispatchCommand(app, ui, id, notification, selectedIndex);
  });
  window.setShutdownHandler([&app] { sonvel::shutDownMidiDevices(app); });
  wireDevices(devices, output, app, ui, uiPost);
  sonvel::startUpMidiDevices(app, ui);

  // Recovery copies: after the device messages, a copy left by a program that is gone is
  // offered; from then on a changed song is copied at every interval and a saved or discarded
  // one loses its copy.
  sonvel::RecoveryCopies recovery(sonvel::recoveryFolder());
  recovery.start();
  sonvel::offerRecovery(app, ui, recovery);
  app.document.onSongSettled = [&recovery] { recovery.remove(); };
  QTimer autosave;
  QObject::connect(&autosave, &QTimer::timeout, [&app, &recovery] { recovery.tick(app); });
  autosave.start(sonvel::autosaveInterval());

  // The keyboard: its note table and the application-wide key filter.
  sonvel::installKeyHandling(app, ui, window);

  window.buildBackdrops();
  // A song named on the command line opens last, as File > Open would open it.
  if (const std::optional<std::string> file = sonvel::fileArgument(application.arguments())) {
    window.openFile(QString::fromStdString(*file));
  }
  window.show();
  const int code = application.exec();
  autosave.stop();
  app.document.onSongSettled = nullptr;
  recovery.close();  // the window closed with the song saved or its changes discarded
  ui.attach(nullptr);
  return code;
}
