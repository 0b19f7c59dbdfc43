#pragma once

#include "core/AppConstants.h"

#include <QString>

// The app's one rule for a language code: French exactly for "fr", English for anything else.
namespace LanguageCode {

inline bool isFrench(const QString& languageCode)
{
    return languageCode == QLatin1String(AppConstants::french);
}

}   // namespace LanguageCode
