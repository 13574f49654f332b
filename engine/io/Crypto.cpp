/*
 * Wraps OpenSSL's digest, cipher and Base64 calls in functions that take and return byte strings.
 * Both Triple-DES directions go through Run, which differs only by its encrypt flag. Failures
 * reported by OpenSSL, like input refused beforehand, surface as CryptoError.
 */
#include "engine/io/Crypto.h"

#include <openssl/evp.h>

#include <memory>
#include <vector>

namespace engine::crypto {
namespace {
// Owns the context so that it is freed on each of the throws in Run.
struct CipherCtx {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  ~CipherCtx() { EVP_CIPHER_CTX_free(ctx); }
};
struct Cipher {
  EVP_CIPHER* c = EVP_CIPHER_fetch(nullptr, "DES-EDE-ECB", nullptr);
  ~Cipher() { EVP_CIPHER_free(c); }
};

std::string Run(const std::string& key, const std::string& in, bool encrypt) {
  // OpenSSL is given only a pointer to the key and reads 16 bytes from it, so a shorter string
  // would be read past its end.
  if (key.size() != 16) throw CryptoError("Triple-DES key must be 16 bytes");
  Cipher cipher;
  CipherCtx ctx;
  if (!cipher.c || !ctx.ctx) throw CryptoError("Triple-DES is not available");
  if (EVP_CipherInit_ex(ctx.ctx, cipher.c, nullptr, reinterpret_cast<const unsigned char*>(key.data()), nullptr,
                        encrypt ? 1 : 0) != 1)
    throw CryptoError("cipher init failed");
  // Padding adds 1 to 8 bytes, so 5 bytes encrypt to 8 and 8 bytes to 16; the extra 16 leave room
  // for that.
  std::vector<unsigned char> out(in.size() + 16);
  int n1 = 0, n2 = 0;
  if (EVP_CipherUpdate(ctx.ctx, out.data(), &n1, reinterpret_cast<const unsigned char*>(in.data()),
                       static_cast<int>(in.size())) != 1)
    throw CryptoError("cipher update failed");
  // Writes the last block after the n1 bytes already produced; when decrypting, this is where an
  // incomplete block or wrong padding shows.
  if (EVP_CipherFinal_ex(ctx.ctx, out.data() + n1, &n2) != 1)
    throw CryptoError(encrypt ? "cipher final failed" : "bad cipher text or padding");
  return std::string(reinterpret_cast<char*>(out.data()), static_cast<size_t>(n1 + n2));
}
}  // namespace

// The result is raw bytes, not hex text, and may contain zeros.
std::string Md5(const std::string& bytes) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_md5(), nullptr) != 1) throw CryptoError("md5 failed");
  return std::string(reinterpret_cast<char*>(md), len);
}

std::string TripleDesEcbEncrypt(const std::string& key16, const std::string& plain) { return Run(key16, plain, true); }
std::string TripleDesEcbDecrypt(const std::string& key16, const std::string& cipher) {
  return Run(key16, cipher, false);
}

std::string Base64Encode(const std::string& bytes) {
  // Four characters per started group of three bytes, plus one for the terminating zero OpenSSL
  // writes: 5 bytes need 8 + 1, and the resize drops the zero.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string Base64Decode(const std::string& text) {
  if (text.size() % 4 != 0) throw CryptoError("Base64 text length is not a multiple of 4");
  // EVP_DecodeBlock itself tolerates surrounding white space, so the strict alphabet is enforced
  // here.
  for (char c : text) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
              c == '=';
    if (!ok) throw CryptoError("invalid Base64 character");
  }
  if (text.empty()) return {};
  std::string out(text.size() / 4 * 3 + 1, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) throw CryptoError("invalid Base64 text");
  // EVP_DecodeBlock keeps the padding bytes as zeros; drop one per '='.
  size_t pad = 0;
  // "TQ==" decodes to 3 bytes with a pad of 2, leaving 1. Non-empty text gives at least 3, so the
  // subtraction cannot go below zero.
  if (text.size() >= 1 && text.back() == '=') pad++;
  if (text.size() >= 2 && text[text.size() - 2] == '=') pad++;
  out.resize(static_cast<size_t>(n) - pad);
  return out;
}

}  // namespace engine::crypto
