#pragma once

#include <QString>

// Qt's own texts (the buttons and labels of the standard dialogs) in the app's language, from the
// translations Qt installs (qt_fr.qm and the module catalogues it names). English needs none: Qt's
// texts are written in English.
namespace QtTranslations {

// Installs the catalogue of that language in the application in place of the one before; false when
// French was asked for and no catalogue could be loaded (the dialogs then stay in English).
bool use(const QString& languageCode);

}   // namespace QtTranslations
