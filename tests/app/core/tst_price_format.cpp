/*
 * These checks pin down how money amounts become display text, using data-driven rows.
 * `formatFcfa` groups digits by threes with spaces, and shows zero as "Gratuit". `formatPrice`
 * turns an amount into an approximate dollar or euro price, or falls back to the FCFA text. It
 * also picks the word for zero from the language flag.
 */
#include "core/PriceFormat.h"

#include <QTest>

class TestPriceFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatFcfa_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << qint64(0) << QStringLiteral("Gratuit");
        QTest::newRow("500") << qint64(500) << QStringLiteral("500 FCFA");
        QTest::newRow("999") << qint64(999) << QStringLiteral("999 FCFA");
        // Grouping starts at four digits: 999 stays whole, while 1000 becomes "1 000".
        QTest::newRow("1000") << qint64(1000) << QStringLiteral("1 000 FCFA");
        QTest::newRow("2500") << qint64(2500) << QStringLiteral("2 500 FCFA");
        QTest::newRow("15000") << qint64(15000) << QStringLiteral("15 000 FCFA");
        QTest::newRow("1234567") << qint64(1234567) << QStringLiteral("1 234 567 FCFA");
        // The minus sign goes before the grouped digits. Grouping is applied to the magnitude
        // only, so -1500 gives "-1 500", never "- 1 500".
        QTest::newRow("negative") << qint64(-1500) << QStringLiteral("-1 500 FCFA");
        QTest::newRow("negative three digits") << qint64(-500) << QStringLiteral("-500 FCFA");
    }

    void formatFcfa()
    {
        QFETCH(qint64, amount);
        QFETCH(QString, expected);
        QCOMPARE(PriceFormat::formatFcfa(amount), expected);
    }

    void formatPrice_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<bool>("isFr");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free fr") << qint64(0) << "USD" << true << QStringLiteral("Gratuit");
        QTest::newRow("free en") << qint64(0) << "USD" << false << QStringLiteral("Free");
        // Zero follows the language even for FCFA: formatFcfa alone would say "Gratuit", but here
        // English asks for "Free".
        QTest::newRow("free fcfa en") << qint64(0) << "FCFA" << false << QStringLiteral("Free");
        QTest::newRow("exactly 10 dollars") << qint64(6100) << "USD" << true << QStringLiteral("≈ $10");
        QTest::newRow("below 10 dollars") << qint64(6000) << "USD" << true << QStringLiteral("≈ $9.84");
        // 6099 is still under ten dollars before rounding, so it keeps cents and shows "10.00".
        // 6100, one row up, reaches ten and drops them.
        QTest::newRow("rounds up below 10") << qint64(6099) << "USD" << false << QStringLiteral("≈ $10.00");
        QTest::newRow("5000 USD") << qint64(5000) << "USD" << false << QStringLiteral("≈ $8.20");
        QTest::newRow("15000 EUR") << qint64(15000) << "EUR" << true << QStringLiteral("≈ €23");
        QTest::newRow("1000 EUR") << qint64(1000) << "EUR" << false << QStringLiteral("≈ €1.53");
        QTest::newRow("FCFA en") << qint64(2500) << "FCFA" << false << QStringLiteral("2 500 FCFA");
        // A currency code that has no conversion falls back to the plain FCFA text, whatever the
        // language.
        QTest::newRow("unknown currency") << qint64(15000) << "GBP" << true << QStringLiteral("15 000 FCFA");
        // Codes are matched by case: "usd" is unknown, so it gets the FCFA fallback.
        QTest::newRow("lower-case code") << qint64(999) << "usd" << false << QStringLiteral("999 FCFA");
    }

    void formatPrice()
    {
        QFETCH(qint64, amount);
        QFETCH(QString, currency);
        QFETCH(bool, isFr);
        QFETCH(QString, expected);
        QCOMPARE(PriceFormat::formatPrice(amount, currency, isFr), expected);
    }
};

QTEST_GUILESS_MAIN(TestPriceFormat)
#include "tst_price_format.moc"
