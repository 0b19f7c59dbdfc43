#pragma once

#include <cstddef>
#include <string>

// Cryptographically random texts from libsodium.
namespace random_text {

std::string hex(std::size_t bytes);          // 2 * bytes lowercase hex digits
std::string base64Url(std::size_t bytes);    // URL-safe base64 without padding

} // namespace random_text
