/*
 * Sign-in form built on AuthFormState: submit() validates the fields, then calls
 * AuthProvider::login and reports only a failure, through failed().
 */
#include "screens/LoginScreenState.h"

#include "providers/AuthProvider.h"

LoginScreenState::LoginScreenState(QObject* parent) : AuthFormState(parent)
{
}

void LoginScreenState::submit()
{
    submitAsync();
}

QCoro::Task<> LoginScreenState::submitAsync()
{
    // changed() is emitted even when the fields are valid, so the field errors shown follow this
    // validation.
    const bool valid = validateCredentials();
    Q_EMIT changed();
    QPointer<AuthProvider> auth = m_auth;
    // A request already running (the done key pressed twice) is not doubled.
    if (!valid || !auth || auth->loading())
        co_return;

    QPointer<LoginScreenState> self(this);
    const bool signedIn = co_await auth->login(m_email.trimmed(), m_password);
    // Success needs no signal here, and a form destroyed during the call reports nothing.
    if (!self || signedIn)
        co_return;
    Q_EMIT failed(failureMessage(&AppStrings::loginFailed));
}
