/*
 * Implements the keyring with QtKeychain jobs. Each call makes a job for the service's entry,
 * starts it, and waits for finished with a time-out. The job's error is then mapped onto a Keyring
 * answer. Jobs are owned by a pointer that deletes them later, unless a time-out hands them over
 * to delete themselves.
 */
#include "core/SecretServiceKeyring.h"

#include "core/AppConstants.h"
#include "core/DeleteLater.h"

#include <QCoroSignal>

#include <qt6keychain/keychain.h>

#include <memory>

namespace {

template <typename Job>
using JobPtr = std::unique_ptr<Job, DeleteLater>;

template <typename Job>
JobPtr<Job> makeJob(const QString& entry)
{
    JobPtr<Job> job(new Job(QString::fromLatin1(AppConstants::keyringService)));
    // Auto-delete is off so that the pointer owns the job and read can still take textData after
    // it has finished.
    job->setAutoDelete(false);
    job->setKey(entry);
    return job;
}

template <typename Job>
QCoro::Task<Keyring::Answer> run(JobPtr<Job>& job)
{
    job->start();
    // With a time-out, qCoro gives an empty result when finished is not emitted in time.
    const auto finished = co_await qCoro(job.get(), &QKeychain::Job::finished, AppConstants::keyringTimeout);
    if (!finished) {
        // Left to delete itself should it ever finish.
        job->setAutoDelete(true);
        // Released so that the pointer's deleter does not delete a job that is still running.
        job.release();
        co_return Keyring::Answer::Unavailable;
    }
    switch (job->error()) {
    case QKeychain::NoError:
        co_return Keyring::Answer::Done;
    case QKeychain::EntryNotFound:
        co_return Keyring::Answer::NotFound;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::OtherError:
        co_return Keyring::Answer::Unavailable;
    // Every error not listed above, such as access denied, counts as the user's refusal.
    default:
        co_return Keyring::Answer::Refused;
    }
}

}   // namespace

QCoro::Task<Keyring::Reading> SecretServiceKeyring::read(QString entry)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(entry);
    const Answer answer = co_await run(job);
    // The text is taken only on Done; any other answer gives an empty text.
    co_return Reading{answer, answer == Answer::Done ? job->textData() : QString()};
}

QCoro::Task<Keyring::Answer> SecretServiceKeyring::write(QString entry, QString text)
{
    auto job = makeJob<QKeychain::WritePasswordJob>(entry);
    job->setTextData(text);
    co_return co_await run(job);
}

QCoro::Task<Keyring::Answer> SecretServiceKeyring::remove(QString entry)
{
    auto job = makeJob<QKeychain::DeletePasswordJob>(entry);
    co_return co_await run(job);
}
