#pragma once

#include <optional>

class QEvent;
class QWidget;
class QObject;

namespace sonvel {

// What a key or a wheel turn asks of a dialog's scroll bar. Up and Left, and the wheel turned
// away from the user, stand for the bar's up or left arrow; Down, Right and the wheel turned
// toward the user for its other arrow; Home and End for the two ends.
enum class BarKey { LineBack, LineForward, Minimum, Maximum };

// The request of a key press or wheel event, or nothing for any other event or key.
std::optional<BarKey> barKeyOf(const QEvent& event);

// Sends the key presses and wheel turns of the dialog and of every widget in it to filter
// first, so that they reach the bars whichever widget has the focus.
void routeKeysThrough(QWidget& dialog, QObject* filter);

}  // namespace sonvel
