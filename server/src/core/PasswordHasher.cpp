/*
 * Wraps libsodium's Argon2id string hashes. hash writes a string that names its own cost, verify
 * checks against any such string, and verifyAgainstDummy spends a verify's time on a hash made
 * once.
 */
#include "core/PasswordHasher.h"

#include "core/Random.h"

#include <sodium.h>

#include <stdexcept>

namespace {

// libsodium wants a real pointer even for an empty password.
const char* bytesOf(std::string_view text)
{
    return text.empty() ? "" : text.data();
}

} // namespace

// The test cost takes libsodium's minimum passes and memory. sodium_init must succeed before any
// other libsodium call.
PasswordHasher::PasswordHasher(PasswordHashCost cost)
    : m_passes(cost == PasswordHashCost::test ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE)
    , m_memoryBytes(cost == PasswordHashCost::test ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE)
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

std::string PasswordHasher::hash(std::string_view password) const
{
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, bytesOf(password), password.size(), m_passes, m_memoryBytes,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return out;
}

bool PasswordHasher::verify(std::string_view storedHash, std::string_view password) const
{
    // crypto_pwhash_str_verify reads a NUL-terminated string, which a string_view does not
    // promise.
    const std::string terminated(storedHash);
    return crypto_pwhash_str_verify(terminated.c_str(), bytesOf(password), password.size()) == 0;
}

void PasswordHasher::verifyAgainstDummy(std::string_view password) const
{
    // call_once lets the first caller build the hash of a random secret while any concurrent
    // caller waits. The verify result is dropped, since only the time spent matters.
    std::call_once(m_dummyOnce, [this] { m_dummyHash = hash(random_text::hex(16)); });
    verify(m_dummyHash, password);
}
