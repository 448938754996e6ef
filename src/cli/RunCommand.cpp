// sonvel-cli run SCRIPT: runs a script of commands through the window's command dispatch.
//
//   # comment                      blank lines and lines starting with # are skipped
//   open PATH / save PATH          File > Open / File > Save as with PATH chosen
//   channel N / program N          the channel (0-15) and instrument (0-127) pickers
//   select START END LEFT RIGHT    the selection rectangle, then a left-button release
//   command NAME|ID [ANSWER]       a command of the menus by its menu path, as
//                                  `sonvel-cli commands` lists them
//                                  (edit/paste-special/transpose), or by its number; ANSWER
//                                  goes to the first dialog it opens, "cancel" or no ANSWER
//                                  cancels it: a value dialog: a position of its range (or its
//                                  untouched starting value); the text dialog: the rest of the
//                                  line; a file dialog: the path; Volume Pattern: 32 positions
//                                  1-127; Drum Edit: the song pattern; Select Input: the device
//                                  number; a Yes/No question: "yes"
//   changes save|discard|cancel    the answer to every later "Save changes to NAME?" question
//                                  (New and Open of a changed song); discard until set
//   dump                           the state as one JSON object on one line
//
// Paths are relative to the script's folder. An unknown or malformed line stops the script
// (exit 2); a file that cannot be read or written does not, as it does not stop the program.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandIds.h"
#include "app/Commands.h"
#include "app/MenuTable.h"
#include "app/Mouse.h"
#include "cli/Commands.h"
#include "cli/JsonDump.h"
#include "cli/ModuleRenderer.h"
#include "cli/ScriptedUserInterface.h"

namespace sonvel::cli {
namespace {

constexpr const char* BLANKS = " \t";

// One line split into its first word and the rest, leading blanks removed from both.
struct ScriptLine {
  std::string word;
  std::string rest;
};

ScriptLine splitLine(const std::string& line) {
  const size_t start = line.find_first_not_of(BLANKS);
  if (start == std::string::npos) return {};
  const size_t wordEnd = std::min(line.find_first_of(BLANKS, start), line.size());
  const size_t restStart = std::min(line.find_first_not_of(BLANKS, wordEnd), line.size());
  return {line.substr(start, wordEnd - start), line.substr(restStart)};
}

// Exactly count integers separated by blanks, or nothing.
std::optional<std::vector<int64_t>> parseNumbers(const std::string& text, size_t count) {
  std::istringstream words(text);
  std::vector<int64_t> numbers;
  std::string word;
  while (words >> word) {
    size_t used = 0;
    try {
      numbers.push_back(std::stoll(word, &used));
    } catch (const std::exception&) {
      return std::nullopt;
    }
    if (used != word.size()) return std::nullopt;
  }
  if (numbers.size() != count) return std::nullopt;
  return numbers;
}

bool inInt32(int64_t value) {
  return value >= INT32_MIN && value <= INT32_MAX;
}

class ScriptRunner {
 public:
  explicit ScriptRunner(const std::filesystem::path& folder)
      : app_(std::make_unique<AppState>()), ui_(folder) {
    app_->engine.renderer = &renderer_;
  }

  // Runs one line; an empty result means it ran, otherwise it says what is wrong with it.
  std::string run(const std::string& line) {
    const ScriptLine parts = splitLine(line);
    if (parts.word.empty() || parts.word[0] == '#') return {};
    if (parts.word == "open") return fileCommand(CommandId::Open, parts.rest);
    if (parts.word == "save") return fileCommand(CommandId::SaveAs, parts.rest);
    if (parts.word == "channel") return picker(CommandId::ChannelPicker, parts.rest, 15);
    if (parts.word == "program") return picker(CommandId::InstrumentPicker, parts.rest, 127);
    if (parts.word == "select") return select(parts.rest);
    if (parts.word == "command") return command(parts.rest);
    if (parts.word == "changes") return changes(parts.rest);
    if (parts.word == "dump" && parts.rest.empty()) return dump();
    return "unknown line";
  }

