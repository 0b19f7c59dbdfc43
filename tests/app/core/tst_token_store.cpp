// Runs without a desktop keyring (the D-Bus session bus is disabled for tests), so the token goes to the
// file; the keyring's own branches run on a keyring played by the test.
#include "CoreTest.h"

#include "core/Keyring.h"
#include "core/SecretServiceKeyring.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <map>

#include <utility>

namespace {

// Leaves out Qt's "user" bits, which repeat the owner's for the current user.
const QFileDevice::Permissions ownerGroupOther(0x7077);

// Answers every request as told; keeps the entry it was given while it says Done.
class ScriptedKeyring final : public Keyring
{
public:
    explicit ScriptedKeyring(Answer answer) : m_answer(answer) {}

    // The session token's entry.
    std::optional<QString> entry;
    std::map<QString, QString> others;
    int requests = 0;

    QCoro::Task<Reading> read(QString name) override
    {
        ++requests;
        if (m_answer != Answer::Done)
            co_return Reading{m_answer, {}};
        const std::optional<QString> kept = slot(name);
        co_return kept ? Reading{Answer::Done, *kept} : Reading{Answer::NotFound, {}};
    }

    QCoro::Task<Answer> write(QString name, QString text) override
    {
        ++requests;
        if (m_answer == Answer::Done) {
            if (name == QLatin1String("token"))
                entry = text;
            else
                others[name] = text;
        }
        co_return m_answer;
    }

    QCoro::Task<Answer> remove(QString name) override
    {
        ++requests;
        if (m_answer != Answer::Done)
            co_return m_answer;
        if (name == QLatin1String("token"))
            co_return std::exchange(entry, std::nullopt) ? Answer::Done : Answer::NotFound;
        co_return others.erase(name) ? Answer::Done : Answer::NotFound;
    }

private:
    std::optional<QString> slot(const QString& name) const
    {
        if (name == QLatin1String("token"))
            return entry;
        const auto kept = others.find(name);
        return kept == others.end() ? std::nullopt : std::optional<QString>(kept->second);
    }

    Answer m_answer;
};

std::shared_ptr<ScriptedKeyring> useKeyring(Keyring::Answer answer)
{
    auto keyring = std::make_shared<ScriptedKeyring>(answer);
    TokenStore::setKeyring(keyring);
    return keyring;
}

void writeFile(const QByteArray& token)
{
    QVERIFY(QDir().mkpath(QFileInfo(TokenStore::fallbackFilePath()).absolutePath()));
    QFile file(TokenStore::fallbackFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(token);
}

QByteArray fileContents()
{
    QFile file(TokenStore::fallbackFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool throwsFailure(QCoro::Task<> task)
{
    try {
        CoreTest::await(std::move(task));
    } catch (const TokenStore::Failure&) {
        return true;
    }
    return false;
}

}   // namespace

class TestTokenStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        configureApplicationIdentity();
        QFile::remove(TokenStore::fallbackFilePath());
    }

    void missingKeyringFailsFast()
    {
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!CoreTest::await(TokenStore::read()));
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    }

    void writeReadRemove()
    {
        CoreTest::await(TokenStore::write(QStringLiteral("first")));
        CoreTest::await(TokenStore::write(QStringLiteral("second+/=")));
        QCOMPARE(CoreTest::await(TokenStore::read()), std::optional<QString>(QStringLiteral("second+/=")));

        CoreTest::await(TokenStore::remove());
        QVERIFY(!CoreTest::await(TokenStore::read()));
        QVERIFY(!QFile::exists(TokenStore::fallbackFilePath()));
        CoreTest::await(TokenStore::remove());   // nothing stored: still fine
    }

