#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// The signed-in user as the backend describes it.
struct User
{
    QString id;
    QString fullName;
    QString email;
    QStringList preferences;        // interest keys, in the order chosen
    std::optional<QString> avatar;  // an avatar key, or none

    // Throws ParseError when a required member is missing or a member has the wrong type.
    static User fromJson(const QJsonObject& json);
    QJsonObject toJson() const;

    bool operator==(const User&) const = default;
};
