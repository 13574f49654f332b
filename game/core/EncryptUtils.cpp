/*
 * Encrypts preference text and decrypts it by the reverse steps, hashing Key anew on each call, so
 * both directions need the same Key.
 */
#include "game/core/EncryptUtils.h"

#include "engine/io/Crypto.h"

namespace Vantor::Core::Pref {

std::string EncryptUtils::Encrypt(const std::string& text) {
  namespace c = engine::crypto;
  return c::Base64Encode(c::TripleDesEcbEncrypt(c::Md5(Key), text));
}

std::string EncryptUtils::Decrypt(const std::string& cipher) {
  namespace c = engine::crypto;
  return c::TripleDesEcbDecrypt(c::Md5(Key), c::Base64Decode(cipher));
}

}  // namespace Vantor::Core::Pref
