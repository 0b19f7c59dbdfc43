// Runs without a keyring (the D-Bus session bus is disabled for tests), so the token goes to the file.
#include "CoreTest.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

// Leaves out Qt's "user" bits, which repeat the owner's for the current user.
const QFileDevice::Permissions ownerGroupOther(0x7077);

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
};

QTEST_GUILESS_MAIN(TestTokenStore)
#include "tst_token_store.moc"
