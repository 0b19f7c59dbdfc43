/*
 * Validates account input from JSON bodies and throws a Problem that names the offending field.
 * registration checks full_name, email, password and preferences in that order, so the first bad
 * field is the one reported. credentials only trims the email and bounds the password, which
 * leaves sign-in open to addresses stored under older rules. Limits come from the PasswordPolicy
 * and AccountLimits copied at construction.
 */
#include "core/AccountValidator.h"

#include "core/EmailKey.h"
#include "core/Json.h"
#include "core/Keys.h"
#include "core/Texts.h"
#include "core/Utf8.h"
#include "core/Problem.h"

#include <algorithm>

namespace {

std::string joined(const auto& keys)
{
    // Builds the list shown in error texts, such as "a, b, c".
    std::string text;
    for (std::string_view key : keys) {
        if (!text.empty())
            text += ", ";
        text += key;
    }
    return text;
}

// A new address names a domain with a dot inside it ("exemple.cm", never "exemple" nor ".cm"); sign-in
// keeps accepting any address an account was registered with before this rule.
bool hasDottedDomain(std::string_view domain)
{
    const auto dot = domain.find('.');
    // An empty domain fails at find before back() is read; "exemple.cm" passes, while "exemple",
    // ".cm" and "exemple." fail.
    return dot != std::string_view::npos && dot > 0 && domain.back() != '.';
}

} // namespace

AccountValidator::AccountValidator(PasswordPolicy password, AccountLimits limits)
    : m_password(password)
    , m_limits(limits)
{
}

Registration AccountValidator::registration(const boost::json::object& body) const
{
    Registration registration;
    registration.fullName = validFullName(json::requireString(body, "full_name"));
    registration.email = validEmail(json::requireString(body, "email"));
    registration.password = validPassword(json::requireString(body, "password"));
    registration.preferences = validPreferences(body);
    return registration;
}

Credentials AccountValidator::credentials(const boost::json::object& body) const
{
    const std::string_view email = json::requireString(body, "email");
    const std::string_view password = json::requireString(body, "password");
    // The byte bound is the only password check at sign-in; the minimum length is not applied
    // here.
    if (password.size() > m_password.maxBytes)
        throw Problem::invalidField("password", texts::atMost(m_password.maxBytes, texts::bytes));
    return {std::string(utf8::trimmed(email)), std::string(password)};
}

std::string AccountValidator::avatar(std::optional<std::string_view> key) const
{
    if (!key)
        throw Problem(ProblemCode::validation, texts::avatarRequired, "avatar");
    if (!keys::contains(keys::avatars, *key))
        throw Problem(ProblemCode::validation, texts::avatarOneOf(joined(keys::avatars)), "avatar");
    return std::string(*key);
}

std::string AccountValidator::validEmail(std::string_view raw) const
{
    const std::string_view email = utf8::trimmed(raw);
    // Blankness and length are judged after trimming, and length is counted in code points, not
    // bytes.
    if (email.empty())
        throw Problem::invalidField("email", texts::mustNotBeBlank);
    if (utf8::codePoints(email) > m_limits.maxEmailCodePoints)
        throw Problem::invalidField("email", texts::atMost(m_limits.maxEmailCodePoints, texts::characters));
    if (EmailKey::hasHiddenCharacter(email))
        throw Problem::invalidField("email", texts::mustBeVisibleEmail);
    const auto at = email.rfind('@');
    if (at == std::string_view::npos || at == 0 || !hasDottedDomain(email.substr(at + 1)))
        throw Problem::invalidField("email", texts::mustBeEmail);
    return EmailKey::display(email);
}

std::string AccountValidator::validPassword(std::string_view raw) const
{
    // The raw, untrimmed text is checked: bytes bound the upper end and code points the lower, so
    // "é" counts as one character towards the minimum but two bytes towards the maximum.
    if (raw.size() > m_password.maxBytes)
        throw Problem::invalidField("password", texts::atMost(m_password.maxBytes, texts::bytes));
    if (utf8::codePoints(raw) < m_password.minCodePoints)
        throw Problem::invalidField("password", texts::atLeast(m_password.minCodePoints, texts::characters));
    return std::string(raw);
}

std::string AccountValidator::validFullName(std::string_view raw) const
{
    const std::string_view name = utf8::trimmed(raw);
    if (name.empty())
        throw Problem::invalidField("full_name", texts::mustNotBeBlank);
    if (utf8::codePoints(name) > m_limits.maxFullNameCodePoints)
        throw Problem::invalidField("full_name", texts::atMost(m_limits.maxFullNameCodePoints, texts::characters));
    return std::string(name);
}

// Absent or null means no interests chosen, as the user record itself reads it.
std::vector<std::string> AccountValidator::validPreferences(const boost::json::object& body) const
{
    std::vector<std::string> preferences;
    const auto* value = json::optionalField(body, "preferences");
    if (!value)
        return preferences;
    if (!value->is_array())
        throw Problem::invalidField("preferences", texts::mustBeStringArray);
    for (const auto& element : value->as_array()) {
        if (!element.is_string())
            throw Problem::invalidField("preferences", texts::mustBeStringArray);
        const std::string_view key = element.as_string();
        if (!keys::contains(keys::interests, key))
            throw Problem::invalidField("preferences", texts::onlyInterests(joined(keys::interests)));
        // Duplicates are dropped and the first occurrence kept: ["a", "b", "a"] becomes ["a",
        // "b"]. Any non-string or unknown element fails the whole list.
        if (std::find(preferences.begin(), preferences.end(), key) == preferences.end())
            preferences.emplace_back(key);
    }
    return preferences;
}
