#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sonvel {

// The program's remembered choices, kept across runs. The window keeps them in an INI file in
// the user's config folder; sonvel-cli keeps none; tests use a store in memory. Every setting of
// the program goes through here: add its key below and read it with a default. UI thread only.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // The stored text, or nothing when the key was never written.
  virtual std::optional<std::string> text(const std::string& key) const = 0;
  virtual void setText(const std::string& key, const std::string& value) = 0;
  // A list of texts (empty when never written), e.g. recently opened files, newest first.
  virtual std::vector<std::string> list(const std::string& key) const = 0;
  virtual void setList(const std::string& key, const std::vector<std::string>& values) = 0;
};

// The keys, as "group/name".
namespace setting {
inline constexpr const char* OUTPUT = "midi/output";            // output name, as listed
inline constexpr const char* INPUT = "midi/input";              // input name, or "pc keyboard"
inline constexpr const char* METRONOME = "midi/metronome";      // "true" or "false"
inline constexpr const char* ECHO_MIDI_IN = "midi/echoMidiIn";  // "true" or "false"
inline constexpr const char* SOUND_FONT = "synth/soundFont";    // path of a .sf2 or .sf3 file
// The built-in synthesizer's audio buffering: frames per period and periods queued at the audio
// server; a busy machine that hears dropouts raises them (latency grows with their product).
inline constexpr const char* SYNTH_PERIOD_SIZE = "synth/periodSize";
inline constexpr const char* SYNTH_PERIOD_COUNT = "synth/periodCount";
inline constexpr const char* RECENT_FILES = "files/recent";  // File > Open Recent, newest first
// Whether the "no MIDI input devices" warning was shown once to this user.
inline constexpr const char* NO_INPUT_WARNING_SHOWN = "messages/noInputDeviceShown";
}  // namespace setting

// Typed reads and writes on a store that may be absent (nullptr: nothing is remembered). A value
// that does not parse reads as the fallback.
std::optional<std::string> readText(const SettingsStore* store, const char* key);
void writeText(SettingsStore* store, const char* key, const std::string& value);
bool readFlag(const SettingsStore* store, const char* key, bool fallback);
void writeFlag(SettingsStore* store, const char* key, bool value);
int readNumber(const SettingsStore* store, const char* key, int fallback);
void writeNumber(SettingsStore* store, const char* key, int value);

}  // namespace sonvel
