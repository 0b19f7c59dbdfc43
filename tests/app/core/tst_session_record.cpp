// The user's record and favourites kept beside the session token: what a start without the backend
// reads back, and what a damaged file does (nothing).
#include "CoreTest.h"

#include "providers/SessionRecord.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>

namespace {

// Every field is filled: a user with two interests and an avatar, two favourites, and one pending
// add and one pending removal. One id is both a favourite and a pending removal.
SessionRecord sample()
{
    return SessionRecord{
        User{QStringLiteral("u-42"), QStringLiteral("Awa Mballa"), QStringLiteral("awa@example.test"),
             {QStringLiteral("food"), QStringLiteral("history")}, QStringLiteral("lion")},
        {QStringLiteral("mefou-park"), QStringLiteral("musee-national")},
        {FavoriteChange{QStringLiteral("mont-febe"), true}, FavoriteChange{QStringLiteral("mefou-park"), false}},
    };
}

// Writes bytes straight to the record's file, bypassing SessionRecord. Truncate drops any longer
// earlier content, and a QVERIFY failure here only returns from this helper.
void writeRaw(const QByteArray& bytes)
{
    QFile file(SessionRecord::filePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

}   // namespace

class TestSessionRecord : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test, so each one starts without a record.
    void init() { CoreTest::startClean(); }

    void roundTripKeepsEveryFieldPrivately()
    {
        QVERIFY(!SessionRecord::read());
        QVERIFY(SessionRecord::write(sample()));
        QCOMPARE(SessionRecord::read(), std::optional(sample()));
        // Owner, group and others: the "user" bits only repeat the owner's for whoever runs the test.
        const QFileDevice::Permissions ownerGroupOther(0x7077);
        QCOMPARE(QFile::permissions(SessionRecord::filePath()) & ownerGroupOther,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        QFile file(SessionRecord::filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The keys are checked on the raw JSON, so renaming one fails here even if read and write
        // still agree with each other.
        const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
        const QJsonObject user = json.value(QLatin1String("user")).toObject();
        QCOMPARE(user.value(QLatin1String("full_name")).toString(), QStringLiteral("Awa Mballa"));
        QCOMPARE(user.value(QLatin1String("email")).toString(), QStringLiteral("awa@example.test"));
        QCOMPARE(user.value(QLatin1String("avatar")).toString(), QStringLiteral("lion"));
        QCOMPARE(user.value(QLatin1String("preferences")).toVariant().toStringList(),
                 (QStringList{QStringLiteral("food"), QStringLiteral("history")}));
        QCOMPARE(json.value(QLatin1String("favorite_ids")).toVariant().toStringList(), sample().favoriteIds);
        QCOMPARE(json.value(QLatin1String("pending_favorites")).toArray().size(), 2);

        // A user without avatar, interests or favourites comes back as such.
        SessionRecord bare{User{QStringLiteral("u-7"), QStringLiteral("Jean"), QStringLiteral("j@example.test"), {}, {}}, {}, {}};
        QVERIFY(SessionRecord::write(bare));
        QCOMPARE(SessionRecord::read(), std::optional(bare));

        SessionRecord::remove();
        QVERIFY(!QFile::exists(SessionRecord::filePath()));
        QVERIFY(!SessionRecord::read());
    }

    void damagedFileCountsAsAbsent_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        // The first 40 bytes of a valid record do not parse as JSON.
        QTest::newRow("cut short") << QJsonDocument(sample().toJson()).toJson().left(40);
        QTest::newRow("not an object") << QByteArray("[1, 2]");
        QTest::newRow("no user") << QByteArray(R"({"favorite_ids": ["a"]})");
        QTest::newRow("user without id") << QByteArray(R"({"user": {"full_name": "A", "email": "a@b.c"}})");
        // A favourite id that is a number is not accepted as text; the whole record is rejected,
        // not just that entry.
        QTest::newRow("ids not texts")
            << QByteArray(R"({"user": {"id": "1", "full_name": "A", "email": "a@b.c"}, "favorite_ids": [1]})");
        // A pending change without its added or removed state makes the whole file unreadable.
        QTest::newRow("change without its state")
            << QByteArray(R"({"user": {"id": "1", "full_name": "A", "email": "a@b.c"}, "pending_favorites": [{"id": "x"}]})");
        QTest::newRow("changes not a list")
            << QByteArray(R"({"user": {"id": "1", "full_name": "A", "email": "a@b.c"}, "pending_favorites": {}})");
    }

    void damagedFileCountsAsAbsent()
    {
        QFETCH(QByteArray, bytes);
        // A good record is written first, so a failed read proves the damaged bytes were rejected,
        // not that the file was simply missing.
        QVERIFY(SessionRecord::write(sample()));
        writeRaw(bytes);
        QVERIFY(!SessionRecord::read());
        // A damaged file never stops the next record from being written.
        QVERIFY(SessionRecord::write(sample()));
        QCOMPARE(SessionRecord::read(), std::optional(sample()));
    }
};

QTEST_GUILESS_MAIN(TestSessionRecord)
#include "tst_session_record.moc"
