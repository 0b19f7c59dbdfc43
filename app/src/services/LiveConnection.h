#pragma once

#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <QWebSocket>

#include <functional>

// The app's one live socket to the backend for the whole signed-in run (`/ws/chat?token=`). Each attempt
// takes the token stored at that moment, so a token rotated by an avatar change is not refused forever;
// after a close or a failure it tries again 4 s later. Frames are handed by their `type` to the handler
// the stores registered; frames missed while it was closed are not replayed, so `reconnected` asks the
// stores to reload.
class LiveConnection : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void(const QJsonObject& frame)>;

    explicit LiveConnection(QObject* parent = nullptr);
    ~LiveConnection() override;

    // The dispatch table: one handler per frame type; other types are ignored.
    void onFrame(const QString& type, Handler handler);
    void start();
    void stop();
    bool connected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }

Q_SIGNALS:
    void connectedChanged();
    // Open again after a close: what changed meanwhile was not heard.
    void reconnected();

private:
    QCoro::Task<> open();
    void onConnected();
    void onDisconnected();
    void onText(const QString& text);

    QWebSocket m_socket;
    QTimer m_retry;
    QHash<QString, Handler> m_handlers;
    bool m_running = false;
    bool m_wasOpen = false;
    quint64 m_attempt = 0;   // bumped by start() and stop(): an attempt of an earlier run is dropped
};
