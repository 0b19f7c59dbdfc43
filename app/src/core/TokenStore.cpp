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

void TokenStore::setKeyring(std::shared_ptr<Keyring> keyring)
{
    currentKeyring() = std::move(keyring);
    keyringUnavailable = false;
}

QCoro::Task<std::optional<QString>> TokenStore::read()
{
    if (!keyringUnavailable) {
        const std::shared_ptr<Keyring> keyring = currentKeyring();
        const Keyring::Reading reading = co_await keyring->read();
        if (noted(reading.answer) == Keyring::Answer::Done)
            co_return reading.text.isEmpty() ? std::nullopt : std::optional<QString>(reading.text);
        if (reading.answer != Keyring::Answer::Unavailable)
            co_return std::nullopt;
    }
    co_return readFile();
}

QCoro::Task<> TokenStore::write(QString token)
{
    if (!keyringUnavailable) {
        const std::shared_ptr<Keyring> keyring = currentKeyring();
        const Keyring::Answer answer = noted(co_await keyring->write(token));
        if (answer == Keyring::Answer::Done) {
            // A copy left from a run without keyring would outlive the session in the clear.
            try {
                removeFile();
            } catch (const Failure&) {
            }
            co_return;
        }
        // A keyring that answers but refuses: the user's choice, not a reason to write the token in a file.
        if (answer != Keyring::Answer::Unavailable)
            throw Failure("the keyring refused to store the token");
    }
    writeFile(token);
}

QCoro::Task<> TokenStore::remove()
{
    bool keyringFailed = false;
    if (!keyringUnavailable) {
        const std::shared_ptr<Keyring> keyring = currentKeyring();
        keyringFailed = noted(co_await keyring->remove()) == Keyring::Answer::Refused;
    }
    removeFile();
    if (keyringFailed)
        throw Failure("the keyring refused to remove the token");
}
