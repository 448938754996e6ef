// The program: start-up in order, the message loop, and shut-down when the window closes.

#include <QApplication>

#include "app/AppState.h"
#include "app/Commands.h"
#include "app/TransportCommands.h"
#include "drums/DrumBank.h"
#include "midiio/TickThread.h"
#include "ui/KeyFilter.h"
#include "ui/MainWindow.h"
#include "ui/QtUiThreadPost.h"
#include "ui/QtUserInterface.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  application.setApplicationName("Sonvel");

  // The song with its 16 track names exists before the window and outlives the loop.
  sonvel::AppState app;
  sonvel::QtUserInterface ui;
  sonvel::SteadyClock clock;
  sonvel::ThreadTickDriver ticker;
  sonvel::QtUiThreadPost uiPost;
  app.engine.clock = &clock;
  app.engine.ticker = &ticker;
  app.engine.uiPost = &uiPost;

  // Window creation: controls, scrollbar, pickers, then the drum bank and the devices.
  sonvel::MainWindow window(app, ui);
  ui.attach(&window);
  window.setCommandHandler([&app, &ui](int id, int notification, int selectedIndex) {
    sonvel::dispatchCommand(app, ui, id, notification, selectedIndex);
  });
  window.setShutdownHandler([&app] { sonvel::shutDownMidiDevices(app); });
  sonvel::initDrumBank(app.drumBank, app.timing);
  app.transport.playing = 0;
  sonvel::startUpMidiDevices(app, ui);
  sonvel::installKeyHandling(app, ui, window);

  window.buildBackdrops();
  window.show();
  return application.exec();
}
