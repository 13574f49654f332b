#pragma once
// The persisted state of the telemetry session, kept in the encrypted preference store under
// the record name "remote_pref": the server's access token and user record, the launch count
// and the remote-configuration id sent when a session opens.
#include <optional>
#include <string>

#include "engine/io/Json.h"
#include "game/core/BasePref.h"
#include "game/telemetry/UserInfo.h"

namespace Vantor {

class RemotePref : public Core::Pref::BasePref<RemotePref> {
 public:
  static constexpr const char* PrefName = "remote_pref";

  std::optional<std::string> AccessToken;
  int32_t LaunchCount = 0;
  std::optional<com::vantor::sdk::message::UserInfo> UserInfo;
  int32_t RemoteConfigId = 0;

  template <class Self, class V>
  static void Fields(Self& p, V& v) {
    v("AccessToken", p.AccessToken);
    v("LaunchCount", p.LaunchCount);
    v("UserInfo", p.UserInfo);
    v("RemoteConfigId", p.RemoteConfigId);
  }
  engine::Json ToJson() const { return com::vantor::sdk::message::fields::Write(*this); }
  void FromJson(const engine::Json& j) { com::vantor::sdk::message::fields::Read(j, *this); }
};

}  // namespace Vantor
