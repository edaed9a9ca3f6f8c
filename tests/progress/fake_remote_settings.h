#pragma once
// A remote-settings service whose values and updates the test sets by hand.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/remote_settings.h"

namespace testing_support {

class FakeRemoteSettings : public platform::RemoteSettingsService {
 public:
  void subscribe(std::function<void()> onUpdate) override { subscribers.push_back(std::move(onUpdate)); }
  void fetch() override { ++fetches; }
  std::int32_t getInt(const std::string& name, std::int32_t defaultValue) const override {
    auto it = values.find(name);
    return it == values.end() ? defaultValue : it->second;
  }
  // An update arrives with these values.
  void update(std::map<std::string, std::int32_t> newValues) {
    values = std::move(newValues);
    for (const auto& onUpdate : subscribers) onUpdate();
  }

  std::map<std::string, std::int32_t> values;
  std::vector<std::function<void()>> subscribers;
  int fetches = 0;
};

}  // namespace testing_support
