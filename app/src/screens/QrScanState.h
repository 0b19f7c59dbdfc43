#pragma once

#include "models/Destination.h"
#include "providers/DestinationProvider.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The QR scanner: each code read (by the camera or from an image file) names a place by its link or its
// bare id; the place is looked up and handed on through destinationFound. While one code is being
// looked up the others are ignored; a code that failed can be read again at once.
class QrScanState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(DestinationProvider* destinations READ destinations WRITE setDestinations NOTIFY destinationsChanged)
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY languageCodeChanged)
    Q_PROPERTY(bool handling READ handling NOTIFY handlingChanged)
    Q_PROPERTY(bool resolving READ resolving NOTIFY resolvingChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)   // empty: none

public:
    enum class Problem { None, NotRecognised, NotFound, NoCodeInImage };

    explicit QrScanState(QObject* parent = nullptr);

    DestinationProvider* destinations() const { return m_destinations; }
    void setDestinations(DestinationProvider* destinations);
    QString languageCode() const { return m_languageCode; }
    void setLanguageCode(const QString& languageCode);
    bool handling() const { return m_handling; }
    bool resolving() const { return m_resolving; }
    Problem problem() const { return m_problem; }
    QString message() const;

    // The id a code's text names: the piece after "d" in the part after the first "#" (an app link
    // ".../app/#/d/{id}"), or the whole text when it holds neither "/" nor a space.
    static std::optional<QString> extractDestinationId(const QString& rawText);

    // One detection: the raw text of the first code seen; an empty text is no code.
    QCoro::Task<> detect(QString rawText);
    Q_INVOKABLE void onDetect(const QString& rawText);
    // Reads the first QR code of a picture file and handles it as a detection; an image without a
    // readable code says so.
    QCoro::Task<> readImage(QString path);
    Q_INVOKABLE void readImageFile(const QUrl& file);

Q_SIGNALS:
    void destinationsChanged();
    void languageCodeChanged();
    void handlingChanged();
    void resolvingChanged();
    void messageChanged();
    void destinationFound(const Destination& destination);

private:
    void setHandling(bool handling);
    void setResolving(bool resolving);
    void setProblem(Problem problem);

    QPointer<DestinationProvider> m_destinations;
    QString m_languageCode;
    bool m_handling = false;
    bool m_resolving = false;
    Problem m_problem = Problem::None;
};
