#include "TestServer.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

TestServer::TestServer()
{
    // Named by CTest in every test's environment, so no build path is compiled in.
    m_process.setProgram(qEnvironmentVariable("KOLAVIA_SERVER_BIN"));
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setReadChannel(QProcess::StandardOutput);
}

TestServer::~TestServer()
{
    stop();
}

QString TestServer::dataDir() const
{
    return m_dir.filePath(QStringLiteral("data"));
}

bool TestServer::start(QStringList extraArgs)
{
    m_error.clear();
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    if (m_process.program().isEmpty()) {
        m_error = QStringLiteral("KOLAVIA_SERVER_BIN does not name kolavia-server (run the tests through ctest)");
        return false;
    }
    QStringList args{QStringLiteral("--listen"), m_listen,
                     QStringLiteral("--db"), QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("kolavia.db")),
                     QStringLiteral("--data-dir"), dataDir(),
                     // Every account a test suite creates comes from loopback: the per-address limit is
                     // raised so that a suite's registrations never reach it.
                     QStringLiteral("--max-registrations"), QStringLiteral("1000"),
                     // No client test is about the hash itself: the cheapest one keeps sign-ups quick.
                     QStringLiteral("--password-hash-cost"), QStringLiteral("test")};
    args += extraArgs;
    m_process.setArguments(args);
    m_process.start();
    if (!m_process.waitForStarted(10000)) {
        m_error = m_process.errorString();
        return false;
    }
    static const QRegularExpression listening(QStringLiteral("listening on (http://\\S+)"));
    QDeadlineTimer deadline(30000);
    QByteArray seen;
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        if (!m_process.canReadLine() && !m_process.waitForReadyRead(int(deadline.remainingTime())))
            continue;
        while (m_process.canReadLine()) {
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            seen += line.toUtf8() + '\n';
            const auto match = listening.match(line);
            if (match.hasMatch()) {
                m_baseUrl = match.captured(1);
                m_listen = m_baseUrl.mid(int(qstrlen("http://")));   // same port on a restart
                return true;
            }
        }
    }
    m_error = QStringLiteral("server did not start: ") + QString::fromUtf8(seen)
              + QString::fromUtf8(m_process.readAllStandardError());
    stop();
    return false;
}

void TestServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool TestServer::isRunning() const
{
    return m_process.state() == QProcess::Running;
}
