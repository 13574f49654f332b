#pragma once
// What the telemetry messages say about the device and the application.
#include <string>

namespace Vantor {

struct DeviceInfo {
  // The application's package identifier (a build setting).
  static inline std::string packageName = "com.vantor.turnstrike";
  // The device's current time zone, as a standard (IANA) name; "UTC" when unknown.
  static std::string TimeZoneName();
};

}  // namespace Vantor
