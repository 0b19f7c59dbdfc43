/*
 * Starts a client app with posix_spawn, adds the given variables to this process's environment,
 * and gives the app a pipe on descriptor 3 for its "ready" lines. Call start() first.
 * waitForScreen() then reads that pipe until a "ready " line arrives, residentKiB() reads the
 * child's VmRSS from /proc, and stop() ends the child and closes the pipe. The destructor calls
 * stop(), so a forgotten process is still cleaned up.
 */
#include "AppProcess.h"

#include "BenchSettings.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace {

// The descriptor the app writes its "ready" lines to.
constexpr int readyFd = 3;

} // namespace

AppProcess::AppProcess(QString program, QMap<QString, QString> environment)
    : m_program(std::move(program))
    , m_environment(std::move(environment))
{
}

AppProcess::~AppProcess()
{
    stop();
}

bool AppProcess::start()
{
    int pipeEnds[2];
    // Both pipe ends are close-on-exec, so the only copy the child keeps is the one duplicated
    // onto descriptor 3.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        m_error = QStringLiteral("pipe failed");
        return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (auto it = m_environment.cbegin(); it != m_environment.cend(); ++it)
        environment.insert(it.key(), it.value());
    environment.insert(QStringLiteral("KOLAVIA_READY_FD"), QString::number(readyFd));
    // envp points into these byte arrays, so they must stay alive until posix_spawn returns.
    std::vector<QByteArray> texts;
    for (const QString& entry : environment.toStringList())
        texts.push_back(entry.toLocal8Bit());
    std::vector<char*> envp;
    for (QByteArray& text : texts)
        envp.push_back(text.data());
    envp.push_back(nullptr);
    QByteArray program = QFile::encodeName(m_program);
    char* argv[] = {program.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], readyFd);   // dup2 clears close-on-exec
    // The clock starts just before the spawn, so elapsed times include launching the app.
    m_clock.start();
    const int rc = posix_spawn(&m_pid, program.constData(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end, so read() returns 0 once the app and everything it spawned
    // have closed descriptor 3.
    close(pipeEnds[1]);
    m_ready = pipeEnds[0];
    if (rc != 0) {
        m_pid = -1;
        m_error = QStringLiteral("cannot start ") + m_program;
        return false;
    }
    return true;
}

std::optional<QString> AppProcess::waitForScreen(int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Whole buffered lines are used up before any new read, and lines without the prefix are
        // dropped. For example "ready 1234\n" returns "1234".
        if (const qsizetype newline = m_pending.indexOf('\n'); newline >= 0) {
            const QByteArray line = m_pending.left(newline);
            m_pending.remove(0, newline + 1);
            if (line.startsWith("ready "))
                return QString::fromUtf8(line.mid(int(qstrlen("ready "))));
            continue;
        }
        // The time left is counted against the whole timeout, so several partial reads together
        // never wait longer than timeoutMs.
        const qint64 left = timeoutMs - waited.elapsed();
        if (left <= 0 || m_ready < 0)
            return std::nullopt;
        pollfd watched{m_ready, POLLIN, 0};
        const int polled = poll(&watched, 1, int(left));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            return std::nullopt;
        char buffer[256];
        const ssize_t n = read(m_ready, buffer, sizeof buffer);
        if (n <= 0)
            return std::nullopt;   // the app ended
        m_pending.append(buffer, n);
    }
}

std::optional<qint64> AppProcess::residentKiB() const
{
    // A line such as "VmRSS:    51234 kB" is trimmed and split at spaces, which gives 51234.
    QFile status(QStringLiteral("/proc/%1/status").arg(m_pid));
    if (m_pid < 0 || !status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(int(qstrlen("VmRSS:"))).trimmed().split(' ').constFirst().toLongLong();
    }
    return std::nullopt;
}

void AppProcess::stop()
{
    if (m_pid > 0) {
        // The app first gets SIGTERM and is polled every 10 ms. After bench::processStopMs it is
        // killed with SIGKILL and reaped with a blocking wait.
        kill(m_pid, SIGTERM);
        QElapsedTimer waited;
        waited.start();
        while (waitpid(m_pid, nullptr, WNOHANG) == 0) {
            if (waited.elapsed() > bench::processStopMs) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, nullptr, 0);
                break;
            }
            QThread::msleep(10);
        }
        // Resetting the pid and descriptor makes a second stop(), such as the destructor's, do
        // nothing.
        m_pid = -1;
    }
    if (m_ready >= 0) {
        close(m_ready);
        m_ready = -1;
    }
}
