/*
 * Typed helpers over an optional SettingsStore: reads go through readText, which yields nothing
 * without a store, and writes go through writeText, which then does nothing.
 */
#include "app/Settings.h"

#include <charconv>

namespace sonvel {

std::optional<std::string> readText(const SettingsStore* store, const char* key) {
  return store ? store->text(key) : std::nullopt;
}

void writeText(SettingsStore* store, const char* key, const std::string& value) {
  if (store) store->setText(key, value);
}

bool readFlag(const SettingsStore* store, const char* key, bool fallback) {
  const std::optional<std::string> value = readText(store, key);
  // Only exact "true" or "false" count; "True", "1" or a missing key give the fallback.
  if (value == "true") return true;
  if (value == "false") return false;
  return fallback;
}

void writeFlag(SettingsStore* store, const char* key, bool value) {
  writeText(store, key, value ? "true" : "false");
}

int readNumber(const SettingsStore* store, const char* key, int fallback) {
  const std::optional<std::string> value = readText(store, key);
  if (!value) return fallback;
  int number = 0;
  const char* end = value->data() + value->size();
  const auto [at, error] = std::from_chars(value->data(), end, number);
  // The whole text must parse and fit an int: "42" gives 42, while "42x", " 42", "" or
  // "99999999999" give the fallback.
  return error == std::errc() && at == end ? number : fallback;
}

void writeNumber(SettingsStore* store, const char* key, int value) {
  writeText(store, key, std::to_string(value));
}

}  // namespace sonvel
