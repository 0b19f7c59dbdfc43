#include "providers/SettingsProvider.h"

#include "core/AppConstants.h"
#include "core/AppStringsMap.h"

#include <QSettings>

namespace {

QString themeModeFrom(const QString& stored)
{
    if (stored == QLatin1String(AppConstants::themeLight) || stored == QLatin1String(AppConstants::themeDark))
        return stored;
    return QString::fromLatin1(AppConstants::themeSystem);
}

}   // namespace

SettingsProvider::SettingsProvider(QObject* parent)
    : QObject(parent),
      m_themeMode(QString::fromLatin1(AppConstants::themeSystem)),
      m_languageCode(QString::fromLatin1(AppConstants::french)),
      m_currency(QString::fromLatin1(AppConstants::currencyFcfa)),
      m_strings(new AppStringsMap(this))
{
}

QObject* SettingsProvider::stringsObject() const
{
    return m_strings;
}

QCoro::Task<> SettingsProvider::load()
{
    const QSettings settings;
    m_themeMode = themeModeFrom(settings.value(QLatin1String(AppConstants::themeModeKey)).toString());
    m_languageCode = settings.value(QLatin1String(AppConstants::languageCodeKey), QString::fromLatin1(AppConstants::french))
                         .toString();
    m_currency = settings.value(QLatin1String(AppConstants::currencyKey), QString::fromLatin1(AppConstants::currencyFcfa))
                     .toString();
    notify();
    co_return;
}

void SettingsProvider::setThemeMode(const QString& mode)
{
    m_themeMode = themeModeFrom(mode);
    notify();
    store(AppConstants::themeModeKey, m_themeMode);
}

void SettingsProvider::setLanguage(const QString& code)
{
    m_languageCode = code;
    notify();
    store(AppConstants::languageCodeKey, m_languageCode);
}

void SettingsProvider::setCurrency(const QString& code)
{
    m_currency = code;
    notify();
    store(AppConstants::currencyKey, m_currency);
}

void SettingsProvider::toggleLanguage()
{
    setLanguage(QString::fromLatin1(m_languageCode == QLatin1String(AppConstants::french) ? AppConstants::english
                                                                                         : AppConstants::french));
}

void SettingsProvider::notify()
{
    m_strings->update(m_languageCode, m_currency);
    Q_EMIT changed();
}

// A failed write keeps the new value for this run; the next start reads the old one.
void SettingsProvider::store(const char* key, const QString& value)
{
    QSettings settings;
    settings.setValue(QLatin1String(key), value);
    settings.sync();
}
