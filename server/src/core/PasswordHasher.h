#pragma once

#include "core/Settings.h"

#include <mutex>
#include <string>
#include <string_view>

// Argon2id password hashes, at libsodium's interactive cost unless a test server asks for less. Every
// call is slow on purpose and blocks: run them off the I/O threads.
class PasswordHasher
{
public:
    explicit PasswordHasher(PasswordHashCost cost = PasswordHashCost::interactive);

    std::string hash(std::string_view password) const;
    // Checks at the cost the stored hash names, whatever this hasher's own.
    bool verify(std::string_view storedHash, std::string_view password) const;

    // The same work as verify() for an account that does not exist, so that timing does not tell
    // which e-mail addresses are registered.
    void verifyAgainstDummy(std::string_view password) const;

private:
    unsigned long long m_passes;
    std::size_t m_memoryBytes;
    mutable std::once_flag m_dummyOnce;
    mutable std::string m_dummyHash;
};
