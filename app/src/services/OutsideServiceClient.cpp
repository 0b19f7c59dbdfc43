#include "services/OutsideServiceClient.h"

#include "core/DeleteLater.h"

#include <QCoroNetworkReply>
#include <QNetworkReply>

#include <functional>
#include <memory>

OutsideServiceClient::OutsideServiceClient(std::chrono::milliseconds timeout, QObject* parent)
    : QObject(parent), m_timeout(timeout)
{
}

QCoro::Task<std::optional<QJsonDocument>> OutsideServiceClient::getJson(QUrl url, WaitClock& clock)
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(m_network.get(request));

    // Lives exactly as long as this call: the clock's call-backs below die with it.
    QObject watch;
    std::chrono::milliseconds lastActivity = clock.now();
    const auto markActivity = [&] { lastActivity = clock.now(); };
    QObject::connect(reply.get(), &QNetworkReply::requestSent, &watch, markActivity);
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &watch, markActivity);
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &watch, markActivity);

    // One check per time limit: it gives up when nothing happened for that long, else looks again when
    // the limit would next run out.
    std::function<void()> check = [&] {
        const std::chrono::milliseconds idle = clock.now() - lastActivity;
        if (idle >= m_timeout) {
            reply->abort();
            return;
        }
        clock.callAfter(m_timeout - idle, &watch, check);
    };
    clock.callAfter(m_timeout, &watch, check);

    co_await reply.get();

    if (reply->error() != QNetworkReply::NoError)
        co_return std::nullopt;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299)
        co_return std::nullopt;
    QJsonParseError parseError;
    QJsonDocument document = QJsonDocument::fromJson(reply->readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        co_return std::nullopt;
    co_return document;
}
