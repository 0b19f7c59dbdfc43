/*
 * Sends commands to the page as compact JSON text, and passes on only those page reports that
 * parse as JSON objects.
 */
#include "widgets/Map3DPageChannel.h"

#include <QJsonDocument>

void Map3DPageChannel::send(const QJsonObject& command)
{
    Q_EMIT this->command(QString::fromUtf8(QJsonDocument(command).toJson(QJsonDocument::Compact)));
}

void Map3DPageChannel::report(const QString& event)
{
    const QJsonDocument document = QJsonDocument::fromJson(event.toUtf8());
    if (document.isObject())
        Q_EMIT reported(document.object());
}
