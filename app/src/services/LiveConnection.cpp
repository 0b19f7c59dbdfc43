/*
 * Runs the one socket connection. start() bumps the attempt counter and calls open(), which reads
 * the stored token and opens the socket, or starts the retry timer when there is no token. Each
 * disconnect while running restarts the single-shot retry timer, which calls open() again.
 * Incoming text frames are parsed as JSON and dispatched by their `type` field to the registered
 * handlers.
 */
#include "services/LiveConnection.h"

#include "core/ApiConstants.h"
#include "core/AppConstants.h"
#include "core/TokenStore.h"

#include <QJsonDocument>
#include <QPointer>

LiveConnection::LiveConnection(QObject* parent) : QObject(parent)
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(AppConstants::liveReconnectPause);
    // Retries keep the current attempt number, since only start() and stop() change it.
    connect(&m_retry, &QTimer::timeout, this, [this] { open(); });
    connect(&m_socket, &QWebSocket::connected, this, &LiveConnection::onConnected);
    connect(&m_socket, &QWebSocket::disconnected, this, &LiveConnection::onDisconnected);
    connect(&m_socket, &QWebSocket::textMessageReceived, this, &LiveConnection::onText);
}

// The socket closes as it is destroyed, after this object's other members: its last signals must not
// reach them.
LiveConnection::~LiveConnection()
{
    m_socket.disconnect(this);
}

void LiveConnection::onFrame(const QString& type, Handler handler)
{
    // insert replaces any earlier handler for the same type.
    m_handlers.insert(type, std::move(handler));
}

void LiveConnection::start()
{
    if (m_running)
        return;
    m_running = true;
    // A new run starts as never opened, so its first connection does not emit `reconnected`.
    m_wasOpen = false;
    ++m_attempt;
    open();
}

void LiveConnection::stop()
{
    m_running = false;
    ++m_attempt;
    m_retry.stop();
    if (m_socket.state() != QAbstractSocket::UnconnectedState)
        m_socket.abort();
}

QCoro::Task<> LiveConnection::open()
{
    const quint64 attempt = m_attempt;
    QPointer<LiveConnection> self(this);
    const std::optional<QString> token = co_await TokenStore::read();
    // The token read may outlive this object, or a stop() and a later start() may happen
    // meanwhile; any of these drops the result.
    if (!self || attempt != m_attempt || !m_running)
        co_return;
    // Without a token nothing is opened, and open() runs again after the retry pause.
    if (!token || token->isEmpty()) {
        m_retry.start();
        co_return;
    }
    m_socket.open(QUrl(ApiConstants::chatSocketUrl(*token)));
}

void LiveConnection::onConnected()
{
    Q_EMIT connectedChanged();
    if (m_wasOpen)
        Q_EMIT reconnected();
    m_wasOpen = true;
}

// Also after an attempt that never opened: QWebSocket reports its failure this way too.
void LiveConnection::onDisconnected()
{
    Q_EMIT connectedChanged();
    if (m_running)
        m_retry.start();
}

void LiveConnection::onText(const QString& text)
{
    // Parse errors are not reported; such text is read as an empty object.
    const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
    const auto handler = m_handlers.constFind(frame.value(QLatin1String("type")).toString());
    if (handler != m_handlers.constEnd())
        (*handler)(frame);
}
