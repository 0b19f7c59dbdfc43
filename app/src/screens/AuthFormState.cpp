/*
 * Holds what the sign-in and registration forms share, every property notifying through the one
 * changed signal. Each field setter checks its field again and only clears an error that now
 * passes; errors are set only by validateCredentials(), so typing never brings up a new one.
 * Subclasses supply checkEmail() and use failureMessage() when a request fails.
 */
#include "screens/AuthFormState.h"

#include "providers/AuthProvider.h"
#include "providers/SettingsProvider.h"

AuthFormState::AuthFormState(QObject* parent) : QObject(parent)
{
}

void AuthFormState::setAuth(AuthProvider* auth)
{
    if (m_auth == auth)
        return;
    // Every connection from the old store is dropped, so a replaced store no longer drives
    // changed.
    if (m_auth)
        disconnect(m_auth, nullptr, this, nullptr);
    m_auth = auth;
    if (m_auth)
        connect(m_auth, &AuthProvider::loadingChanged, this, &AuthFormState::changed);
    Q_EMIT changed();
}

void AuthFormState::setSettings(SettingsProvider* settings)
{
    if (m_settings == settings)
        return;
    if (m_settings)
        disconnect(m_settings, nullptr, this, nullptr);
    m_settings = settings;
    // The field errors follow a change of language.
    if (m_settings)
        connect(m_settings, &SettingsProvider::languageCodeChanged, this, &AuthFormState::changed);
    Q_EMIT changed();
}

void AuthFormState::setEmail(const QString& email)
{
    if (m_email == email)
        return;
    m_email = email;
    // A shown "invalid" error goes once the address passes; while it still fails, the error stays
    // until the next submit.
    clearIfValid(m_emailError, checkEmail(m_email));
    Q_EMIT changed();
}

void AuthFormState::setPassword(const QString& password)
{
    if (m_password == password)
        return;
    m_password = password;
    clearIfValid(m_passwordError, FormValidators::password(m_password));
    Q_EMIT changed();
}

void AuthFormState::setObscure(bool obscure)
{
    if (m_obscure == obscure)
        return;
    m_obscure = obscure;
    Q_EMIT changed();
}

bool AuthFormState::busy() const
{
    // No session store counts as not busy.
    return m_auth && m_auth->loading();
}

AppStrings AuthFormState::strings() const
{
    // Without a settings store the texts come from a default AppStrings.
    return m_settings ? m_settings->s() : AppStrings();
}

FormValidators::FieldError AuthFormState::checkEmail(const QString& value) const
{
    return FormValidators::email(value);
}

void AuthFormState::clearIfValid(FormValidators::FieldError& error, FormValidators::FieldError check)
{
    if (check == FormValidators::FieldError::None)
        error = FormValidators::FieldError::None;
}

bool AuthFormState::validateCredentials()
{
    // Both fields are checked even when the first fails, so both errors show at once.
    m_emailError = checkEmail(m_email);
    m_passwordError = FormValidators::password(m_password);
    return m_emailError == FormValidators::FieldError::None && m_passwordError == FormValidators::FieldError::None;
}

QString AuthFormState::failureMessage(QString (AppStrings::*fallback)() const) const
{
    const AppStrings texts = strings();
    // With no session store, or no mapped error, the fallback text is taken, called on the strings
    // of the current language.
    const std::optional<QString> mapped = m_auth ? m_auth->errorMessage(texts) : std::nullopt;
    return mapped.value_or((texts.*fallback)());
}
