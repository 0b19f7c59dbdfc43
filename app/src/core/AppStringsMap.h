#pragma once

#include "core/AppStrings.h"

#include <QQmlPropertyMap>

// The string table as QML sees it: one key per AppStrings getter (`s.loadingMessage`), updated in place
// when the language changes, and the parameterised texts and price formats as methods.
class AppStringsMap : public QQmlPropertyMap
{
    Q_OBJECT

public:
    explicit AppStringsMap(QObject* parent = nullptr);

    // Called by the settings store whenever the language or the currency changes.
    void update(const QString& languageCode, const QString& currency);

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

private:
    AppStrings m_strings;
    QString m_currency;
};
