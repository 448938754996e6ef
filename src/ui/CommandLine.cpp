/*
 * Reads the information options from raw argv before Qt starts, and picks the song file from Qt's
 * argument list once Qt has removed its own options.
 */
#include "ui/CommandLine.h"

#include <cstdio>
#include <cstring>

namespace sonvel {

std::optional<int> answerInfoOptions(int argc, char** argv, const char* version) {
  // The first of --help, -h or --version in argv order decides the outcome; any other argument is
  // ignored here.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf(
          "usage: sonvel [FILE]\n"
          "Sonvel, a MIDI song editor and recorder. Opens FILE (a .mid, .midi or .kar file)\n"
          "at start when one is given.\n"
          "  --help     show this text and exit\n"
          "  --version  show the version and exit\n"
          "Set SONVEL_DEBUG=1 to see the sound and MIDI systems' own messages.\n");
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("sonvel %s\n", version);
      return 0;
    }
  }
  // An empty result tells the caller that no information option was given.
  return std::nullopt;
}

std::optional<std::string> fileArgument(const QStringList& arguments) {
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    // The first argument that does not begin with '-' is the file: "sonvel -x song.mid" gives
    // "song.mid", and a second file name is ignored.
    if (!arguments[i].startsWith('-')) return arguments[i].toStdString();
  }
  return std::nullopt;
}

}  // namespace sonvel
