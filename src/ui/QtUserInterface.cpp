/*
 * Answers the core's requests to the user with Qt message boxes and a file dialog, and passes
 * window requests on to MainWindow. Every box and dialog takes dialogParent() as its parent and
 * runs modally through exec, so each call returns only once the user has answered it. Until attach
 * supplies a window, dialogs have a null parent and every forwarded window request does nothing.
 */
#include "ui/QtUserInterface.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "ui/MainWindow.h"

namespace sonvel {

QtUserInterface::QtUserInterface(MainWindow* window) : window_(window) {}

// Replaces the window pointer, and all later dialogs and forwarded requests use the new window.
void QtUserInterface::attach(MainWindow* window) {
  window_ = window;
}

QWidget* QtUserInterface::dialogParent() const {
  return window_;
}

void QtUserInterface::showMessage(const UserMessage& message) {
  QMessageBox box(dialogParent());
  // An icon value outside these three cases leaves the box with Qt's default of no icon.
  switch (message.icon) {
    case MessageIcon::Error:
      box.setIcon(QMessageBox::Critical);
      break;
    case MessageIcon::Warning:
      box.setIcon(QMessageBox::Warning);
      break;
    case MessageIcon::Information:
      box.setIcon(QMessageBox::Information);
      break;
  }
  box.setWindowTitle(QString::fromStdString(message.caption));
  box.setText(QString::fromStdString(message.text));
  // With OK as the only button, the exec result carries no answer and is ignored.
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}

bool QtUserInterface::askYesNo(const std::string& text, const std::string& caption) {
  QMessageBox box(dialogParent());
  box.setIcon(QMessageBox::Question);
  box.setWindowTitle(QString::fromStdString(caption));
  box.setText(QString::fromStdString(text));
  // Neither button has a rejecting role, so the box finds no escape button: Escape and the
  // close box do nothing and only a click (or a mnemonic) answers.
  QPushButton* yes = box.addButton("&Yes", QMessageBox::YesRole);
  box.addButton("&No", QMessageBox::ActionRole);
  box.setDefaultButton(yes);
  box.exec();
  // Yes counts only when it was the button pressed, including Enter on the default. A click on No
  // gives false.
  return box.clickedButton() == yes;
}

SaveChangesAnswer QtUserInterface::askSaveChanges(const std::string& songName) {
  QMessageBox box(dialogParent());
  box.setIcon(QMessageBox::Warning);
  box.setWindowTitle("Sonvel");
  box.setText(QString("Save changes to %1?").arg(QString::fromStdString(songName)));
  // Escape and the close box both map to Cancel through setEscapeButton, so they land in the
  // default case below.
  box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Save:
      return SaveChangesAnswer::Save;
    case QMessageBox::Discard:
      return SaveChangesAnswer::Discard;
    default:
      return SaveChangesAnswer::Cancel;  // Cancel, Escape or the close box
  }
}

std::optional<std::string> QtUserInterface::choosePath(const FileDialogRequest& request) {
  QFileDialog dialog(dialogParent(), QString::fromStdString(request.title));
  // Qt's own dialog: the same on every desktop, and drivable by a test's typed keys.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  QStringList filters;
  // For example, the label " MIDI files " with the pattern "*.mid;*.midi" becomes "MIDI files
  // (*.mid *.midi)".
  for (const auto& [label, pattern] : request.filters) {
    // A pattern list "*.a;*.b" becomes Qt's "*.a *.b".
    const QString patterns = QString::fromStdString(pattern).replace(';', ' ');
    filters << QString("%1 (%2)").arg(QString::fromStdString(label).trimmed(), patterns);
  }
  dialog.setNameFilters(filters);
  std::string suffix = request.defaultExtension;
  // Only one leading dot is removed, so ".mid" becomes "mid". The suffix is added to a typed name
  // that has none of its own.
  if (!suffix.empty() && suffix.front() == '.') suffix.erase(0, 1);
  dialog.setDefaultSuffix(QString::fromStdString(suffix));
  // An empty lastPath leaves the dialog on its own starting folder.
  if (!request.lastPath.empty()) dialog.selectFile(QString::fromStdString(request.lastPath));
  // Rejecting the dialog or accepting it with no selection both give nothing. Otherwise the result
  // is the first selected file, which is the only one in these file modes.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first().toStdString();
}

// This forwarder and those below do nothing while no window is attached.
void QtUserInterface::showAbout(int32_t eventCount) {
  if (window_) window_->showAbout(eventCount);
}

void QtUserInterface::openHelp() {
  if (window_) window_->openHelp();
}

void QtUserInterface::closeMainWindow() {
  if (window_) window_->close();
}

void QtUserInterface::repaintView() {
  if (window_) window_->repaintView();
}

void QtUserInterface::repaintWindow() {
  if (window_) window_->repaintWindow();
}

void QtUserInterface::refreshChannelPicker() {
  if (window_) window_->refreshChannelPicker();
}

void QtUserInterface::refreshInstrumentPicker() {
  if (window_) window_->refreshInstrumentPicker();
}

void QtUserInterface::setMenuCheck(CommandId commandId, bool checked) {
  if (window_) window_->setMenuCheck(commandId, checked);
}

void QtUserInterface::showStatus(const std::string& text) {
  if (window_) window_->showStatus(QString::fromStdString(text));
}

void QtUserInterface::focusMainWindow() {
  if (window_) window_->focusMainWindow();
}

void QtUserInterface::showTitle(const std::string& title) {
  // The title is shown exactly as given, with nothing added.
  if (window_) window_->setWindowTitle(QString::fromStdString(title));
}

}  // namespace sonvel
