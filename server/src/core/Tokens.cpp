/*
 * Makes bearer tokens from random bytes, each paired with the lowercase hex SHA-256 of its text,
 * which hashOf() recomputes for any token.
 */
#include "core/Tokens.h"

#include "core/Random.h"
#include "core/Settings.h"

#include <sodium.h>

namespace tokens {

Issued issue()
{
    std::string token = random_text::base64Url(constants::tokenBytes);
    std::string hash = hashOf(token);
    return {std::move(token), std::move(hash)};
}

std::string hashOf(std::string_view token)
{
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(token.data()), token.size());
    // Room for 64 hex digits plus the NUL sodium_bin2hex writes, dropped just after.
    std::string text(sizeof digest * 2 + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), digest, sizeof digest);
    text.pop_back();
    return text;
}

} // namespace tokens
