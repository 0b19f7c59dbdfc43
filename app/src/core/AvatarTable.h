#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The avatar table as QML sees it: the singleton `Avatars`.
class AvatarTable : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Avatars)
    QML_SINGLETON

public:
    explicit AvatarTable(QObject* parent = nullptr);

    // The emoji of an avatar key; empty for an empty or unknown key.
    Q_INVOKABLE static QString emojiFor(const QString& key);
};
