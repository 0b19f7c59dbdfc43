/*
 * Stores two secrets, the session token and the list of tokens still to revoke (joined by
 * newlines). Each lives in a Slot that names a keyring entry and a fallback file under the generic
 * data location. Every read, write and remove asks the current keyring first and turns to the file
 * only when the keyring answered Unavailable. That answer sets a process-wide flag, so later calls
 * skip the keyring until setKeyring resets it. A Refused answer does not fall back: reads then
 * report nothing, and writes and removes throw Failure.
 */
#include "core/TokenStore.h"

#include "core/AppConstants.h"
#include "core/Keyring.h"
#include "core/SecretServiceKeyring.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Set once a keyring has failed to answer; the rest of the run goes straight to the file.
bool keyringUnavailable = false;

std::shared_ptr<Keyring>& currentKeyring()
{
    // Built on first use. Each slot operation copies this pointer before awaiting, so a keyring
    // replaced by setKeyring stays alive until its pending call returns.
    static std::shared_ptr<Keyring> keyring = std::make_shared<SecretServiceKeyring>();
    return keyring;
}

// Passes the answer on, remembering a keyring that did not answer.
Keyring::Answer noted(Keyring::Answer answer)
{
    if (answer == Keyring::Answer::Unavailable)
        keyringUnavailable = true;
    return answer;
}

// One secret: its keyring entry and the file standing in for the keyring.
struct Slot
{
    const char* entry;
    const char* file;

    QString entryName() const { return QString::fromLatin1(entry); }
    QString filePath() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
               + QLatin1String(file);
    }
};

const Slot tokenSlot{AppConstants::tokenEntry, AppConstants::tokenFallbackFile};
const Slot revocationsSlot{AppConstants::revocationsEntry, AppConstants::revocationsFallbackFile};

std::optional<QString> readFile(const Slot& slot)
{
    QFile file(slot.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Surrounding whitespace is trimmed, and an empty or blank file counts as no secret.
    const QString text = QString::fromUtf8(file.readAll()).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

void writeFile(const Slot& slot, const QString& text)
{
    const QString path = slot.filePath();
    const QString folder = QFileInfo(path).absolutePath();
    // The folder is created and narrowed to its owner before the file is written. A folder that
    // cannot be narrowed is not an error.
    if (!QDir().mkpath(folder))
        throw TokenStore::Failure("cannot create the token folder");
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the previous file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw TokenStore::Failure("cannot open the token file");
    // Narrowed before the first byte is written, so the token is never readable by others.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw TokenStore::Failure("cannot protect the token file");
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw TokenStore::Failure("cannot write the token file");
}

void removeFile(const Slot& slot)
{
    QFile file(slot.filePath());
    if (file.exists() && !file.remove())
        throw TokenStore::Failure("cannot remove the token file");
}

QCoro::Task<std::optional<QString>> readSlot(const Slot& slot)
{
    if (!keyringUnavailable) {
        const std::shared_ptr<Keyring> keyring = currentKeyring();
        const Keyring::Reading reading = co_await keyring->read(slot.entryName());
        // Done with an empty text counts as no secret. Any other answer except Unavailable also
        // gives none, without reading the file.
        if (noted(reading.answer) == Keyring::Answer::Done)
            co_return reading.text.isEmpty() ? std::nullopt : std::optional<QString>(reading.text);
        if (reading.answer != Keyring::Answer::Unavailable)
            co_return std::nullopt;
    }
    co_return readFile(slot);
}

QCoro::Task<> writeSlot(const Slot& slot, QString text)
{
    if (!keyringUnavailable) {
        const std::shared_ptr<Keyring> keyring = currentKeyring();
        const Keyring::Answer answer = noted(co_await keyring->write(slot.entryName(), text));
        if (answer == Keyring::Answer::Done) {
            // A copy left from a run without keyring would outlive the session in the clear.
            try {
                removeFile(slot);
            } catch (const TokenStore::Failure&) {
            }
            co_return;
        }
        // A keyring that answers but refuses: the user's choice, not a reason to write the token in a file.
        if (answer != Keyring::Answer::Unavailable)
            throw TokenStore::Failure("the keyring refused to store the token");
    }
    writeFile(slot, text);
}

QCoro::Task<> removeSlot(const Slot& slot)
{
    // Only Refused counts as a failure here. It is held until the file is removed, so the file
    // copy is cleared before Failure is thrown.
    bool keyringFailed = false;
    if (!keyringUnavailable) {
        const std::shared_ptr<Keyring> keyring = currentKeyring();
        keyringFailed = noted(co_await keyring->remove(slot.entryName())) == Keyring::Answer::Refused;
    }
    // Runs after any keyring answer, including Done, so a copy left by a run without keyring is
    // cleared as well. A missing file is not an error.
    removeFile(slot);
    if (keyringFailed)
        throw TokenStore::Failure("the keyring refused to remove the token");
}

}   // namespace

QString TokenStore::fallbackFilePath()
{
    return tokenSlot.filePath();
}

void TokenStore::setKeyring(std::shared_ptr<Keyring> keyring)
{
    currentKeyring() = std::move(keyring);
    keyringUnavailable = false;
}

QCoro::Task<std::optional<QString>> TokenStore::read()
{
    return readSlot(tokenSlot);
}

QCoro::Task<> TokenStore::write(QString token)
{
    return writeSlot(tokenSlot, std::move(token));
}

QCoro::Task<> TokenStore::remove()
{
    return removeSlot(tokenSlot);
}

QCoro::Task<QStringList> TokenStore::readRevocations()
{
    const std::optional<QString> text = co_await readSlot(revocationsSlot);
    // Empty parts are skipped, so the list never holds an empty token: "a\n\nb" gives a and b.
    co_return text ? text->split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
}

QCoro::Task<> TokenStore::writeRevocations(QStringList tokens)
{
    // An empty list removes the entry instead of storing an empty text.
    if (tokens.isEmpty())
        co_await removeSlot(revocationsSlot);
    else
        co_await writeSlot(revocationsSlot, tokens.join(QLatin1Char('\n')));
}
