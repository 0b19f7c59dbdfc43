/*
 * Produces the comparable forms of e-mail addresses with ICU. display() only composes to NFC. of()
 * composes, applies full case folding, then composes again. legacy() lowers ASCII letters byte by
 * byte. hasHiddenCharacter() walks the UTF-8 code points and stops at the first invisible or
 * malformed one. A normaliser failure is raised as std::runtime_error, so display() and of() may
 * throw.
 */
#include "core/EmailKey.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <stdexcept>

namespace {

const icu::Normalizer2& nfc()
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    // The status is checked on every call; on success the returned instance is used without
    // freeing it.
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("Unicode normalisation data is missing: ") + u_errorName(status));
    return *normalizer;
}

icu::UnicodeString composed(const icu::UnicodeString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString result = nfc().normalize(text, status);
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("Unicode normalisation failed: ") + u_errorName(status));
    return result;
}

std::string utf8Of(const icu::UnicodeString& text)
{
    std::string result;
    text.toUTF8String(result);
    return result;
}

bool isHidden(UChar32 codePoint)
{
    switch (u_charType(codePoint)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SPACE_SEPARATOR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_PRIVATE_USE_CHAR:
    case U_SURROGATE:
    case U_UNASSIGNED:
        return true;
    default:
        return u_hasBinaryProperty(codePoint, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
    }
}

} // namespace

std::string EmailKey::display(std::string_view email)
{
    return utf8Of(composed(icu::UnicodeString::fromUTF8(email)));
}

std::string EmailKey::of(std::string_view email)
{
    icu::UnicodeString text = composed(icu::UnicodeString::fromUTF8(email));
    text.foldCase(U_FOLD_CASE_DEFAULT);
    return utf8Of(composed(text));
}

std::string EmailKey::legacy(std::string_view email)
{
    std::string key(email);
    // Every other byte is kept, including each byte of a multibyte character, so "É" is not
    // lowered.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return key;
}

bool EmailKey::hasHiddenCharacter(std::string_view email)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(email.data());
    const auto length = static_cast<std::int32_t>(email.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 codePoint = 0;
        // U8_NEXT moves i past the sequence and sets codePoint negative when the bytes are not
        // well-formed UTF-8.
        U8_NEXT(bytes, i, length, codePoint);
        if (codePoint < 0 || isHidden(codePoint))
            return true;
    }
    return false;
}
