/*
 * Downloads picture bytes through its own network manager, with a transfer time limit, a connect
 * watch and its own User-Agent header. get() checks the cancel token before the request and after
 * the reply finishes. Every error, cancellation or empty body becomes an exception.
 */
#include "services/ImageClient.h"

#include "core/ApiConstants.h"
#include "core/AppConstants.h"
#include "core/ConnectWatch.h"
#include "core/DeleteLater.h"
#include "services/CancelToken.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QNetworkReply>

namespace {

QNetworkRequest requestFor(const QString& url)
{
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(int(AppConstants::imageReceiveTimeout.count()));
    request.setRawHeader("User-Agent", ImageClient::userAgent());
    return request;
}

}   // namespace

ImageClient::ImageClient(QObject* parent) : QObject(parent)
{
}

ImageClient& ImageClient::instance()
{
    static ImageClient* const client = new ImageClient(QCoreApplication::instance());
    return *client;
}

QByteArray ImageClient::userAgent()
{
    return "KolaviaVuredar/1.0 (+" + ApiConstants::baseUrl().toUtf8() + ")";
}

QCoro::Task<QByteArray> ImageClient::get(QString url, std::shared_ptr<CancelToken> cancel)
{
    if (cancel->isCancelled())
        throw Cancelled();
    // DeleteLater disposes of the reply when the coroutine frame ends, whether it returns or
    // throws.
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(m_network.get(requestFor(url)));
    // The connection is queued, so a cancel() called from an owner's destructor aborts the reply
    // later, not inside cancel().
    QObject::connect(cancel.get(), &CancelToken::cancelled, reply.get(), &QNetworkReply::abort, Qt::QueuedConnection);

    ConnectWatch connectWatch(reply.get(), AppConstants::imageConnectTimeout, false);

    co_await reply.get();
    connectWatch.stop();

    // Checked before the error: an aborted reply also reports an error, and it must surface as
    // Cancelled, not Failure.
    if (cancel->isCancelled())
        throw Cancelled();
    if (reply->error() != QNetworkReply::NoError)
        throw Failure(reply->errorString().toStdString());
    QByteArray bytes = reply->readAll();
    // A successful status with no bytes is still a failure, since there is no picture to show.
    if (bytes.isEmpty())
        throw Failure("empty body");
    co_return bytes;
}
