#pragma once

#include "core/Settings.h"

#include <boost/json/object.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Registration
{
    std::string fullName;   // trimmed
    std::string email;      // trimmed, in NFC, case kept
    std::string password;   // exactly as typed
    std::vector<std::string> preferences;   // known interest keys, first occurrence order
};

struct Credentials
{
    std::string email;
    std::string password;
};

// Turns request input into account values or a 422 naming the field at fault.
class AccountValidator
{
public:
    AccountValidator(PasswordPolicy password, AccountLimits limits);

    Registration registration(const boost::json::object& body) const;
    Credentials credentials(const boost::json::object& body) const;
    std::string avatar(std::optional<std::string_view> key) const;

private:
    std::string validEmail(std::string_view raw) const;
    std::string validPassword(std::string_view raw) const;
    std::string validFullName(std::string_view raw) const;
    std::vector<std::string> validPreferences(const boost::json::object& body) const;

    PasswordPolicy m_password;
    AccountLimits m_limits;
};
