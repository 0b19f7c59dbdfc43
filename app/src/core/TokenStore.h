#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>

class Keyring;

// The session token: one entry "token" in the platform keyring (service "kolavia"). When no keyring
// answers, the token lives in $XDG_DATA_HOME/kolavia/token, readable by its owner only, and the keyring
// is not asked again during this run. A second entry, "revocations" (file kolavia/revocations), keeps
// the tokens signed out of while the backend could not be told, so that a restart still tells it.
class TokenStore
{
public:
    class Failure : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    // Absent when no token is stored or it cannot be read.
    static QCoro::Task<std::optional<QString>> read();
    // Replaces the stored token; throws Failure when it cannot be stored.
    static QCoro::Task<> write(QString token);
    // Throws Failure when a stored token could not be removed.
    static QCoro::Task<> remove();

    // The tokens still to revoke, oldest first; empty when none or unreadable.
    static QCoro::Task<QStringList> readRevocations();
    // Replaces them (none: the entry goes); throws Failure when they cannot be stored.
    static QCoro::Task<> writeRevocations(QStringList tokens);

    static QString fallbackFilePath();

    // Replaces the keyring asked first (the Secret Service by default) and forgets that one did not
    // answer; for tests, which cannot reach a desktop keyring.
    static void setKeyring(std::shared_ptr<Keyring> keyring);
};
