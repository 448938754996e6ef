#pragma once

// Checks a dialog built from its template tables against the same tables: each control is a
// widget of its kind with its id, name and text, at its place in the units of the dialog's font,
// and the dialog made them in the tables' order, which is their tab order.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "ui/DialogUnits.h"

namespace sonvel::test {

// The controls of tables and rows, in the order given.
inline void append(std::vector<DialogControl>& controls, std::span<const DialogControl> table) {
  controls.insert(controls.end(), table.begin(), table.end());
}
inline void append(std::vector<DialogControl>& controls, const ControlRow& row) {
  for (int i = 0; i < row.count; ++i) controls.push_back(row.at(i));
}

inline bool isKind(QWidget* widget, ControlKind kind) {
  switch (kind) {
    case ControlKind::Label:
      return qobject_cast<QLabel*>(widget) != nullptr;
    case ControlKind::Button:
    case ControlKind::DefaultButton: {
      auto* button = qobject_cast<QPushButton*>(widget);
      return button != nullptr && button->isDefault() == (kind == ControlKind::DefaultButton);
    }
    case ControlKind::LineEdit:
      return qobject_cast<QLineEdit*>(widget) != nullptr;
    case ControlKind::ComboBox:
      return qobject_cast<QComboBox*>(widget) != nullptr;
    case ControlKind::HorizontalBar:
    case ControlKind::VerticalBar: {
      auto* bar = qobject_cast<QScrollBar*>(widget);
      const Qt::Orientation orientation =
          kind == ControlKind::HorizontalBar ? Qt::Horizontal : Qt::Vertical;
      return bar != nullptr && bar->orientation() == orientation;
    }
  }
  return false;
}

inline QString textOf(QWidget* widget) {
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  return {};
}

// Controls with an id are found by it, static text by its place. Returns the widgets found, in
// the order of `expected`.
inline std::vector<QWidget*> expectControlsAsTabled(const QDialog& dialog,
                                                    const std::vector<DialogControl>& expected) {
  const DialogUnits units(dialog.font());
  std::vector<QWidget*> made;
  for (QObject* child : dialog.children()) {
    if (auto* widget = qobject_cast<QWidget*>(child)) made.push_back(widget);
  }
  std::vector<QWidget*> found;
  ptrdiff_t previous = -1;
  for (const DialogControl& control : expected) {
    const auto it = std::find_if(made.begin(), made.end(), [&](QWidget* widget) {
      const QVariant id = widget->property("controlId");
      return control.id == STATIC_TEXT ? !id.isValid() && widget->geometry() == units.rect(control)
                                       : id.isValid() && id.toInt() == control.id;
    });
    if (it == made.end()) {
      ADD_FAILURE() << "no control " << control.id << " at " << control.x << "," << control.y;
      continue;
    }
    QWidget* widget = *it;
    const std::string what = std::to_string(control.id) + " " + control.name + control.text;
    EXPECT_GT(it - made.begin(), previous) << what << " made out of the table's order";
    previous = it - made.begin();
    EXPECT_EQ(widget->geometry(), units.rect(control)) << what;
    EXPECT_TRUE(isKind(widget, control.kind)) << what;
    if (*control.name) {
      EXPECT_EQ(widget->objectName(), control.name) << what;
    }
    if (*control.text) {
      EXPECT_EQ(textOf(widget), control.text) << what;
    }
    found.push_back(widget);
  }
  return found;
}

}  // namespace sonvel::test
