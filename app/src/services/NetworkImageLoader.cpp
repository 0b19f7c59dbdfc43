/*
 * Drives one picture download for QML. setUrl, retry, componentComplete and the client's retry
 * signal all go through start(). start() cancels the running load, answers from the shared byte
 * cache when it can, and otherwise launches the detached load() coroutine with a new CancelToken.
 * load() fills the cache and reports back through setStatus(), whose single changed() signal
 * covers status, attempts and source together.
 */
#include "services/NetworkImageLoader.h"

#include "core/AppConstants.h"
#include "core/WaitClock.h"
#include "services/CancelToken.h"
#include "services/ImageByteCache.h"
#include "services/ImageClient.h"

#include <QUrl>

NetworkImageLoader::NetworkImageLoader(QObject* parent) : QObject(parent), m_clock(&WaitClock::system())
{
    // Only a failed load restarts; a loader that is loading or already shows its picture is left
    // alone, so this signal never resets its attempts.
    connect(&ImageClient::instance(), &ImageClient::retryFailedRequested, this, [this] {
        if (m_status == Status::Failed)
            start();
    });
}

NetworkImageLoader::~NetworkImageLoader()
{
    cancelRunning();
}

void NetworkImageLoader::setUrl(const QString& url)
{
    // The same URL is skipped only once a load has begun; before that, setting an unchanged URL
    // (even "") still starts a load.
    if (m_started && url == m_url)
        return;
    m_url = url;
    Q_EMIT urlChanged();
    start();
}

QString NetworkImageLoader::status() const
{
    switch (m_status) {
    case Status::Loading:
        return QStringLiteral("loading");
    case Status::Success:
        return QStringLiteral("success");
    case Status::Failed:
        return QStringLiteral("failed");
    }
    return {};
}

QString NetworkImageLoader::source() const
{
    return m_status == Status::Success ? sourceFor(m_url) : QString();
}

QString NetworkImageLoader::sourceFor(const QString& url)
{
    return QStringLiteral("image://") + QLatin1String(AppConstants::imageProviderId) + QLatin1Char('/')
           + QString::fromLatin1(QUrl::toPercentEncoding(url));
}

void NetworkImageLoader::componentComplete()
{
    if (!m_started)
        start();
}

void NetworkImageLoader::retry()
{
    start();
}

void NetworkImageLoader::start()
{
    cancelRunning();
    m_started = true;
    m_attempts = 0;
    if (ImageByteCache::instance().get(m_url)) {
        setStatus(Status::Success);
        return;
    }
    setStatus(Status::Loading);
    if (m_url.isEmpty()) {
        setStatus(Status::Failed);
        return;
    }
    // Each load gets its own token; the old one was cancelled above, so a late answer of the
    // previous load() finds its token cancelled and leaves this loader alone.
    m_cancel = std::make_shared<CancelToken>();
    load(QPointer<NetworkImageLoader>(this), m_url, m_cancel, *m_clock);
}

void NetworkImageLoader::cancelRunning()
{
    if (m_cancel)
        m_cancel->cancel();
    m_cancel.reset();
}

void NetworkImageLoader::setStatus(Status status)
{
    m_status = status;
    Q_EMIT changed();
}

// Runs on after the loader is gone or has moved on; it touches the loader only while `cancel` is still
// the loader's current token, which a new URL, a retry or the destructor cancels. The clock outlives it.
QCoro::Task<> NetworkImageLoader::load(QPointer<NetworkImageLoader> self, QString url,
                                       std::shared_ptr<CancelToken> cancel, WaitClock& clock)
{
    for (int attempt = 1; attempt <= AppConstants::imageAttempts; ++attempt) {
        std::optional<QByteArray> bytes;
        try {
            bytes = co_await ImageClient::instance().get(url, cancel);
        } catch (const ImageClient::Cancelled&) {
            co_return;
        } catch (const ImageClient::Failure&) {
        }
        if (bytes)
            ImageByteCache::instance().insert(url, *bytes);
        // The bytes went into the cache before this check, so even a load whose loader is gone or
        // has moved on leaves them for the next loader of that URL.
        if (!self || cancel->isCancelled())
            co_return;
        if (bytes) {
            self->setStatus(Status::Success);
            co_return;
        }
        self->m_attempts = attempt;
        Q_EMIT self->changed();
        if (attempt == AppConstants::imageAttempts)
            break;
        // The wait grows with the attempt: with a 600 ms step, 600 ms after the first failure and
        // 1200 ms after the second. A false result ends the load without touching the loader.
        const bool waited = co_await CancelToken::sleepFor(attempt * AppConstants::imageRetryStep, cancel, clock);
        if (!waited || !self)
            co_return;
    }
    // Reached only through the break, just after the self and cancel checks, so the loader still
    // exists here.
    self->setStatus(Status::Failed);
}
