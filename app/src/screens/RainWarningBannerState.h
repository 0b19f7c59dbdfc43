#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The rain warning over a trip's stops: the names of the stops where rain is expected, in their order,
// in one sentence; nothing when there are none.
class RainWarningBannerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY languageCodeChanged)
    // Each stop as {name, weather}: its place's name and its weatherInfo, or null when unknown.
    Q_PROPERTY(QVariantList stops READ stops WRITE setStops NOTIFY stopsChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY textChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    explicit RainWarningBannerState(QObject* parent = nullptr);

    QString languageCode() const { return m_languageCode; }
    void setLanguageCode(const QString& code);
    QVariantList stops() const { return m_stops; }
    void setStops(const QVariantList& stops);

    bool shown() const { return !m_text.isEmpty(); }
    QString text() const { return m_text; }

Q_SIGNALS:
    void languageCodeChanged();
    void stopsChanged();
    void textChanged();

private:
    void update();

    QString m_languageCode = QStringLiteral("fr");
    QVariantList m_stops;
    QString m_text;
};
