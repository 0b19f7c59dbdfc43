#pragma once

#include "core/Language.h"

#include <string_view>

// The language an Accept-Language field value asks for: English when an English range has a higher
// weight than every French one (the first listed wins a tie), French otherwise, and French for any
// value that does not follow the field's grammar.
Language languageFromAcceptLanguage(std::string_view value);
