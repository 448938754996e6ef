/*
 * Keeps named text values and string lists in an INI file through QSettings, and each setter calls
 * sync so the change reaches the file before it returns. Keys are the setting names unchanged.
 */
#include "ui/QtSettings.h"

#include <QStandardPaths>
#include <QStringList>
#include <algorithm>

namespace sonvel {
namespace {

QString key(const std::string& name) {
  return QString::fromStdString(name);
}

}  // namespace

QtSettings::QtSettings(const QString& path) : settings_(path, QSettings::IniFormat) {}

QString QtSettings::defaultPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         "/sonvel/sonvel.conf";
}

std::optional<std::string> QtSettings::text(const std::string& name) const {
  const QVariant value = settings_.value(key(name));
  // A key missing from the file gives an invalid QVariant and so returns nothing, which lets
  // callers tell an unset setting from one stored as empty text.
  if (!value.isValid()) return std::nullopt;
  return value.toString().toStdString();
}

void QtSettings::setText(const std::string& name, const std::string& value) {
  settings_.setValue(key(name), QString::fromStdString(value));
  settings_.sync();
}

std::vector<std::string> QtSettings::list(const std::string& name) const {
  std::vector<std::string> values;
  // A missing key converts to an empty list, so the result is then empty.
  for (const QString& value : settings_.value(key(name)).toStringList()) {
    values.push_back(value.toStdString());
  }
  return values;
}

void QtSettings::setList(const std::string& name, const std::vector<std::string>& values) {
  QStringList list;
  for (const std::string& value : values) list << QString::fromStdString(value);
  settings_.setValue(key(name), list);
  settings_.sync();
}

SynthBuffers synthBuffersOf(const SettingsStore& settings) {
  const SynthBuffers defaults;
  // Each number is clamped after readNumber: a stored period size of 4 becomes 16, one of 10000
  // becomes 8192, and a period count of 1 becomes 2.
  return {
      std::clamp(readNumber(&settings, setting::SYNTH_PERIOD_SIZE, defaults.periodSize), 16, 8192),
      std::clamp(readNumber(&settings, setting::SYNTH_PERIOD_COUNT, defaults.periodCount), 2, 64)};
}

}  // namespace sonvel
