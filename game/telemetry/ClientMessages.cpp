#include "game/telemetry/ClientMessages.h"

#include "game/telemetry/DeviceInfo.h"

namespace com::vantor::sdk::message {
CSInitSession::CSInitSession()
    : timeZone(Vantor::DeviceInfo::TimeZoneName()), packageName(Vantor::DeviceInfo::packageName) {}

}  // namespace com::vantor::sdk::message
