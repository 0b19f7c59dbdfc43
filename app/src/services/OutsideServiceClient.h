#pragma once

#include "core/WaitClock.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <optional>

// The HTTP client of one outside service (routing, weather): a connection pool of its own, never the
// session token, and one time limit that holds for connecting and again for each wait for bytes.
class OutsideServiceClient : public QObject
{
    Q_OBJECT

public:
    OutsideServiceClient(std::chrono::milliseconds timeout, QObject* parent);

    // The JSON body of a 2xx answer to GET `url`; none on any failure (no connection or no bytes in
    // time, an error status, a body that is not JSON). The time limits run on `clock`.
    QCoro::Task<std::optional<QJsonDocument>> getJson(QUrl url, WaitClock& clock);

private:
    QNetworkAccessManager m_network;
    std::chrono::milliseconds m_timeout;
};
