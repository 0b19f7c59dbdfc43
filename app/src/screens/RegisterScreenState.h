#pragma once

#include "screens/AuthFormState.h"

#include <QCoroTask>
#include <QStringList>

// The registration form: the sign-in fields plus the name and the interests, kept in the order chosen.
class RegisterScreenState : public AuthFormState
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString nameError READ nameError NOTIFY changed)
    Q_PROPERTY(QStringList interests READ interests NOTIFY changed)
    Q_PROPERTY(QStringList interestKeys READ interestKeys CONSTANT)

public:
    explicit RegisterScreenState(QObject* parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString& name);
    QString nameError() const { return FormValidators::message(m_nameError, strings()); }
    QStringList interests() const { return m_interests; }
    static QStringList interestKeys();

    // Removes a chosen key, or appends it after the others.
    Q_INVOKABLE void toggleInterest(const QString& key);
    Q_INVOKABLE bool isSelected(const QString& key) const;

    Q_INVOKABLE void submit();
    QCoro::Task<> submitAsync();

Q_SIGNALS:
    void succeeded();

protected:
    FormValidators::FieldError checkEmail(const QString& value) const override;

private:
    QString m_name;
    FormValidators::FieldError m_nameError = FormValidators::FieldError::None;
    QStringList m_interests;
};
