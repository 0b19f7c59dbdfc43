#include "screens/FormValidators.h"

#include "core/AppConstants.h"
#include "core/AppStrings.h"

namespace FormValidators {

FieldError email(const QString& value)
{
    return value.contains(QLatin1Char('@')) ? FieldError::None : FieldError::InvalidEmail;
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
    return {};
}

}   // namespace FormValidators
