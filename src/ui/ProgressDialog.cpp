#include "ui/ProgressDialog.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <thread>

#include "ui/QtUserInterface.h"

namespace sonvel {
namespace {

constexpr int STEPS = 1000;     // the bar's range
constexpr int REFRESH_MS = 50;  // how often the bar follows the work

}  // namespace

RenderOutcome runWithProgressDialog(QWidget* parent, const QString& title, const QString& label,
                                    const ProgressWork& work) {
  QProgressDialog dialog(label, "Cancel", 0, STEPS, parent);
  dialog.setWindowTitle(title);
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  // Shown at once: while the work runs, the dialog is the only way in to the program.
  dialog.setMinimumDuration(0);
  dialog.setValue(0);

  std::atomic<int> step{0};
  std::atomic<bool> cancelled{false};
  std::atomic<bool> finished{false};
  QObject::connect(&dialog, &QProgressDialog::canceled, [&cancelled] { cancelled = true; });

  RenderOutcome outcome;
  std::thread worker([&] {
    outcome = work([&](double fraction) {
      step = static_cast<int>(fraction * STEPS);
      return !cancelled;
    });
    finished = true;
  });

  // The dialog's own event loop runs here until the work has ended.
  QEventLoop loop;
  QTimer refresh;
  QObject::connect(&refresh, &QTimer::timeout, [&] {
    if (finished) {
      loop.quit();
      return;
    }
    if (!dialog.wasCanceled()) dialog.setValue(step);
  });
  refresh.start(REFRESH_MS);
  loop.exec();
  worker.join();
  return outcome;
}

RenderOutcome QtUserInterface::runWithProgress(const std::string& title, const ProgressWork& work) {
  return runWithProgressDialog(dialogParent(), QString::fromStdString(title),
                               QString::fromStdString(title) + "...", work);
}

}  // namespace sonvel
