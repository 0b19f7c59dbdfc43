#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QCompass;

// The arrow that points from the user towards a target: the bearing between them, turned by the
// compass heading once the platform's compass has given one, kept as a count of turns that always moves
// the short way round, and the hint under it.
class DirectionArrowState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY languageCodeChanged)
    // {latitude, longitude}, or null while the user's position is unknown.
    Q_PROPERTY(QVariant start READ start WRITE setStart NOTIFY startChanged)
    Q_PROPERTY(double targetLatitude READ targetLatitude WRITE setTargetLatitude NOTIFY targetChanged)
    Q_PROPERTY(double targetLongitude READ targetLongitude WRITE setTargetLongitude NOTIFY targetChanged)
    Q_PROPERTY(bool active READ active NOTIFY arrowChanged)
    // The arrow's rotation in whole turns clockwise from straight up.
    Q_PROPERTY(double turns READ turns NOTIFY arrowChanged)
    Q_PROPERTY(QString hint READ hint NOTIFY arrowChanged)
    Q_PROPERTY(QString hintIcon READ hintIcon NOTIFY arrowChanged)
    Q_PROPERTY(bool headingKnown READ headingKnown NOTIFY arrowChanged)

public:
    enum class Hint { Straight, Uturn, Left, Right };

    explicit DirectionArrowState(QObject* parent = nullptr);

    // The hint for an angle relative to the way the user faces, in degrees (any value).
    static Hint hintFor(double angle);
    // The change in turns from `previous` to `angle` the short way round, in [-0.5, 0.5).
    static double turnStep(double previous, double angle);

    QString languageCode() const { return m_languageCode; }
    void setLanguageCode(const QString& code);
    QVariant start() const { return m_start; }
    void setStart(const QVariant& start);
    double targetLatitude() const { return m_targetLatitude; }
    void setTargetLatitude(double latitude);
    double targetLongitude() const { return m_targetLongitude; }
    void setTargetLongitude(double longitude);

    bool active() const { return m_angle.has_value(); }
    double turns() const { return m_turns; }
    QString hint() const;
    QString hintIcon() const;
    bool headingKnown() const { return m_heading.has_value(); }

    // A compass reading, degrees clockwise from north.
    void setHeading(double degrees);

Q_SIGNALS:
    void languageCodeChanged();
    void startChanged();
    void targetChanged();
    void arrowChanged();

private:
    void update();

    QString m_languageCode = QStringLiteral("fr");
    QVariant m_start;
    double m_targetLatitude = 0;
    double m_targetLongitude = 0;
    std::optional<double> m_heading;
    std::optional<double> m_angle;   // the last angle shown; none while there is no start
    double m_turns = 0;
    QCompass* m_compass = nullptr;
};
