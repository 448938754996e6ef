/*
 * Keeps the shell's recent-file list newest first, capped at MAX_RECENT_FILES and mirrored into
 * the settings when a store exists, and feeds outside paths to the Open command through
 * chosenOpenPath.
 */
#include "app/RecentFiles.h"

#include <algorithm>

#include "app/Commands.h"
#include "app/Settings.h"

namespace sonvel {

void rememberRecentFile(ShellState& shell, const std::string& path) {
  std::vector<std::string>& files = shell.recentFiles;
  // Erasing earlier copies first keeps each path listed once: [b, a, c] plus a gives [a, b, c].
  files.erase(std::remove(files.begin(), files.end(), path), files.end());
  files.insert(files.begin(), path);
  if (files.size() > MAX_RECENT_FILES) files.resize(MAX_RECENT_FILES);
  if (shell.settings) shell.settings->setList(setting::RECENT_FILES, files);
}

void loadRecentFiles(ShellState& shell) {
  if (!shell.settings) return;
  shell.recentFiles = shell.settings->list(setting::RECENT_FILES);
  if (shell.recentFiles.size() > MAX_RECENT_FILES) shell.recentFiles.resize(MAX_RECENT_FILES);
}

void openChosenFile(AppState& app, UserInterface& ui, const std::string& path) {
  app.shell.chosenOpenPath = path;
  dispatchCommand(app, ui, CommandId::Open, 0);
  // Open may have stopped before taking it (unsaved changes kept): never let it linger.
  app.shell.chosenOpenPath.reset();
}

}  // namespace sonvel