 private:
  std::string dispatch(CommandId id, std::optional<std::string> answer, int notification = 0,
                       int32_t selectedIndex = -1) {
    ui_.setAnswer(std::move(answer));
    dispatchCommand(*app_, ui_, id, notification, selectedIndex);
    std::string error = ui_.answerError();
    ui_.setAnswer(std::nullopt);
    return error;
  }

  std::string fileCommand(CommandId id, const std::string& path) {
    if (path.empty()) return "a path is missing";
    if (!hasCommandRow(id)) return "this command is not available";
    return dispatch(id, path);
  }

  std::string picker(CommandId id, const std::string& text, int64_t last) {
    const auto numbers = parseNumbers(text, 1);
    if (!numbers || (*numbers)[0] < 0 || (*numbers)[0] > last) {
      return "expected one number from 0 to " + std::to_string(last);
    }
    return dispatch(id, std::nullopt, PICKER_SELECTION_CHANGED,
                    static_cast<int32_t>((*numbers)[0]));
  }

  std::string select(const std::string& text) {
    const auto numbers = parseNumbers(text, 4);
    if (!numbers || !inInt32((*numbers)[0]) || !inInt32((*numbers)[1]) || !inInt32((*numbers)[2]) ||
        !inInt32((*numbers)[3])) {
      return "expected START END LEFT RIGHT";
    }
    Selection& selection = app_->selection;
    selection.selectionStart = static_cast<int32_t>((*numbers)[0]);
    selection.selectionEnd = static_cast<int32_t>((*numbers)[1]);
    selection.selectionLeft = static_cast<int32_t>((*numbers)[2]);
    selection.selectionRight = static_cast<int32_t>((*numbers)[3]);
    endDrag(*app_, ui_);
    return {};
  }

  // A command by its menu path or its number; only commands that can run.
  static std::optional<CommandId> commandOf(const std::string& word) {
    std::optional<CommandId> id = findCommandByName(word);
    if (const auto number = parseNumbers(word, 1); number && inInt32((*number)[0])) {
      id = static_cast<CommandId>((*number)[0]);
    }
    if (!id || !hasCommandRow(*id)) return std::nullopt;
    return id;
  }

  std::string command(const std::string& text) {
    const ScriptLine parts = splitLine(text);
    const std::optional<CommandId> id = commandOf(parts.word);
    if (!id) return "not a command name or id of the menus";
    std::optional<std::string> answer;
    if (!parts.rest.empty()) answer = parts.rest;
    return dispatch(*id, std::move(answer));
  }

  std::string changes(const std::string& answer) {
    if (answer == "save") {
      ui_.setSaveChangesAnswer(SaveChangesAnswer::Save);
    } else if (answer == "discard") {
      ui_.setSaveChangesAnswer(SaveChangesAnswer::Discard);
    } else if (answer == "cancel") {
      ui_.setSaveChangesAnswer(SaveChangesAnswer::Cancel);
    } else {
      return "expected save, discard or cancel";
    }
    return {};
  }

  std::string dump() {
    writeSongJson(stdout, *app_, app_->shell.lastOpenRead, ui_.messages);
    std::fputc('\n', stdout);
    ui_.messages.clear();
    return {};
  }

  std::unique_ptr<AppState> app_;
  ScriptedUserInterface ui_;
  ModuleRenderer renderer_;  // loaded by the first Export Audio only
};

}  // namespace

int runCommand(const Arguments& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: sonvel-cli run SCRIPT\n");
    return 2;
  }
  const std::filesystem::path scriptPath(args[0]);
  std::ifstream script(scriptPath, std::ios::binary);
  if (!script) {
    std::fprintf(stderr, "sonvel-cli: %s: the script could not be read\n", args[0].c_str());
    return 1;
  }
  ScriptRunner runner(scriptPath.parent_path());
  std::string line;
  for (int number = 1; std::getline(script, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string error = runner.run(line);
    if (!error.empty()) {
      std::fflush(stdout);
      std::fprintf(stderr, "sonvel-cli: %s:%d: %s\n", args[0].c_str(), number, error.c_str());
      return 2;
    }
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace sonvel::cli
