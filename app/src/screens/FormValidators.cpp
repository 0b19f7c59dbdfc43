/*
 * Pure checks on form text, each returning a FieldError, and message(), which turns such an error
 * into the text shown under its field through AppStrings. The validators keep no state between
 * calls, so each one can be called as often as the text changes.
 */
#include "screens/FormValidators.h"

#include "core/AppConstants.h"
#include "core/AppStrings.h"

namespace FormValidators {

FieldError email(const QString& value)
{
    return value.contains(QLatin1Char('@')) ? FieldError::None : FieldError::InvalidEmail;
}

FieldError newAccountEmail(const QString& value)
{
    const QString address = value.trimmed();
    // The last "@" splits the name from the domain; at <= 0 rejects both a missing "@" (-1) and
    // one at the very start, so "@ex.fr" fails.
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    if (at <= 0)
        return FieldError::InvalidEmail;
    const QStringView domain = QStringView(address).mid(at + 1);
    const qsizetype dot = domain.indexOf(QLatin1Char('.'));
    return dot > 0 && !domain.endsWith(QLatin1Char('.')) ? FieldError::None : FieldError::InvalidEmail;
}

FieldError password(const QString& value)
{
    return value.size() >= AppConstants::minPasswordLength ? FieldError::None : FieldError::PasswordTooShort;
}

FieldError name(const QString& value)
{
    return value.trimmed().size() >= AppConstants::minNameLength ? FieldError::None : FieldError::NameTooShort;
}

QString message(FieldError error, const AppStrings& strings)
{
    switch (error) {
    case FieldError::None:
        return {};
    case FieldError::InvalidEmail:
        return strings.invalidEmail();
    case FieldError::PasswordTooShort:
        return strings.min6chars();
    case FieldError::NameTooShort:
        return strings.enterName();
    }
    // Reached only for a value outside the named cases that the switch covers.
    return {};
}

}   // namespace FormValidators
