#pragma once

#include <QStringList>
#include <optional>
#include <string>

namespace sonvel {

// The window program's own options, read before Qt opens a display so that they work without
// one: --help and --version print to standard output. The exit code when the program ends here.
std::optional<int> answerInfoOptions(int argc, char** argv, const char* version);

// The song named on the command line once Qt has taken its own options ("sonvel FILE"), or
// none. arguments[0] is the program.
std::optional<std::string> fileArgument(const QStringList& arguments);

}  // namespace sonvel
