/*
 * Aborts a reply that shows no sign of connecting before its timer ends. Any sign of a connection
 * stops both the timer and the probe. When the timer ends, a request that carries a body, or one
 * whose probe has already started, is given up. Otherwise a TCP probe goes to the URL's host and
 * port, with the probe time-out.
 */
#include "core/ConnectWatch.h"

#include "core/AppConstants.h"

#include <QNetworkReply>

ConnectWatch::ConnectWatch(QNetworkReply* reply, std::chrono::milliseconds timeout, bool carriesBody)
    : m_reply(reply), m_carriesBody(carriesBody)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ConnectWatch::expire);
    connect(reply, &QNetworkReply::requestSent, this, &ConnectWatch::markConnected);
    // Any other sign of an open connection counts as well.
    connect(reply, &QNetworkReply::encrypted, this, &ConnectWatch::markConnected);
    connect(reply, &QNetworkReply::metaDataChanged, this, &ConnectWatch::markConnected);
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64) {
        if (sent > 0)
            markConnected();
    });
    connect(&m_probe, &QTcpSocket::connected, this, &ConnectWatch::markConnected);
    connect(&m_probe, &QTcpSocket::errorOccurred, this, &ConnectWatch::giveUp);
    m_timer.start(timeout);
}

void ConnectWatch::stop()
{
    m_timer.stop();
    // Disconnected before the abort so that late signals from the probe no longer reach
    // markConnected or giveUp.
    m_probe.disconnect(this);
    m_probe.abort();
}

void ConnectWatch::markConnected()
{
    m_connected = true;
    stop();
}

void ConnectWatch::expire()
{
    if (m_connected)
        return;
    // On a second expiry the probe has already been started and still has not connected, so the
    // request is given up.
    if (m_carriesBody || m_probe.state() != QAbstractSocket::UnconnectedState) {
        giveUp();
        return;
    }
    const QUrl url = m_reply->url();
    // When the URL names no port, 443 is used for https and 80 for anything else.
    m_probe.connectToHost(url.host(), quint16(url.port(url.scheme() == QLatin1String("https") ? 443 : 80)));
    m_timer.start(AppConstants::connectProbeTimeout);
}

void ConnectWatch::giveUp()
{
    // Both the probe's error and the timer can lead here, and the reply is aborted only once.
    if (m_connected || m_timedOut)
        return;
    m_timedOut = true;
    stop();
    m_reply->abort();
}
