/*
 * Keeps at most one Qt translator installed in the application, replacing it on each change of
 * language.
 */
#include "core/QtTranslations.h"

#include "core/LanguageCode.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace QtTranslations {

namespace {

std::unique_ptr<QTranslator>& installed()
{
    // Function-local static that owns the installed translator for the rest of the program.
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

}   // namespace

bool use(const QString& languageCode)
{
    std::unique_ptr<QTranslator>& current = installed();
    if (current) {
        // Removed first, so that a switch to English, or a failed French load, leaves no
        // translator installed.
        QCoreApplication::removeTranslator(current.get());
        current.reset();
    }
    if (!LanguageCode::isFrench(languageCode))
        return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qt_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // The translator is stored only after it is installed, so current always holds the one that is
    // active.
    QCoreApplication::installTranslator(translator.get());
    current = std::move(translator);
    return true;
}

}   // namespace QtTranslations
