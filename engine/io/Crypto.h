#pragma once
// Digest, cipher and text encoding primitives (OpenSSL underneath).
#include <stdexcept>
#include <string>

namespace engine::crypto {

class CryptoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// 16-byte MD5 digest of the bytes.
std::string Md5(const std::string& bytes);
// Two-key Triple-DES (16-byte key) in ECB mode with PKCS#7 padding.
std::string TripleDesEcbEncrypt(const std::string& key16, const std::string& plain);
// Throws CryptoError on bad length or padding.
std::string TripleDesEcbDecrypt(const std::string& key16, const std::string& cipher);
std::string Base64Encode(const std::string& bytes);
// Standard alphabet with padding; throws CryptoError on anything else.
std::string Base64Decode(const std::string& text);

}  // namespace engine::crypto