    void fileIsReadableByItsOwnerOnly()
    {
        CoreTest::await(TokenStore::write(QStringLiteral("secret")));
        const QFileInfo file(TokenStore::fallbackFilePath());
        QVERIFY(file.exists());
        QCOMPARE(file.absoluteFilePath(), qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/kolavia/token"));
        QCOMPARE(file.permissions() & ownerGroupOther, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(QFileInfo(file.absolutePath()).permissions() & ownerGroupOther,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        CoreTest::await(TokenStore::remove());
    }

    void blankFileIsNoToken()
    {
        QFile file(TokenStore::fallbackFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(" \n");
        file.close();
        QVERIFY(!CoreTest::await(TokenStore::read()));
        CoreTest::await(TokenStore::remove());
    }

    // Revocations are an entry of their own: the token's changes leave them, and none left removes it.
    void revocationsAreKeptApartFromTheToken()
    {
        CoreTest::await(TokenStore::write(QStringLiteral("session")));
        CoreTest::await(TokenStore::writeRevocations({QStringLiteral("old-1"), QStringLiteral("old-2")}));
        CoreTest::await(TokenStore::remove());
        QVERIFY(!CoreTest::await(TokenStore::read()));
        QCOMPARE(CoreTest::await(TokenStore::readRevocations()), (QStringList{"old-1", "old-2"}));
        const QString file = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/kolavia/revocations");
        QCOMPARE(QFileInfo(file).permissions() & ownerGroupOther, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        CoreTest::await(TokenStore::writeRevocations({}));
        QCOMPARE(CoreTest::await(TokenStore::readRevocations()), QStringList());
        QVERIFY(!QFile::exists(file));
    }

    // The cases below bring their own keyring; each leaves the desktop's in place again.
    void cleanup()
    {
        TokenStore::setKeyring(std::make_shared<SecretServiceKeyring>());
        QFile::remove(TokenStore::fallbackFilePath());
    }

    // A token left in the file by a run without keyring must not outlive the session in the clear.
    void keyringWriteRemovesAnOldFile()
    {
        writeFile("old");
        const auto keyring = useKeyring(Keyring::Answer::Done);
        CoreTest::await(TokenStore::write(QStringLiteral("new")));
        QCOMPARE(keyring->entry, std::optional<QString>(QStringLiteral("new")));
        QVERIFY(!QFile::exists(TokenStore::fallbackFilePath()));
        QCOMPARE(CoreTest::await(TokenStore::read()), std::optional<QString>(QStringLiteral("new")));

        CoreTest::await(TokenStore::remove());
        QVERIFY(!keyring->entry);
        QVERIFY(!CoreTest::await(TokenStore::read()));
    }

    // A keyring that says no is the user's choice: the token never goes to the file instead, a token
    // in the file is not taken instead, and the keyring is asked again next time.
    void refusingKeyringNeverFallsBackToTheFile()
    {
        const auto keyring = useKeyring(Keyring::Answer::Refused);
        QVERIFY(throwsFailure(TokenStore::write(QStringLiteral("secret"))));
        QVERIFY(!QFile::exists(TokenStore::fallbackFilePath()));

        writeFile("from an older run");
        QVERIFY(!CoreTest::await(TokenStore::read()));
        QCOMPARE(fileContents(), QByteArray("from an older run"));

        // Removing still removes every copy it can, and says the keyring's one is left.
        QVERIFY(throwsFailure(TokenStore::remove()));
        QVERIFY(!QFile::exists(TokenStore::fallbackFilePath()));
        QCOMPARE(keyring->requests, 3);
    }

    void keyringWithoutTheEntryIsNoToken()
    {
        writeFile("from an older run");
        const auto keyring = useKeyring(Keyring::Answer::Done);
        QVERIFY(!CoreTest::await(TokenStore::read()));
        QCOMPARE(keyring->requests, 1);
    }

    // One that does not answer is left for the rest of the run, and the file takes its place.
    void unavailableKeyringIsAskedOnce()
    {
        const auto keyring = useKeyring(Keyring::Answer::Unavailable);
        CoreTest::await(TokenStore::write(QStringLiteral("first")));
        QCOMPARE(fileContents(), QByteArray("first"));
        CoreTest::await(TokenStore::write(QStringLiteral("second")));
        QCOMPARE(CoreTest::await(TokenStore::read()), std::optional<QString>(QStringLiteral("second")));
        CoreTest::await(TokenStore::remove());
        QVERIFY(!QFile::exists(TokenStore::fallbackFilePath()));
        QCOMPARE(keyring->requests, 1);
    }
};

QTEST_GUILESS_MAIN(TestTokenStore)
#include "tst_token_store.moc"
