#pragma once

#include <QString>

#include "app/UserInterface.h"

class QWidget;

namespace sonvel {

// Runs work on a thread of its own while a modal progress dialog shows how far it is. Cancel
// (or Escape) makes the work's progress callback return false; the call returns once the work
// has stopped, with what it returned.
RenderOutcome runWithProgressDialog(QWidget* parent, const QString& title, const QString& label,
                                    const ProgressWork& work);

}  // namespace sonvel
