#pragma once
// The remote-settings service: named integers fetched from the maker's side.
// A fetch runs without blocking; when it succeeds with a well-formed document
// the service keeps the new values and tells its subscribers, on the main
// thread. A failed fetch changes nothing and tells nobody.

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

class RemoteSettingsService {
 public:
  virtual ~RemoteSettingsService() = default;
  // `onUpdate` runs after every successful fetch.
  virtual void subscribe(std::function<void()> onUpdate) = 0;
  // Asks for a fresh fetch.
  virtual void fetch() = 0;
  // The value of the last successful fetch, or `defaultValue` when it had none.
  virtual std::int32_t getInt(const std::string& name, std::int32_t defaultValue) const = 0;
};

}  // namespace platform
