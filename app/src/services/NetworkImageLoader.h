#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class CancelToken;
class WaitClock;

// The download behind NetworkImageSafe: up to three attempts with waits of 600 ms and 1200 ms between
// them, the shared picture cache first. Once loaded, `source` is the "image://netcache/..." address the
// view's Image shows. A new URL, retry() or the end of the loader cancels the running download and wait.
// A failed load starts again by itself when ImageClient::retryFailed() says the backend answers again.
class NetworkImageLoader : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QString status READ status NOTIFY changed)   // "loading" | "success" | "failed"
    Q_PROPERTY(int attempts READ attempts NOTIFY changed)   // failed attempts of the current load
    Q_PROPERTY(QString source READ source NOTIFY changed)   // empty until loaded

public:
    enum class Status { Loading, Success, Failed };

    explicit NetworkImageLoader(QObject* parent = nullptr);
    ~NetworkImageLoader() override;

    QString url() const { return m_url; }
    void setUrl(const QString& url);
    QString status() const;
    Status state() const { return m_status; }
    int attempts() const { return m_attempts; }
    QString source() const;

    void classBegin() override {}
    // A loader whose URL QML never set (or set to "") still ends in "failed".
    void componentComplete() override;

    // Starts a full cycle of three attempts again.
    Q_INVOKABLE void retry();

    // The clock of the waits between attempts; the system's unless a test moves its own. Applies from
    // the next load.
    void setClock(WaitClock& clock) { m_clock = &clock; }

    // The provider address of a URL's cached bytes.
    static QString sourceFor(const QString& url);

Q_SIGNALS:
    void urlChanged();
    void changed();

private:
    void start();
    void cancelRunning();
    void setStatus(Status status);
    static QCoro::Task<> load(QPointer<NetworkImageLoader> self, QString url, std::shared_ptr<CancelToken> cancel,
                              WaitClock& clock);

    QString m_url;
    bool m_started = false;
    Status m_status = Status::Loading;
    int m_attempts = 0;
    std::shared_ptr<CancelToken> m_cancel;
    WaitClock* m_clock;
};
