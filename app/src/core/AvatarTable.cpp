/*
 * Exposes the avatar lookup to QML, turning an absent emoji into an empty string.
 */
#include "core/AvatarTable.h"

#include "core/Avatars.h"

AvatarTable::AvatarTable(QObject* parent) : QObject(parent)
{
}

QString AvatarTable::emojiFor(const QString& key)
{
    return emojiForAvatar(key).value_or(QString());
}
