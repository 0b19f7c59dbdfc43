#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The real kolavia-server as a child process: a fresh SQLite database and data folder per instance,
// listening on a free loopback port. stop() and start() again keep the same port and database, so a
// test can take the backend away and bring it back.
class TestServer
{
public:
    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Starts the server and waits for its "listening on" line; false (with errorText()) on failure.
    bool start(QStringList extraArgs = {});
    void stop();
    bool isRunning() const;

    QString baseUrl() const { return m_baseUrl; }   // "http://127.0.0.1:PORT", no trailing slash
    QString dataDir() const;
    QString errorText() const { return m_error; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_baseUrl;
    QString m_listen = QStringLiteral("127.0.0.1:0");
    QString m_error;
};
