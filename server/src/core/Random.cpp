/*
 * Draws random bytes from libsodium and encodes them as hex or unpadded URL-safe base64.
 */
#include "core/Random.h"

#include <sodium.h>

#include <vector>

namespace random_text {

namespace {

std::vector<unsigned char> randomBytes(std::size_t count)
{
    std::vector<unsigned char> bytes(count);
    randombytes_buf(bytes.data(), bytes.size());
    return bytes;
}

} // namespace

std::string hex(std::size_t bytes)
{
    const auto raw = randomBytes(bytes);
    // sodium_bin2hex writes 2 × bytes digits plus a NUL, hence the one extra char that pop_back
    // drops. For example, 16 bytes give 32 digits.
    std::string text(bytes * 2 + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), raw.data(), raw.size());
    text.pop_back();
    return text;
}

std::string base64Url(std::size_t bytes)
{
    const auto raw = randomBytes(bytes);
    constexpr int variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
    std::string text(sodium_base64_ENCODED_LEN(bytes, variant), '\0');
    sodium_bin2base64(text.data(), text.size(), raw.data(), raw.size(), variant);
    // The encoded length counts the terminator, so the text is cut at its first NUL.
    text.resize(text.find('\0'));
    return text;
}

} // namespace random_text
