#pragma once

#include <QString>

class AppStrings;

// The checks of the sign-in and registration forms. Texts are checked as typed, except the name, which
// is trimmed first.
namespace FormValidators {

enum class FieldError { None, InvalidEmail, PasswordTooShort, NameTooShort };

FieldError email(const QString& value);      // needs an "@"
// The address of a new account: a name, an "@" and a dot inside the domain after it ("amelie@exemple" fails).
// Sign-in keeps the looser check, so an address registered before this rule still signs in.
FieldError newAccountEmail(const QString& value);
FieldError password(const QString& value);   // at least 6 characters, spaces included
FieldError name(const QString& value);       // at least 2 characters once trimmed

// The message under the field; empty for None.
QString message(FieldError error, const AppStrings& strings);

}   // namespace FormValidators
