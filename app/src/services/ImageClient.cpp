#include "services/ImageClient.h"

#include "core/ApiConstants.h"
#include "core/AppConstants.h"
#include "core/DeleteLater.h"
#include "services/CancelToken.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QNetworkReply>
#include <QTimer>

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
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(m_network.get(requestFor(url)));
    QObject::connect(cancel.get(), &CancelToken::cancelled, reply.get(), &QNetworkReply::abort, Qt::QueuedConnection);

    // The connect time-out ends with the first sign of an open connection.
    QTimer connectTimer;
    connectTimer.setSingleShot(true);
    QObject::connect(&connectTimer, &QTimer::timeout, reply.get(), &QNetworkReply::abort);
    QObject::connect(reply.get(), &QNetworkReply::requestSent, &connectTimer, qOverload<>(&QTimer::stop));
    QObject::connect(reply.get(), &QNetworkReply::encrypted, &connectTimer, qOverload<>(&QTimer::stop));
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &connectTimer, qOverload<>(&QTimer::stop));
    connectTimer.start(AppConstants::imageConnectTimeout);

    co_await reply.get();
    connectTimer.stop();

    if (cancel->isCancelled())
        throw Cancelled();
    if (reply->error() != QNetworkReply::NoError)
        throw Failure(reply->errorString().toStdString());
    QByteArray bytes = reply->readAll();
    if (bytes.isEmpty())
        throw Failure("empty body");
    co_return bytes;
}
