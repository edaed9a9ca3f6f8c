#pragma once
// The custom-event analytics service: an event is a name and its parameters,
// in order, all texts. Recording never waits and never fails the caller; what
// the service does with the event (a journal on the device, a delivery to a
// collector) is its own business.

#include <string>
#include <utility>
#include <vector>

namespace platform {

using EventParameters = std::vector<std::pair<std::string, std::string>>;

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void recordEvent(const std::string& name, const EventParameters& parameters) = 0;
};

}  // namespace platform
