#pragma once

#include "core/AppStrings.h"
#include "providers/AuthProvider.h"
#include "providers/SettingsProvider.h"
#include "screens/FormValidators.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// What the sign-in and registration forms share: the stores they use, the e-mail and password fields,
// their errors (set by submit, shown in the current language, cleared as soon as the field is valid
// again) and the busy flag of the session store.
class AuthFormState : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(AuthProvider* auth READ auth WRITE setAuth NOTIFY changed)
    Q_PROPERTY(SettingsProvider* settings READ settings WRITE setSettings NOTIFY changed)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
    Q_PROPERTY(bool obscure READ obscure WRITE setObscure NOTIFY changed)
    Q_PROPERTY(QString emailError READ emailError NOTIFY changed)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
    AuthProvider* auth() const { return m_auth; }
    void setAuth(AuthProvider* auth);
    SettingsProvider* settings() const { return m_settings; }
    void setSettings(SettingsProvider* settings);

    QString email() const { return m_email; }
    void setEmail(const QString& email);
    QString password() const { return m_password; }
    void setPassword(const QString& password);
    bool obscure() const { return m_obscure; }
    void setObscure(bool obscure);
    QString emailError() const { return FormValidators::message(m_emailError, strings()); }
    QString passwordError() const { return FormValidators::message(m_passwordError, strings()); }
    bool busy() const;

Q_SIGNALS:
    void changed();
    void failed(const QString& message);

protected:
    explicit AuthFormState(QObject* parent = nullptr);

    AppStrings strings() const;
    // The address rule of the form: any "@" at sign-in, a stricter one for a new account.
    virtual FormValidators::FieldError checkEmail(const QString& value) const;
    // Clears a shown error once `check` passes; a still invalid value keeps it until the next submit.
    static void clearIfValid(FormValidators::FieldError& error, FormValidators::FieldError check);
    // Checks the e-mail and password (and shows their errors); true when both pass.
    bool validateCredentials();
    // The message for a failed request: the session store's mapped error, else `fallback`.
    QString failureMessage(QString (AppStrings::*fallback)() const) const;

    QPointer<AuthProvider> m_auth;
    QPointer<SettingsProvider> m_settings;
    QString m_email;
    QString m_password;
    bool m_obscure = true;
    FormValidators::FieldError m_emailError = FormValidators::FieldError::None;
    FormValidators::FieldError m_passwordError = FormValidators::FieldError::None;
};
