// The client's folding of text against the table of cases the server's folding passes too: offline
// search finds what the server finds only while both give the same folded text.
#include "core/TextFold.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

class TestTextFold : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void foldsAsTheServerDoes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        // The path comes from the environment, so a missing or wrong path fails the open and
        // prints the file name.
        QFile file(qEnvironmentVariable("KOLAVIA_TEXT_FOLD_CASES"));   // named by CTest
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QJsonArray cases = QJsonDocument::fromJson(file.readAll()).array();
        // A file that fails to parse gives an empty array. Requiring more than ten cases keeps
        // such a file from passing with zero rows.
        QVERIFY(cases.size() > 10);
        for (qsizetype i = 0; i < cases.size(); ++i) {
            const QJsonObject entry = cases.at(i).toObject();
            const QString text = entry.value(QLatin1String("text")).toString();
            // Row names carry the index as well as the text, so they stay unique when texts
            // repeat, and a failure points at the exact entry.
            QTest::addRow("%lld: %s", static_cast<long long>(i), qPrintable(text))
                << text << entry.value(QLatin1String("folded")).toString();
        }
    }

    void foldsAsTheServerDoes()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(TextFold::fold(text), folded);
    }

    void aLoneSurrogateBreaksWordsAsAMalformedByteDoes()
    {
        // 0xD800 and 0xDC00 are each unpaired surrogates here. Each acts as a word break, and the
        // trailing break is dropped, leaving "bad word".
        const QString text = QStringLiteral("bad") + QChar(0xD800) + QStringLiteral("word") + QChar(0xDC00);
        QCOMPARE(TextFold::fold(text), QStringLiteral("bad word"));
    }

    void wordsAreTheFoldedWordsInOrder()
    {
        // Words come out lowercased and without accents, split at runs of spaces and at the
        // hyphen, in their original order.
        QCOMPARE(TextFold::words(u"  Musée   NATIONAL du-Cameroun "),
                 QStringList({QStringLiteral("musee"), QStringLiteral("national"), QStringLiteral("du"),
                              QStringLiteral("cameroun")}));
        // Punctuation alone yields no words, the same as an empty string.
        QVERIFY(TextFold::words(u"\"*\"").isEmpty());
        QVERIFY(TextFold::words(u"").isEmpty());
    }

    void everyWordMustOccurAsAFragmentOfOneText_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("found");
        // Each query word must be a substring of one single text, in any order. "museenational"
        // fails because the folded text keeps the space, and "nalbas" fails because it spans the
        // two texts.
        QTest::newRow("whole word") << QStringLiteral("musée") << true;
        QTest::newRow("without accent") << QStringLiteral("MUSEE") << true;
        QTest::newRow("inside a word") << QStringLiteral("usee") << true;
        QTest::newRow("words in two texts") << QStringLiteral("national bastos") << true;
        QTest::newRow("word order free") << QStringLiteral("bastos mus") << true;
        QTest::newRow("short word") << QStringLiteral("na") << true;
        QTest::newRow("one word missing") << QStringLiteral("musee mokolo") << false;
        QTest::newRow("not across two words") << QStringLiteral("museenational") << false;
        QTest::newRow("not across two texts") << QStringLiteral("nalbas") << false;
    }

    void everyWordMustOccurAsAFragmentOfOneText()
    {
        QFETCH(QString, query);
        QFETCH(bool, found);
        // The texts are folded up front, and the query is split with words(), as the search does.
        const QStringList texts{TextFold::fold(u"Musée National"), TextFold::fold(u"Bastos")};
        QCOMPARE(TextFold::containsAllWords(TextFold::words(query), texts), found);
    }
};

QTEST_GUILESS_MAIN(TestTextFold)
#include "tst_text_fold.moc"
