/*
 * Keeps the theme mode, language, currency and menu button place in memory and in QSettings.
 * load() reads them all at start. Each setter goes through apply() or applyMenuButtonPlace() to
 * update the fields and signal, then store() writes only the key it changed. apply() also
 * refreshes the shared string table and passes the language to the ApiClient on every call.
 */
#include "providers/SettingsProvider.h"

#include "core/ApiClient.h"
#include "core/AppConstants.h"
#include "core/AppStringsKeywordTexts.h"
#include "core/NotifyingAssign.h"

#include <QSettings>

#include <cmath>

namespace {

// Any value but light or dark becomes system, including the empty string of a missing key.
QString themeModeFrom(const QString& stored)
{
    if (stored == QLatin1String(AppConstants::themeLight) || stored == QLatin1String(AppConstants::themeDark))
        return stored;
    return QString::fromLatin1(AppConstants::themeSystem);
}

// An edge of left or right and a finite height are both needed, so NaN or infinity is refused like
// a bad edge.
bool isMenuButtonPlace(const QString& edge, double y)
{
    return (edge == QLatin1String(AppConstants::edgeLeft) || edge == QLatin1String(AppConstants::edgeRight))
           && std::isfinite(y);
}

}   // namespace

// Until load() runs the values are system, French and FCFA, and the menu button edge stays empty,
// which counts as never dropped.
SettingsProvider::SettingsProvider(QObject* parent)
    : QObject(parent),
      m_themeMode(QString::fromLatin1(AppConstants::themeSystem)),
      m_languageCode(QString::fromLatin1(AppConstants::french)),
      m_currency(QString::fromLatin1(AppConstants::currencyFcfa)),
      m_strings(new AppStringsKeywordTexts(this))
{
}

AppStringsObject* SettingsProvider::stringsObject() const
{
    return m_strings;
}

QCoro::Task<> SettingsProvider::load()
{
    const QSettings settings;
    // Only the theme mode is checked; language and currency are taken as stored, with French and
    // FCFA when the key is absent.
    apply(themeModeFrom(settings.value(QLatin1String(AppConstants::themeModeKey)).toString()),
          settings.value(QLatin1String(AppConstants::languageCodeKey), QString::fromLatin1(AppConstants::french))
              .toString(),
          settings.value(QLatin1String(AppConstants::currencyKey), QString::fromLatin1(AppConstants::currencyFcfa))
              .toString());
    bool yIsNumber = false;
    const double y = settings.value(QLatin1String(AppConstants::menuButtonYKey)).toDouble(&yIsNumber);
    const QString edge = settings.value(QLatin1String(AppConstants::menuButtonEdgeKey)).toString();
    if (yIsNumber && isMenuButtonPlace(edge, y))
        applyMenuButtonPlace(edge, y);
    co_return;
}

void SettingsProvider::setThemeMode(const QString& mode)
{
    // The stored value is the checked one, so an unknown mode is written as system.
    apply(themeModeFrom(mode), m_languageCode, m_currency);
    store(AppConstants::themeModeKey, m_themeMode);
}

void SettingsProvider::setLanguage(const QString& code)
{
    apply(m_themeMode, code, m_currency);
    store(AppConstants::languageCodeKey, m_languageCode);
}

void SettingsProvider::setCurrency(const QString& code)
{
    apply(m_themeMode, m_languageCode, code);
    store(AppConstants::currencyKey, m_currency);
}

void SettingsProvider::toggleLanguage()
{
    // Only French goes to English; any other code goes to French, so "de" becomes "fr".
    setLanguage(QString::fromLatin1(m_languageCode == QLatin1String(AppConstants::french) ? AppConstants::english
                                                                                         : AppConstants::french));
}

void SettingsProvider::setMenuButtonPlace(const QString& edge, double y)
{
    // A refused place changes neither the fields nor the stored keys.
    if (!isMenuButtonPlace(edge, y))
        return;
    applyMenuButtonPlace(edge, y);
    store(AppConstants::menuButtonEdgeKey, m_menuButtonEdge);
    store(AppConstants::menuButtonYKey, m_menuButtonY);
}

void SettingsProvider::applyMenuButtonPlace(const QString& edge, double y)
{
    assignAndNotify(this, m_menuButtonEdge, edge, &SettingsProvider::menuButtonEdgeChanged);
    assignAndNotify(this, m_menuButtonY, y, &SettingsProvider::menuButtonYChanged);
}

// The string table is brought up to date before any signal, so a listener of any of them reads the new
// texts.
void SettingsProvider::apply(const QString& themeMode, const QString& languageCode, const QString& currency)
{
    // Read before any field changes, so the check below sees a switch either way.
    const bool wasFr = isFr();
    // The string table depends only on language and currency; a theme change alone neither
    // rebuilds it nor emits stringsChanged.
    const bool stringsChange = languageCode != m_languageCode || currency != m_currency;
    if (stringsChange)
        m_strings->update(languageCode, currency);
    ApiClient::instance().setLanguageCode(languageCode);
    assignAndNotify(this, m_themeMode, themeMode, &SettingsProvider::themeModeChanged);
    assignAndNotify(this, m_languageCode, languageCode, &SettingsProvider::languageCodeChanged);
    assignAndNotify(this, m_currency, currency, &SettingsProvider::currencyChanged);
    if (isFr() != wasFr)
        Q_EMIT isFrChanged();
    if (stringsChange)
        Q_EMIT stringsChanged();
}

// A failed write keeps the new value for this run; the next start reads the old one.
void SettingsProvider::store(const char* key, const QVariant& value)
{
    QSettings settings;
    settings.setValue(QLatin1String(key), value);
    // sync() writes the value out now rather than at a later flush.
    settings.sync();
}
