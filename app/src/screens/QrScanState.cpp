/*
 * Turns a QR code's text into a place. extractDestinationId parses the id; detect looks it up
 * through the DestinationProvider and emits destinationFound; readImage first decodes a picture
 * file through QrCodeReader and then goes to detect. m_handling blocks new detections from the
 * start of a lookup and is cleared only when the lookup fails, so after a place is found further
 * codes stay ignored. m_problem selects the localized message.
 */
#include "screens/QrScanState.h"

#include "core/AppStrings.h"
#include "core/NotifyingAssign.h"
#include "services/QrCodeReader.h"

QrScanState::QrScanState(QObject* parent) : QObject(parent)
{
}

void QrScanState::setDestinations(DestinationProvider* destinations)
{
    assignAndNotify(this, m_destinations, destinations, &QrScanState::destinationsChanged);
}

void QrScanState::setLanguageCode(const QString& languageCode)
{
    // The message depends on the language, so it is announced again only when the language really
    // changed and a message is showing.
    if (assignAndNotify(this, m_languageCode, languageCode, &QrScanState::languageCodeChanged)
        && m_problem != Problem::None)
        Q_EMIT messageChanged();
}

QString QrScanState::message() const
{
    const AppStrings strings(m_languageCode);
    switch (m_problem) {
    case Problem::None:
        return QString();
    case Problem::NotRecognised:
        return strings.qrNotRecognised();
    case Problem::NotFound:
        return strings.qrDestinationNotFound();
    case Problem::NoCodeInImage:
        return strings.qrNoCodeInImage();
    }
    return QString();
}

std::optional<QString> QrScanState::extractDestinationId(const QString& rawText)
{
    // Only the text after the first "#" is parsed as a path: ".../app/#/d/42" gives "/d/42", then
    // the pieces ["d","42"] and the id "42".
    const qsizetype hash = rawText.indexOf(QLatin1Char('#'));
    QString path = hash >= 0 ? rawText.mid(hash + 1) : rawText;
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    const QStringList pieces = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (pieces.size() >= 2 && pieces.first() == QLatin1String("d"))
        return pieces.at(1);
    // The fallback tests the whole raw text, not the path: "42" passes as a bare id, while "a b"
    // or "x/y" fail.
    if (!rawText.isEmpty() && !rawText.contains(QLatin1Char('/')) && !rawText.contains(QLatin1Char(' ')))
        return rawText;
    return std::nullopt;
}

void QrScanState::onDetect(const QString& rawText)
{
    detect(rawText);
}

QCoro::Task<> QrScanState::detect(QString rawText)
{
    // While a lookup runs, or for an empty text, the code is ignored without any message.
    if (m_handling || rawText.isEmpty())
        co_return;
    const std::optional<QString> id = extractDestinationId(rawText);
    if (!id) {
        // An unreadable code does not set handling, so the next code is tried at once.
        setProblem(Problem::NotRecognised);
        co_return;
    }
    setHandling(true);
    setResolving(true);
    setProblem(Problem::None);

    QPointer<QrScanState> self(this);
    std::optional<Destination> place;
    // Without a provider no lookup happens, and the code counts as not found.
    if (QPointer<DestinationProvider> destinations = m_destinations)
        place = co_await destinations->fetchById(*id);
    if (!self)
        co_return;
    if (!place) {
        setHandling(false);
        setResolving(false);
        setProblem(Problem::NotFound);
        co_return;
    }
    Q_EMIT destinationFound(*place);
}

void QrScanState::readImageFile(const QUrl& file)
{
    if (file.isEmpty())
        return;
    // Local file URLs become file paths; other URLs are passed on as their text.
    readImage(file.isLocalFile() ? file.toLocalFile() : file.toString());
}

QCoro::Task<> QrScanState::readImage(QString path)
{
    // The same guard runs again in detect, since a lookup may have started while the file was
    // being read.
    if (m_handling)
        co_return;
    QPointer<QrScanState> self(this);
    const std::optional<QString> text = co_await QrCodeReader::readFile(path);
    if (!self)
        co_return;
    if (!text || text->isEmpty()) {
        setProblem(Problem::NoCodeInImage);
        co_return;
    }
    co_await detect(*text);
}

void QrScanState::setHandling(bool handling)
{
    assignAndNotify(this, m_handling, handling, &QrScanState::handlingChanged);
}

void QrScanState::setResolving(bool resolving)
{
    assignAndNotify(this, m_resolving, resolving, &QrScanState::resolvingChanged);
}

void QrScanState::setProblem(Problem problem)
{
    assignAndNotify(this, m_problem, problem, &QrScanState::messageChanged);
}
