/*
 * A user as UserStore reads and inserts it, without password data.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

struct UserRecord
{
    std::string id;
    std::string fullName;
    std::string email;
    std::vector<std::string> preferences;
    std::optional<std::string> avatar;
};
