/*
 * Turns every warning of the running test function into a failure unless its text starts with one
 * of the patterns in harmlessWarnings, each listed with the reason it can be ignored.
 */
#include "WarningPolicy.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTest>

namespace {

struct HarmlessWarning
{
    const char* pattern;   // a regular expression matching the start of the message
    const char* reason;
};

constexpr HarmlessWarning harmlessWarnings[] = {
    {"DelegateModel::cancel: index out range",
     "Qt 6.4's list views print it when the model shrinks (a category chosen) while a delegate for a row "
     "past the new end is still being created; that delegate is dropped and the rows shown are right"},
    {"QWebEngine(CertificateError|FullScreenRequest|LoadingInfo) is neither a QObject",
     "Qt WebEngine 6.4 registers these value types of its QML module wrongly and says so once, when the first "
     "map view loads the module; nothing of the map depends on them"},
};

}   // namespace

void WarningPolicy::failOnUnexpectedWarnings()
{
    QStringList harmless;
    for (const HarmlessWarning& warning : harmlessWarnings)
        harmless << QString::fromLatin1(warning.pattern);
    // A negative lookahead anchored at the start, ^(?!(?:a|b)), matches every message that does
    // not begin with a listed pattern. "DelegateModel::cancel: index out range" begins with the
    // first one, so it does not match and does not fail the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!(?:%1))").arg(harmless.join(QLatin1Char('|')))));
}
