#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One place of the city catalogue, immutable once read. QML sees it as the value type `destination`.
struct Destination
{
    Q_GADGET
    QML_VALUE_TYPE(destination)

    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString quartier MEMBER quartier CONSTANT)
    Q_PROPERTY(QString category MEMBER category CONSTANT)
    Q_PROPERTY(QString description MEMBER description CONSTANT)
    Q_PROPERTY(QStringList tags MEMBER tags CONSTANT)
    Q_PROPERTY(QString image MEMBER image CONSTANT)
    Q_PROPERTY(QStringList images MEMBER images CONSTANT)
    Q_PROPERTY(int avgPriceFcfa MEMBER avgPriceFcfa CONSTANT)
    Q_PROPERTY(QString bestTime MEMBER bestTime CONSTANT)
    Q_PROPERTY(int popularity MEMBER popularity CONSTANT)
    Q_PROPERTY(QStringList reasons MEMBER reasons CONSTANT)
    Q_PROPERTY(double lat MEMBER lat CONSTANT)
    Q_PROPERTY(double lng MEMBER lng CONSTANT)
    Q_PROPERTY(QVariant foundedYear READ foundedYearValue CONSTANT)
    Q_PROPERTY(QVariant history READ historyValue CONSTANT)
    Q_PROPERTY(QVariant mapsUrl READ mapsUrlValue CONSTANT)
    Q_PROPERTY(QString imageUrl READ imageUrl CONSTANT)

public:
    QString id;
    QString name;
    QString quartier;
    QString category;
    QString description;
    QStringList tags;
    QString image;   // a backend path or a full URL
    QStringList images;
    int avgPriceFcfa = 0;   // 0 means free
    QString bestTime;       // free French wording, read by isLikelyOpenNow
    int popularity = 0;
    QStringList reasons;    // why it is recommended; only on recommendations
    double lat = 0;
    double lng = 0;
    std::optional<int> foundedYear;
    std::optional<QString> history;
    std::optional<QString> mapsUrl;

    // Throws ParseError when `id` or `name` is missing or a present member has the wrong type.
    static Destination fromJson(const QJsonObject& json);

    // Estimated from the best-time text; open whenever the text says nothing it recognises.
    bool isLikelyOpenNow(const QDateTime& now) const;
    Q_INVOKABLE bool isLikelyOpenNow() const;

    QString imageUrl() const;
    QVariant foundedYearValue() const;
    QVariant historyValue() const;
    QVariant mapsUrlValue() const;

    bool operator==(const Destination&) const = default;
};

Q_DECLARE_METATYPE(Destination)
