#pragma once

#include "screens/AuthFormState.h"

#include <QCoroTask>

// The sign-in form. Success shows through the session store (`App.auth.signedIn`); a failure is
// reported by failed(message).
class LoginScreenState : public AuthFormState
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit LoginScreenState(QObject* parent = nullptr);

    Q_INVOKABLE void submit();
    QCoro::Task<> submitAsync();
};
