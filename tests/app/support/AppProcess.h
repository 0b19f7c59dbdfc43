#pragma once

#include <QElapsedTimer>
#include <QMap>
#include <QString>

#include <optional>
#include <sys/types.h>

// The real kolavia executable as a child process, with KOLAVIA_READY_FD pointing at a pipe so that it
// says when a screen is shown, and its standard error kept. Everything else is its normal run: the
// given environment on top of the caller's own.
class AppProcess
{
public:
    AppProcess(QString program, QMap<QString, QString> environment);
    ~AppProcess();
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    // False (with errorText()) when the process could not be started.
    bool start();
    // The objectName of the next screen shown, or none when the app ended or said nothing in time.
    std::optional<QString> waitForScreen(int timeoutMs);
    // Since just before the process was started.
    qint64 elapsedMs() const { return m_clock.elapsed(); }
    // VmRSS of /proc/PID/status in KiB; none once the process is gone.
    std::optional<qint64> residentKiB() const;
    // Asks it to end (SIGTERM), and kills it when it has not ended within the stop time.
    void stop();
    // "still running", "exit code N" or "killed by signal N (NAME)", as it ended.
    QString endDescription();
    // What it wrote to standard error so far (the last 64 KiB).
    QByteArray standardError();

    QString errorText() const { return m_error; }

    static constexpr int stopTimeoutMs = 10000;

private:
    void collectErrors();
    bool reap(int flags);

    QString m_program;
    QMap<QString, QString> m_environment;
    pid_t m_pid = -1;
    int m_ready = -1;   // the read end of the pipe
    int m_errors = -1;  // the read end of its standard error
    std::optional<int> m_status;   // waitpid's status once it ended
    QByteArray m_errorText;
    QByteArray m_pending;
    QElapsedTimer m_clock;
    QString m_error;
};
