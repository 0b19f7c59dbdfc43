#pragma once

#include <mutex>
#include <string>
#include <string_view>

// Argon2id password hashes at libsodium's interactive cost. Every call is slow on purpose and blocks:
// run them off the I/O threads.
class PasswordHasher
{
public:
    PasswordHasher();

    std::string hash(std::string_view password) const;
    bool verify(std::string_view storedHash, std::string_view password) const;

    // The same work as verify() for an account that does not exist, so that timing does not tell
    // which e-mail addresses are registered.
    void verifyAgainstDummy(std::string_view password) const;

private:
    mutable std::once_flag m_dummyOnce;
    mutable std::string m_dummyHash;
};
