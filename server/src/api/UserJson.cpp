/*
 * Builds the user object sent to clients; preferences are serialised as stored and a missing
 * avatar becomes null.
 */
#include "api/UserJson.h"

#include <boost/json/value_from.hpp>

boost::json::object userJson(const UserRecord& user)
{
    return {
        {"id", user.id},
        {"full_name", user.fullName},
        {"email", user.email},
        {"preferences", boost::json::value_from(user.preferences)},
        {"avatar", user.avatar ? boost::json::value(*user.avatar) : boost::json::value(nullptr)},
    };
}
