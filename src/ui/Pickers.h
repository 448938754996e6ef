#pragma once

#include <QComboBox>

namespace sonvel {

// A picker's list opens below its box and shows at most its visible-item count, scrolling the
// rest; some styles would otherwise open a screen-high list over the box and ignore the count.
inline void dropListBelowBox(QComboBox* picker) {
  picker->setStyleSheet("QComboBox { combobox-popup: 0; }");
}

}  // namespace sonvel
