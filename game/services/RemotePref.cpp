/*
 * Saves and restores four RemotePref members as one JSON object; a key changed in ToJson must
 * change in FromJson too, or the saved value is not found again.
 */
#include "game/services/RemotePref.h"

namespace Vantor {

namespace fields = com::vantor::sdk::message::fields;

engine::Json RemotePref::ToJson() const {
  engine::Json j = engine::Json::object();
  j["AccessToken"] = fields::Put(AccessToken);
  j["LaunchCount"] = LaunchCount;
  j["UserInfo"] = fields::PutObject(UserInfo);
  j["RemoteConfigId"] = RemoteConfigId;
  return j;
}

void RemotePref::FromJson(const engine::Json& j) {
  fields::RequireObject(j, "RemotePref");
  fields::Read(j, "AccessToken", AccessToken);
  fields::Read(j, "LaunchCount", LaunchCount);
  fields::ReadObject(j, "UserInfo", UserInfo);
  fields::Read(j, "RemoteConfigId", RemoteConfigId);
}

}  // namespace Vantor
