#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct Request;

// The user a request was made for, and the hash of the token that proved it.
struct SignedInUser
{
    std::string userId;
    std::string tokenHash;
    std::int64_t expiresAt = 0;   // Unix seconds
};

// Resolves the credentials of a request; both throw a Problem (401: not_authenticated or invalid_token) when
// they prove nothing.
class SignInCheck
{
public:
    virtual ~SignInCheck() = default;
    // The "Authorization: Bearer ..." header.
    virtual SignedInUser require(const Request& request) const = 0;
    // A bare token, as a WebSocket carries it in its query.
    virtual SignedInUser requireToken(std::string_view token) const = 0;
};
