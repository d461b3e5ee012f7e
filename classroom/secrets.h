// Tokens and the teacher's secret: drawn from the operating system, kept only as hashes and
// compared in constant time.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace classroom {

// count random bytes from the operating system as lower-case hex; empty when none came.
std::string RandomHex(std::size_t count);

// SHA-256 of text, as lower-case hex. For tokens of 128 random bits.
std::string TokenHash(std::string_view token);

// A salted, slow hash of a secret that a person may have chosen: "pbkdf2$N$SALT$HASH".
std::string SecretHash(std::string_view secret);
bool SecretMatches(std::string_view secret, std::string_view stored);

// Equal in time that depends only on the lengths.
bool SameText(std::string_view a, std::string_view b);

// The first line of the file, without its line end; nullopt with a German message when the
// file cannot be read or its first line is shorter than 8 characters.
std::optional<std::string> ReadSecretFile(const std::filesystem::path& file, std::string& error);

}  // namespace classroom
