/*
 * Registration form built on AuthFormState: it adds the name with its error, the chosen interests
 * and the stricter new-account email check. It submits them all through AuthProvider::registerUser
 * and emits succeeded() or failed().
 */
#include "screens/RegisterScreenState.h"

#include "core/AppConstants.h"
#include "providers/AuthProvider.h"

RegisterScreenState::RegisterScreenState(QObject* parent) : AuthFormState(parent)
{
}

void RegisterScreenState::setName(const QString& name)
{
    if (m_name == name)
        return;
    m_name = name;
    clearIfValid(m_nameError, FormValidators::name(m_name));
    Q_EMIT changed();
}

QStringList RegisterScreenState::interestKeys()
{
    QStringList keys;
    for (const char* key : AppConstants::interestKeys)
        keys.append(QString::fromLatin1(key));
    return keys;
}

void RegisterScreenState::toggleInterest(const QString& key)
{
    // removeOne returns false when the key was absent, and the key is then appended: toggling "a",
    // "b", "a" leaves ["b"].
    if (!m_interests.removeOne(key))
        m_interests.append(key);
    Q_EMIT changed();
}

bool RegisterScreenState::isSelected(const QString& key) const
{
    return m_interests.contains(key);
}

FormValidators::FieldError RegisterScreenState::checkEmail(const QString& value) const
{
    // Overrides the base check, so registration uses newAccountEmail.
    return FormValidators::newAccountEmail(value);
}

void RegisterScreenState::submit()
{
    submitAsync();
}

QCoro::Task<> RegisterScreenState::submitAsync()
{
    // The name is validated here as well, so a name never typed shows its error at submit.
    m_nameError = FormValidators::name(m_name);
    const bool valid = validateCredentials() && m_nameError == FormValidators::FieldError::None;
    Q_EMIT changed();
    QPointer<AuthProvider> auth = m_auth;
    if (!valid || !auth || auth->loading())
        co_return;

    QPointer<RegisterScreenState> self(this);
    // The name and the email are sent trimmed; the password is sent as typed.
    const bool registered = co_await auth->registerUser(m_name.trimmed(), m_email.trimmed(), m_password, m_interests);
    if (!self)
        co_return;
    if (registered)
        Q_EMIT succeeded();
    else
        Q_EMIT failed(failureMessage(&AppStrings::registerFailed));
}
