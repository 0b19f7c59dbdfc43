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
};

}   // namespace

void WarningPolicy::failOnUnexpectedWarnings()
{
    QStringList harmless;
    for (const HarmlessWarning& warning : harmlessWarnings)
        harmless << QString::fromLatin1(warning.pattern);
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!(?:%1))").arg(harmless.join(QLatin1Char('|')))));
}
