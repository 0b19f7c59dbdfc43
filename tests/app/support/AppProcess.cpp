/*
 * Runs the app binary as a child through posix_spawn with two pipes: one duplicated onto
 * descriptor 3 for its ready lines, one onto standard error. waitForScreen reads descriptor 3 line
 * by line through the m_pending buffer. collectErrors drains standard error into a 64 KiB tail.
 * stop sends SIGTERM, then SIGKILL after stopTimeoutMs. reap keeps the waitpid status so stop,
 * endDescription and the destructor can all ask whether the child ended; start must come first.
 */
#include "AppProcess.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QThread>

#include <cerrno>
#include <cstring>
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
    int errorEnds[2];
    // Close-on-exec keeps these ends out of the child; only the dup2 copies made below survive
    // exec.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        m_error = QStringLiteral("pipe failed");
        return false;
    }
    // Non-blocking, so collectErrors can read until the pipe is empty without waiting.
    if (pipe2(errorEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        m_error = QStringLiteral("pipe failed");
        return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The given variables override any of the caller's with the same name.
    for (auto it = m_environment.cbegin(); it != m_environment.cend(); ++it)
        environment.insert(it.key(), it.value());
    environment.insert(QStringLiteral("KOLAVIA_READY_FD"), QString::number(readyFd));
    std::vector<QByteArray> texts;
    for (const QString& entry : environment.toStringList())
        texts.push_back(entry.toLocal8Bit());
    // envp points into texts, which must stay alive until posix_spawn has used the environment.
    std::vector<char*> envp;
    for (QByteArray& text : texts)
        envp.push_back(text.data());
    envp.push_back(nullptr);
    QByteArray program = QFile::encodeName(m_program);
    char* argv[] = {program.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], readyFd);   // dup2 clears close-on-exec
    posix_spawn_file_actions_adddup2(&actions, errorEnds[1], STDERR_FILENO);
    m_clock.start();
    const int rc = posix_spawn(&m_pid, program.constData(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // Closing the write ends here leaves the child as the only writer, so reads see end-of-file
    // once it exits.
    close(pipeEnds[1]);
    close(errorEnds[1]);
    m_ready = pipeEnds[0];
    m_errors = errorEnds[0];
    // Status and error text are cleared so a new start does not report the previous run.
    m_status.reset();
    m_errorText.clear();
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
        // Complete lines already buffered are used first; a line not starting with "ready " is
        // skipped, and "ready X" yields X.
        if (const qsizetype newline = m_pending.indexOf('\n'); newline >= 0) {
            const QByteArray line = m_pending.left(newline);
            m_pending.remove(0, newline + 1);
            if (line.startsWith("ready "))
                return QString::fromUtf8(line.mid(int(qstrlen("ready "))));
            continue;
        }
        // This is the time left in the budget; m_ready is −1 after stop.
        const qint64 left = timeoutMs - waited.elapsed();
        if (left <= 0 || m_ready < 0)
            return std::nullopt;
        pollfd watched{m_ready, POLLIN, 0};
        const int polled = poll(&watched, 1, int(left));
        // An interrupted poll is retried with the time left recomputed.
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
    QFile status(QStringLiteral("/proc/%1/status").arg(m_pid));
    // A missing file, a pid of −1 or no VmRSS line all give none.
    if (m_pid < 0 || !status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // A line such as "VmRSS:  12345 kB" becomes 12345.
        if (line.startsWith("VmRSS:"))
            return line.mid(int(qstrlen("VmRSS:"))).trimmed().split(' ').constFirst().toLongLong();
    }
    return std::nullopt;
}

void AppProcess::stop()
{
    // Nothing is signalled when there is no child or it has already ended.
    if (m_pid > 0 && !reap(WNOHANG)) {
        kill(m_pid, SIGTERM);
        QElapsedTimer waited;
        waited.start();
        while (!reap(WNOHANG)) {
            if (waited.elapsed() > stopTimeoutMs) {
                kill(m_pid, SIGKILL);
                // After SIGKILL, a blocking wait collects the child.
                reap(0);
                break;
            }
            // Draining standard error while waiting keeps the child from blocking on a full pipe.
            collectErrors();
            QThread::msleep(10);
        }
    }
    collectErrors();
    // Descriptors are set to −1 once closed, so a second stop does nothing more.
    if (m_ready >= 0) {
        close(m_ready);
        m_ready = -1;
    }
    if (m_errors >= 0) {
        close(m_errors);
        m_errors = -1;
    }
}

// True once the process has ended (now or before); its status is kept.
bool AppProcess::reap(int flags)
{
    if (m_status)
        return true;
    if (m_pid <= 0)
        return false;
    int status = 0;
    const pid_t ended = waitpid(m_pid, &status, flags);
    // With WNOHANG, waitpid returns 0 while the child still runs.
    if (ended != m_pid)
        return false;
    m_status = status;
    return true;
}

QString AppProcess::endDescription()
{
    if (!reap(WNOHANG))
        return QStringLiteral("still running");
    if (WIFEXITED(*m_status))
        return QStringLiteral("exit code %1").arg(WEXITSTATUS(*m_status));
    if (WIFSIGNALED(*m_status)) {
        const int signal = WTERMSIG(*m_status);
        return QStringLiteral("killed by signal %1 (%2)").arg(signal).arg(QString::fromLocal8Bit(strsignal(signal)));
    }
    return QStringLiteral("ended");
}

void AppProcess::collectErrors()
{
    constexpr qsizetype kept = 64 * 1024;
    if (m_errors < 0)
        return;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(m_errors, buffer, sizeof buffer);
        // An empty non-blocking pipe gives −1 and end-of-file gives 0; either one ends the drain.
        if (n <= 0)
            break;
        m_errorText.append(buffer, n);
    }
    // Only the newest 64 KiB is kept, dropping bytes from the front.
    if (m_errorText.size() > kept)
        m_errorText.remove(0, m_errorText.size() - kept);
}

QByteArray AppProcess::standardError()
{
    collectErrors();
    return m_errorText;
}
