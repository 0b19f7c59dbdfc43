#pragma once

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QObject>

#include <memory>
#include <stdexcept>

class CancelToken;

// The HTTP client of network pictures, separate from the backend client: its own connection pool,
// shorter time-outs, its own User-Agent and never the session token.
class ImageClient : public QObject
{
    Q_OBJECT

public:
    // A download that did not give a picture's bytes: transport failure, bad status, empty body.
    class Failure : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };
    // The download was cancelled through its token.
    class Cancelled : public std::runtime_error
    {
    public:
        Cancelled() : std::runtime_error("cancelled") {}
    };

    static ImageClient& instance();

    // The body of GET `url`; throws Failure or Cancelled.
    QCoro::Task<QByteArray> get(QString url, std::shared_ptr<CancelToken> cancel);

    static QByteArray userAgent();

    // The backend answers again after being out of reach: pictures that failed meanwhile are asked again.
    void retryFailed() { Q_EMIT retryFailedRequested(); }

Q_SIGNALS:
    void retryFailedRequested();

private:
    explicit ImageClient(QObject* parent);

    QNetworkAccessManager m_network;
};
