#pragma once

#include <QSettings>
#include <QString>

#include "app/Settings.h"
#include "platform/BuiltInSynth.h"

namespace sonvel {

// The remembered choices in an INI file, by default $XDG_CONFIG_HOME/sonvel/sonvel.conf
// (~/.config when the variable is unset). Every write reaches the file at once, so a crash
// loses nothing chosen before it. UI thread only.
class QtSettings : public SettingsStore {
 public:
  QtSettings() : QtSettings(defaultPath()) {}
  explicit QtSettings(const QString& path);

  static QString defaultPath();
  QString path() const { return settings_.fileName(); }

  std::optional<std::string> text(const std::string& name) const override;
  void setText(const std::string& name, const std::string& value) override;
  std::vector<std::string> list(const std::string& name) const override;
  void setList(const std::string& name, const std::vector<std::string>& values) override;

 private:
  QSettings settings_;
};

// The built-in synthesizer's buffering as the settings give it, kept within what the audio
// server accepts (16 to 8192 frames, 2 to 64 periods); the defaults where they say nothing.
SynthBuffers synthBuffersOf(const SettingsStore& settings);

}  // namespace sonvel
