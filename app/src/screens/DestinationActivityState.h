#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class AppStrings;

// The planned activity at a place as the backend counts it: trips passing there today, tomorrow and
// this week. Hidden while loading fails or when nothing is planned.
class DestinationActivityState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString destinationId READ destinationId WRITE setDestinationId NOTIFY destinationIdChanged)
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY languageCodeChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY countsChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY countsChanged)
    // {text, tone} with tone "today", "tomorrow" or "week", for the counts above 0, in that order.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY countsChanged)

public:
    struct Counts
    {
        int today = 0;
        int tomorrow = 0;
        int thisWeek = 0;
    };
    struct Chip
    {
        QString text;
        QString tone;
        bool operator==(const Chip&) const = default;
    };

    explicit DestinationActivityState(QObject* parent = nullptr);

    QString destinationId() const { return m_destinationId; }
    void setDestinationId(const QString& id);
    QString languageCode() const { return m_languageCode; }
    void setLanguageCode(const QString& languageCode);
    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }
    QVariantList chips() const;

    static QList<Chip> chipsFor(const Counts& counts, const AppStrings& strings);

    Q_INVOKABLE void load();
    QCoro::Task<> loadAsync();

Q_SIGNALS:
    void destinationIdChanged();
    void languageCodeChanged();
    void countsChanged();

private:
    QString m_destinationId;
    QString m_languageCode = QStringLiteral("fr");
    bool m_loading = true;
    bool m_failed = false;
    Counts m_counts;
};
