#pragma once

#include <string>
#include <string_view>

// Bearer tokens: 256 random bits sent to the client, of which only the SHA-256 is stored, so a copy
// of the database cannot be replayed as sessions.
namespace tokens {

struct Issued
{
    std::string token;   // for the client, once
    std::string hash;    // for the database
};

Issued issue();
std::string hashOf(std::string_view token);

} // namespace tokens
