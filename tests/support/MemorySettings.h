#pragma once

#include <map>

#include "app/Settings.h"

namespace sonvel::test {

// Settings kept in memory: one object lives as long as a "user" does across runs of a test.
class MemorySettings : public SettingsStore {
 public:
  std::map<std::string, std::string> texts;
  std::map<std::string, std::vector<std::string>> lists;

  std::optional<std::string> text(const std::string& key) const override {
    const auto found = texts.find(key);
    return found == texts.end() ? std::nullopt : std::optional(found->second);
  }
  void setText(const std::string& key, const std::string& value) override { texts[key] = value; }
  std::vector<std::string> list(const std::string& key) const override {
    const auto found = lists.find(key);
    return found == lists.end() ? std::vector<std::string>{} : found->second;
  }
  void setList(const std::string& key, const std::vector<std::string>& values) override {
    lists[key] = values;
  }
};

}  // namespace sonvel::test
