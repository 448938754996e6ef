#pragma once

#include <QDialog>
#include <optional>
#include <string>

class QLineEdit;

namespace sonvel {

// The text dialog of the track-name and lyric commands: one edit box, OK and Cancel.
// Texts are bytes shown one to one as the characters U+0000 to U+00FF.
class TextDialog : public QDialog {
  Q_OBJECT

 public:
  TextDialog(const std::string& title, const std::string& current, QWidget* owner);

  // The edit box's text as it would be stored: at most 31 characters, one byte each.
  std::string storedText() const;
  QLineEdit* editBox() const { return edit_; }

 private:
  QLineEdit* edit_;
};

// Runs the text dialog modally over owner: the text confirmed with OK, or nothing on Cancel.
std::optional<std::string> runTextDialog(QWidget* owner, const std::string& title,
                                         const std::string& current);

}  // namespace sonvel
