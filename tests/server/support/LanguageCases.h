#pragma once

#include "core/Language.h"

#include <optional>
#include <string>
#include <vector>

struct LanguageCase
{
    std::string name;
    std::optional<std::string> acceptLanguage;   // nullopt: no header at all
    Language language;
};

// The Accept-Language values the client and the usual browsers send, with the language each asks for.
inline const std::vector<LanguageCase>& requestLanguageCases()
{
    static const std::vector<LanguageCase> cases{
        {"absent", std::nullopt, Language::french},
        {"english", "en", Language::english},
        {"french", "fr", Language::french},
        {"regional english first", "en-GB,en;q=0.9", Language::english},
        {"english weighted above french", "fr;q=0.5, en;q=0.8", Language::english},
        {"neither language", "de", Language::french},
        {"malformed weight", "en;q=high", Language::french},
    };
    return cases;
}
