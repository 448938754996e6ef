#pragma once

#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <cstdlib>

namespace sonvel::test {

// Runs the shell script tests/ui/SCRIPT with ARGUMENTS on an X display of its own (xvfb-run), its
// output to the file LOG; returns the shell's status. The display number is searched from a
// random start: two xvfb-run -a from the same start at once can take the same number, and one
// script then finds no display. The server never resets: by default it resets whenever its last
// client leaves, and a program started again at that moment (a restart, a kill and a new start)
// cannot connect and aborts.
inline int runWindowScript(const QString& script, const QStringList& arguments,
                           const QString& log) {
  QString command =
      QString("xvfb-run -a -n %1 -s '-screen 0 1280x800x24 -noreset' bash '%2/tests/ui/%3'")
          .arg(QRandomGenerator::global()->bounded(100, 900))
          .arg(SONVEL_SOURCE_DIR, script);
  for (const QString& argument : arguments) command += " '" + argument + "'";
  command += " > '" + log + "' 2>&1";
  return std::system(command.toLocal8Bit().constData());
}

}  // namespace sonvel::test
