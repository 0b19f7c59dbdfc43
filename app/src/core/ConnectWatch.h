#pragma once

#include <QObject>
#include <QTcpSocket>
#include <QTimer>

#include <chrono>

class QNetworkReply;

// The connect time-out of one request: the reply is aborted when it has not connected in time.
// Qt 6.4 says that a request went out (QNetworkReply::requestSent) only when it carries a body; for one
// without, the time-out can come while the server is merely slow to answer. So when it comes with no sign
// of a connection, the server's port is asked directly whether it takes connections: if it does, the
// request goes on under its receive time-out; if it does not within the probe's time, it is aborted.
class ConnectWatch : public QObject
{
    Q_OBJECT

public:
    ConnectWatch(QNetworkReply* reply, std::chrono::milliseconds timeout, bool carriesBody);

    // Aborted for want of a connection.
    bool timedOut() const { return m_timedOut; }
    // The request went out, or the server's port took a connection.
    bool connected() const { return m_connected; }
    void stop();

private:
    void markConnected();
    void expire();
    void giveUp();

    QNetworkReply* m_reply;
    bool m_carriesBody;
    bool m_connected = false;
    bool m_timedOut = false;
    QTimer m_timer;
    QTcpSocket m_probe;
};
