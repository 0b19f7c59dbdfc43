#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// A loopback HTTP peer that answers whatever bytes it is given, or nothing at all: it stands for a
// broken proxy or a stalled server, and records the last request it read.
class RawHttpServer : public QObject
{
    Q_OBJECT

public:
    explicit RawHttpServer(QObject* parent = nullptr);

    // The first call picks a free port; later calls listen on the same one again.
    bool listen();
    // Stops listening: connections to the port are then refused.
    void close();
    QString baseUrl() const;

    // An empty answer keeps every connection open without a byte in return.
    void setAnswer(QByteArray answer) { m_answer = std::move(answer); }
    static QByteArray answer(int status, const QByteArray& contentType, const QByteArray& body);

    QByteArray lastRequest() const { return m_lastRequest; }
    int requestCount() const { return m_requestCount; }
    QByteArray lastHeader(const QByteArray& name) const;

private:
    void onReadyRead(QTcpSocket* socket);

    QTcpServer m_server;
    quint16 m_port = 0;
    QByteArray m_answer;
    QByteArray m_lastRequest;
    int m_requestCount = 0;
    QList<QPointer<QTcpSocket>> m_sockets;
};
