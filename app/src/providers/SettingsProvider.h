#pragma once

#include "core/AppStrings.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class AppStringsObject;

// The three choices kept on the device: theme mode, language and currency. Stored values are taken as
// they are (an unknown language gives English texts, an unknown currency FCFA prices); only the theme
// mode falls back to "system".
class SettingsProvider : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("SettingsProvider is owned by App")

    Q_PROPERTY(QString themeMode READ themeMode NOTIFY themeModeChanged)
    Q_PROPERTY(QString languageCode READ languageCode NOTIFY languageCodeChanged)
    Q_PROPERTY(QString currency READ currency NOTIFY currencyChanged)
    Q_PROPERTY(bool isFr READ isFr NOTIFY isFrChanged)
    // The same object throughout; its texts change in place, and `stringsChanged` tells the bindings
    // that call its methods (texts with parameters, prices) to call them again.
    Q_PROPERTY(AppStringsObject* s READ stringsObject NOTIFY stringsChanged)
    Q_MOC_INCLUDE("core/AppStringsObject.h")

public:
    explicit SettingsProvider(QObject* parent = nullptr);

    QString themeMode() const { return m_themeMode; }
    QString languageCode() const { return m_languageCode; }
    QString currency() const { return m_currency; }
    bool isFr() const { return s().isFr(); }
    AppStrings s() const { return AppStrings(m_languageCode); }
    AppStringsObject* stringsObject() const;

    QCoro::Task<> load();

    // Each setter shows the choice at once, then stores it.
    Q_INVOKABLE void setThemeMode(const QString& mode);
    Q_INVOKABLE void setLanguage(const QString& code);
    Q_INVOKABLE void setCurrency(const QString& code);
    Q_INVOKABLE void toggleLanguage();

Q_SIGNALS:
    void themeModeChanged();
    void languageCodeChanged();
    void currencyChanged();
    void isFrChanged();
    // After a change of language or currency.
    void stringsChanged();

private:
    void apply(const QString& themeMode, const QString& languageCode, const QString& currency);
    static void store(const char* key, const QString& value);

    QString m_themeMode;
    QString m_languageCode;
    QString m_currency;
    AppStringsObject* m_strings;
};
