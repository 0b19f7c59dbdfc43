#pragma once

#include "core/AppStrings.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The string table as QML sees it (`App.settings.s`): one typed, read-only property per text under its
// QML name (`s.loadingMessage`, `s.delete`), all notified together when the language changes, and the
// texts with parameters and the price formats as methods. Typed properties let the QML tooling check
// every `s.<name>` of the views.
class AppStringsObject : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AppStringsObject is owned by SettingsProvider")
    // One Q_PROPERTY line per row of the text table, written at configure time by
    // AppStringProperties.cmake: moc does not expand the table's macro. The rows whose QML name is a
    // JavaScript keyword are in AppStringsKeywordTexts.
#include "AppStringProperties.h"

public:
    explicit AppStringsObject(QObject* parent = nullptr);

    // Called by the settings store whenever the language or the currency changes.
    void update(const QString& languageCode, const QString& currency);

#define KOLAVIA_FORWARD_GETTER(name, french, english) \
    QString name() const { return m_strings.name(); }
    KOLAVIA_BILINGUAL_TEXTS(KOLAVIA_FORWARD_GETTER)
#undef KOLAVIA_FORWARD_GETTER

    Q_INVOKABLE QString dayLabel(int n) const;
    Q_INVOKABLE QString stops(int n) const;
    Q_INVOKABLE QString sharedWith(int n) const;
    Q_INVOKABLE QString likesCount(int n) const;
    Q_INVOKABLE QString madeFor(const QString& firstName) const;
    Q_INVOKABLE QString rainWarning(const QString& places) const;
    Q_INVOKABLE QString budgetPlanned(const QString& amount) const;
    Q_INVOKABLE QString budgetEstimated(const QString& amount) const;
    Q_INVOKABLE QString shareDestinationText(const QString& name, const QString& quartier, const QString& link) const;
    Q_INVOKABLE QString shareItineraryText(const QString& title, int n, const QString& link) const;
    Q_INVOKABLE QString placesFound(int n) const;
    Q_INVOKABLE QString greeting(const QString& firstName) const;
    Q_INVOKABLE QString filtersRadius(const QString& distance) const;
    // In the current currency and language.
    Q_INVOKABLE QString formatPrice(qint64 amount) const;
    Q_INVOKABLE QString formatFcfa(qint64 amount) const;

Q_SIGNALS:
    // The texts changed language; not emitted for a new code that reads the same (one English for all).
    void textsChanged();

private:
    AppStrings m_strings;
    QString m_currency;
};
