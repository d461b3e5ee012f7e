/*
 * Makes hex text of random bytes and hashes, and checks a secret against its stored hash.
 * SecretHash draws a salt with RandomHex and stretches the secret with Pbkdf2; SecretMatches takes
 * the iteration count and the salt from the stored text and repeats that computation. An empty
 * result from RandomHex, Pbkdf2 or SecretHash signals a failure.
 */
#include "classroom/secrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>
#include <fstream>
#include <vector>

#include "common/parse_number.h"

namespace classroom {
namespace {

// Each stored hash carries its own count, so a change here affects new hashes only.
constexpr int kSecretIterations = 50000;
constexpr std::size_t kMinimumSecret = 8;

std::string Hex(const unsigned char* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    // The high half comes first: 0xA7 becomes "a7".
    text.push_back(kDigits[bytes[i] >> 4]);
    text.push_back(kDigits[bytes[i] & 15]);
  }
  return text;
}

// The salt goes in as its hex characters, undecoded, for hashing and for checking alike.
std::string Pbkdf2(std::string_view secret, std::string_view salt, int iterations) {
  std::array<unsigned char, 32> out{};
  if (PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()),
                        static_cast<int>(salt.size()), iterations, EVP_sha256(),
                        static_cast<int>(out.size()), out.data()) != 1) {
    return {};
  }
  return Hex(out.data(), out.size());
}

}  // namespace

std::string RandomHex(std::size_t count) {
  std::vector<unsigned char> bytes(count);
  if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) return {};
  return Hex(bytes.data(), count);
}

std::string TokenHash(std::string_view token) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest.data());
  return Hex(digest.data(), digest.size());
}

std::string SecretHash(std::string_view secret) {
  const std::string salt = RandomHex(16);
  if (salt.empty()) return {};
  const std::string hash = Pbkdf2(secret, salt, kSecretIterations);
  if (hash.empty()) return {};
  return "pbkdf2$" + std::to_string(kSecretIterations) + "$" + salt + "$" + hash;
}

bool SecretMatches(std::string_view secret, std::string_view stored) {
  // pbkdf2$N$SALT$HASH
  const auto first = stored.find('$');
  // After a missing '$', npos + 1 wraps to 0 and the next search starts over. For "pbkdf2$5" third
  // finds the first '$' again, so second needs its own test.
  const auto second = stored.find('$', first + 1);
  const auto third = stored.find('$', second + 1);
  if (stored.substr(0, first) != "pbkdf2" || second == std::string_view::npos ||
      third == std::string_view::npos) {
    return false;
  }
  const auto iterations = platform::ParseNumber<int>(stored.substr(first + 1, second - first - 1));
  if (!iterations || *iterations < 1) return false;
  const std::string computed =
      Pbkdf2(secret, stored.substr(second + 1, third - second - 1), *iterations);
  // Without the test for empty, a failed computation would match a stored text that ends at its
  // third '$'.
  return !computed.empty() && SameText(computed, stored.substr(third + 1));
}

bool SameText(std::string_view a, std::string_view b) {
  // CRYPTO_memcmp reads a.size() bytes of both texts, so unequal lengths must leave first.
  if (a.size() != b.size()) return false;
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::optional<std::string> ReadSecretFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  if (!in || !std::getline(in, line)) {
    error = "Die Datei des Geheimnisses lässt sich nicht lesen: " + file.string();
    return std::nullopt;
  }
  // getline drops only the '\n'; in binary mode a CRLF file would leave '\r' as part of the
  // secret.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() < kMinimumSecret) {
    error = "Das Geheimnis in " + file.string() + " ist kürzer als 8 Zeichen";
    return std::nullopt;
  }
  return line;
}

}  // namespace classroom
