// libFuzzer target: the remote-configuration body fetched at start (one JSON object of
// values) and the stored telemetry session record. Bad values must throw the readers' own
// errors and leave the record unchanged; nothing may crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "game/services/RemoteConfig.h"
#include "game/telemetry/JsonFields.h"
#include "game/telemetry/RemotePref.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string body(reinterpret_cast<const char*>(data), size);
  try {
    auto values = RemoteConfig::ValuesFromText(body);
    RemoteConfig c = RemoteConfig::FromRemoteValues(values);
    // What was accepted reads back the same.
    std::map<std::string, std::string> again;
    const engine::Json accepted = c.ToJson();
    for (auto& [k, v] : accepted.items()) again[k] = v.is_string() ? v.get<std::string>() : v.dump();
    if (RemoteConfig::FromRemoteValues(again).ToJson() != accepted) std::abort();
  } catch (const std::invalid_argument&) {
  } catch (const std::runtime_error&) {
  } catch (const engine::Json::exception&) {
  }
  try {
    auto j = engine::Json::parse(body);
    Vantor::RemotePref pref;
    pref.FromJson(j);
    (void)pref.ToJson().dump();
  } catch (const engine::Json::exception&) {
  } catch (const com::vantor::sdk::message::MessageFormatError&) {
  } catch (const std::runtime_error&) {
  }
  return 0;
}
