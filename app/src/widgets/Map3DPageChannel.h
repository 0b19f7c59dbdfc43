#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

// The one object the map page sees through the web channel: commands go down as JSON texts, the
// page's events come back the same way. Nothing else of the app is reachable from the page.
class Map3DPageChannel : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void send(const QJsonObject& command);

    // Called by the page; a text that is not a JSON object is dropped.
    Q_INVOKABLE void report(const QString& event);

Q_SIGNALS:
    void command(const QString& json);
    void reported(const QJsonObject& event);
};
