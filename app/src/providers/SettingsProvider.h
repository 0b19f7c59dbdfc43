#pragma once

#include "core/AppStrings.h"

#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class AppStringsObject;

// The choices kept on the device: theme mode, language and currency, and where the user dropped the
// floating menu button. Stored values are taken as they are (an unknown language gives English texts,
// an unknown currency FCFA prices); only the theme mode falls back to "system", and a menu button place
// that cannot be read counts as never dropped.
class SettingsProvider : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("SettingsProvider is owned by App")

    Q_PROPERTY(QString themeMode READ themeMode NOTIFY themeModeChanged)
    Q_PROPERTY(QString languageCode READ languageCode NOTIFY languageCodeChanged)
    Q_PROPERTY(QString currency READ currency NOTIFY currencyChanged)
    Q_PROPERTY(bool isFr READ isFr NOTIFY isFrChanged)
    // "left" or "right", the side the menu button was dropped on; empty until the user drops it.
    Q_PROPERTY(QString menuButtonEdge READ menuButtonEdge NOTIFY menuButtonEdgeChanged)
    // Its top, in logical pixels from the top of the home screen, as dropped.
    Q_PROPERTY(double menuButtonY READ menuButtonY NOTIFY menuButtonYChanged)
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
    QString menuButtonEdge() const { return m_menuButtonEdge; }
    double menuButtonY() const { return m_menuButtonY; }
    AppStrings s() const { return AppStrings(m_languageCode); }
    AppStringsObject* stringsObject() const;

    QCoro::Task<> load();

    // Each setter shows the choice at once, then stores it.
    Q_INVOKABLE void setThemeMode(const QString& mode);
    Q_INVOKABLE void setLanguage(const QString& code);
    Q_INVOKABLE void setCurrency(const QString& code);
    Q_INVOKABLE void toggleLanguage();
    // An edge other than "left" or "right", or a height that is not a number, is refused.
    Q_INVOKABLE void setMenuButtonPlace(const QString& edge, double y);

Q_SIGNALS:
    void themeModeChanged();
    void languageCodeChanged();
    void currencyChanged();
    void isFrChanged();
    void menuButtonEdgeChanged();
    void menuButtonYChanged();
    // After a change of language or currency.
    void stringsChanged();

private:
    void apply(const QString& themeMode, const QString& languageCode, const QString& currency);
    void applyMenuButtonPlace(const QString& edge, double y);
    static void store(const char* key, const QVariant& value);

    QString m_themeMode;
    QString m_languageCode;
    QString m_currency;
    QString m_menuButtonEdge;
    double m_menuButtonY = 0;
    AppStringsObject* m_strings;
};
