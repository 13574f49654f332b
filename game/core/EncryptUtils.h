#pragma once
// Symmetric cipher over text for the encrypted preference records: MD5 of the pass phrase
// as a two-key Triple-DES key, ECB with PKCS#7, Base64 text out.
#include <string>

namespace Vantor::Core::Pref {

class EncryptUtils {
 public:
  // Pass phrase; the deployment setting "encryptKey" replaces this default at start.
  static inline std::string Key = "T7rnStr1keV4ntorK3y9";

  static std::string Encrypt(const std::string& text);
  // Throws engine::crypto::CryptoError on text that is not Base64 or does not decrypt.
  static std::string Decrypt(const std::string& cipher);
  static bool IsNullOrEmpty(const std::string* str) { return !str || str->empty(); }
  static bool IsNullOrEmpty(const std::string& str) { return str.empty(); }
};

}  // namespace Vantor::Core::Pref
