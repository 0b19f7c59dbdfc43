#include "core/TokenStore.h"

#include "core/AppConstants.h"
#include "core/DeleteLater.h"

#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <qt6keychain/keychain.h>

#include <memory>

namespace {

// Set once a keyring has failed to answer; the rest of the run goes straight to the file.
bool keyringUnavailable = false;

enum class KeyringAnswer { Done, NotFound, Unavailable, Refused };

template <typename Job>
using JobPtr = std::unique_ptr<Job, DeleteLater>;

template <typename Job>
JobPtr<Job> makeJob()
{
    JobPtr<Job> job(new Job(QString::fromLatin1(AppConstants::keyringService)));
    job->setAutoDelete(false);
    job->setKey(QString::fromLatin1(AppConstants::tokenEntry));
    return job;
}

template <typename Job>
QCoro::Task<KeyringAnswer> run(JobPtr<Job>& job)
{
    job->start();
    const auto finished = co_await qCoro(job.get(), &QKeychain::Job::finished, AppConstants::keyringTimeout);
    if (!finished) {
        // Left to delete itself should it ever finish.
        job->setAutoDelete(true);
        job.release();
        keyringUnavailable = true;
        co_return KeyringAnswer::Unavailable;
    }
    switch (job->error()) {
    case QKeychain::NoError:
        co_return KeyringAnswer::Done;
    case QKeychain::EntryNotFound:
        co_return KeyringAnswer::NotFound;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::OtherError:
        keyringUnavailable = true;
        co_return KeyringAnswer::Unavailable;
    default:
        // A keyring that answers but refuses: the user's choice, not a reason to write the token in a file.
        co_return KeyringAnswer::Refused;
    }
}

std::optional<QString> readFile()
{
    QFile file(TokenStore::fallbackFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString token = QString::fromUtf8(file.readAll()).trimmed();
    if (token.isEmpty())
        return std::nullopt;
    return token;
}

void writeFile(const QString& token)
{
    const QString path = TokenStore::fallbackFilePath();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw TokenStore::Failure("cannot create the token folder");
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw TokenStore::Failure("cannot open the token file");
    // Narrowed before the first byte is written, so the token is never readable by others.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw TokenStore::Failure("cannot protect the token file");
    const QByteArray bytes = token.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw TokenStore::Failure("cannot write the token file");
}

void removeFile()
{
    QFile file(TokenStore::fallbackFilePath());
    if (file.exists() && !file.remove())
        throw TokenStore::Failure("cannot remove the token file");
}

}   // namespace

QString TokenStore::fallbackFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
           + QLatin1String(AppConstants::tokenFallbackFile);
}

QCoro::Task<std::optional<QString>> TokenStore::read()
{
    if (!keyringUnavailable) {
        auto job = makeJob<QKeychain::ReadPasswordJob>();
        const KeyringAnswer answer = co_await run(job);
        if (answer == KeyringAnswer::Done) {
            const QString token = job->textData();
            co_return token.isEmpty() ? std::nullopt : std::optional<QString>(token);
        }
        if (answer != KeyringAnswer::Unavailable)
            co_return std::nullopt;
    }
    co_return readFile();
}

QCoro::Task<> TokenStore::write(QString token)
{
    if (!keyringUnavailable) {
        auto job = makeJob<QKeychain::WritePasswordJob>();
        job->setTextData(token);
        const KeyringAnswer answer = co_await run(job);
        if (answer == KeyringAnswer::Done) {
            // A copy left from a run without keyring would outlive the session in the clear.
            try {
                removeFile();
            } catch (const Failure&) {
            }
            co_return;
        }
        if (answer != KeyringAnswer::Unavailable)
            throw Failure("the keyring refused to store the token");
    }
    writeFile(token);
}

QCoro::Task<> TokenStore::remove()
{
    bool keyringFailed = false;
    if (!keyringUnavailable) {
        auto job = makeJob<QKeychain::DeletePasswordJob>();
        const KeyringAnswer answer = co_await run(job);
        keyringFailed = answer == KeyringAnswer::Refused;
    }
    removeFile();
    if (keyringFailed)
        throw Failure("the keyring refused to remove the token");
}
