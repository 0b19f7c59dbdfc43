/*
 * Accepts loopback connections and buffers each socket's bytes until a whole request has come: the
 * headers, then as many body bytes as Content-Length says. It then records the request and replies
 * with the responder's choice or the fixed answer, either at once or after a timer. After writing
 * the reply it disconnects from the peer. An empty answer leaves the socket open and silent.
 */
#include "RawHttpServer.h"

#include <QHostAddress>
#include <QTimer>

QByteArray RawHttpServer::Request::target() const
{
    // Only the first line is split on spaces: "GET /x?q=1 HTTP/1.1" gives "/x?q=1". A line of one
    // part gives an empty target.
    const QList<QByteArray> requestLine = bytes.left(bytes.indexOf("\r\n")).split(' ');
    return requestLine.size() >= 2 ? requestLine.at(1) : QByteArray();
}

RawHttpServer::RawHttpServer(QObject* parent) : QObject(parent)
{
    m_clock.start();
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            m_sockets.append(socket);
            // The buffer is kept as a property on each socket, so bytes that arrive in pieces pile
            // up for that connection alone.
            socket->setProperty("buffer", QByteArray());
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        }
    });
}

bool RawHttpServer::listen()
{
    if (!m_server.listen(QHostAddress::LocalHost, m_port))
        return false;
    // When m_port is 0, the first listen takes a free port. Keeping that port makes every later
    // listen reuse it, so baseUrl stays valid after a close.
    m_port = m_server.serverPort();
    return true;
}

void RawHttpServer::close()
{
    m_server.close();
    // Sockets already deleted are null through their QPointer and are skipped.
    for (const QPointer<QTcpSocket>& socket : std::as_const(m_sockets)) {
        if (socket)
            socket->abort();
    }
    m_sockets.clear();
}

QString RawHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QByteArray RawHttpServer::answer(int status, const QByteArray& contentType, const QByteArray& body)
{
    // The reason phrase is always "Status" whatever the code. Content-Length is counted from the
    // body so that the client reads exactly that much.
    return "HTTP/1.1 " + QByteArray::number(status) + " Status\r\nContent-Type: " + contentType
           + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

QByteArray RawHttpServer::lastHeader(const QByteArray& name) const
{
    const QList<QByteArray> lines = m_lastRequest.split('\n');
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        // The name is matched without regard to case. colon > 0 skips lines that start with a
        // colon, and the first matching line wins.
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

void RawHttpServer::onReadyRead(QTcpSocket* socket)
{
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", buffer);
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    // This is set before the body check because lastHeader reads Content-Length from this very
    // buffer.
    m_lastRequest = buffer;
    // With headers ending at index 100 and a Content-Length of 15, the request is whole at 119
    // bytes. A missing header counts as 0.
    if (buffer.size() < headerEnd + 4 + lastHeader("Content-Length").toLongLong())
        return;
    const Request request{buffer, m_clock.elapsed()};
    m_requests.append(request);
    const Reply reply = m_responder ? m_responder(request) : Reply{m_answer};
    // An empty answer sends nothing and keeps the connection open, which is how a stalled server
    // is shown.
    if (reply.answer.isEmpty())
        return;
    if (reply.delay.count() <= 0) {
        send(socket, reply.answer);
        return;
    }
    // The socket is captured as a QPointer so that send skips it if it is gone before the delay
    // ends.
    QTimer::singleShot(reply.delay, this, [this, target = QPointer<QTcpSocket>(socket), answer = reply.answer] {
        send(target, answer);
    });
}

void RawHttpServer::send(QPointer<QTcpSocket> socket, const QByteArray& answer)
{
    if (!socket)
        return;
    socket->write(answer);
    socket->disconnectFromHost();
}
