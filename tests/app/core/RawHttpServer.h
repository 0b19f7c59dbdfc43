#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <chrono>
#include <functional>

// A loopback HTTP peer that answers whatever bytes it is given, or nothing at all: it stands for a
// broken proxy or a stalled server, and records the requests it read.
class RawHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Reply
    {
        QByteArray answer;   // empty: keep the connection open without a byte in return
        std::chrono::milliseconds delay{0};
    };
    struct Request
    {
        QByteArray bytes;
        qint64 receivedMs;   // since the server was made
        QByteArray target() const;   // the request line's path and query, e.g. "/destinations?q=bar"
    };
    using Responder = std::function<Reply(const Request&)>;

    explicit RawHttpServer(QObject* parent = nullptr);

    // The first call picks a free port; later calls listen on the same one again.
    bool listen();
    // Stops listening: connections to the port are then refused.
    void close();
    bool isListening() const { return m_server.isListening(); }
    QString baseUrl() const;
    quint16 port() const { return m_port; }

    // An empty answer keeps every connection open without a byte in return.
    void setAnswer(QByteArray answer) { m_answer = std::move(answer); }
    // Chooses the reply for each request; replaces setAnswer's fixed answer until cleared.
    void setResponder(Responder responder) { m_responder = std::move(responder); }
    static QByteArray answer(int status, const QByteArray& contentType, const QByteArray& body);
    static QByteArray json(int status, const QByteArray& body) { return answer(status, "application/json", body); }

    QByteArray lastRequest() const { return m_lastRequest; }
    int requestCount() const { return int(m_requests.size()); }
    const QList<Request>& requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }
    QByteArray lastHeader(const QByteArray& name) const;

private:
    void onReadyRead(QTcpSocket* socket);
    void send(QPointer<QTcpSocket> socket, const QByteArray& answer);

    QTcpServer m_server;
    quint16 m_port = 0;
    QElapsedTimer m_clock;
    QByteArray m_answer;
    Responder m_responder;
    QByteArray m_lastRequest;
    QList<Request> m_requests;
    QList<QPointer<QTcpSocket>> m_sockets;
};
