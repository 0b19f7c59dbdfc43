/*
 * Folds UTF-8 text into lower-case words. fold decodes one code point at a time and passes it
 * through withoutTonos and appendFolded, which yield letters or a break. It then joins runs of
 * letters with single spaces, and words splits that result. Latin letters go through two tables
 * indexed by code point, letters of other listed scripts are kept and lower-cased by offset, and
 * anything else breaks words.
 */
#include "core/SearchText.h"

#include <array>

namespace search_text {

namespace {

// Replacements for U+00C0..U+00FF and U+0100..U+017F, in code point order; "" marks a character
// that breaks words (× and ÷).
constexpr std::array<std::string_view, 64> latin1{
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "y"};

// Indexed by code point minus 0x0100, and every entry is non-empty, so no character of this block
// breaks a word.
constexpr std::array<std::string_view, 128> latinExtendedA{
    "a", "a", "a", "a", "a", "a", "c", "c", "c", "c", "c", "c", "c", "c", "d", "d",
    "d", "d", "e", "e", "e", "e", "e", "e", "e", "e", "e", "e", "g", "g", "g", "g",
    "g", "g", "g", "g", "h", "h", "h", "h", "i", "i", "i", "i", "i", "i", "i", "i",
    "i", "i", "ij", "ij", "j", "j", "k", "k", "k", "l", "l", "l", "l", "l", "l", "l",
    "l", "l", "l", "n", "n", "n", "n", "n", "n", "n", "n", "n", "o", "o", "o", "o",
    "o", "o", "oe", "oe", "r", "r", "r", "r", "r", "r", "s", "s", "s", "s", "s", "s",
    "s", "s", "t", "t", "t", "t", "t", "t", "u", "u", "u", "u", "u", "u", "u", "u",
    "u", "u", "u", "u", "w", "w", "y", "y", "y", "z", "z", "z", "z", "z", "z", "s"};

// Lies above every code point, so it matches no range and ends as a word break.
constexpr char32_t invalid = 0xFFFFFFFF;

// The next code point, or `invalid` for a malformed sequence (of which one byte is consumed).
char32_t next(std::string_view text, std::size_t& i)
{
    const auto byte = static_cast<unsigned char>(text[i++]);
    if (byte < 0x80)
        return byte;
    // The lead byte gives the number of continuation bytes: 0xC0..0xDF one, 0xE0..0xEF two, 0xF0
    // and up three. A stray 0x80..0xBF is invalid, and so is a sequence that runs past the end.
    int length = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : -1;
    if (length < 0 || i + static_cast<std::size_t>(length) > text.size())
        return invalid;
    // 0x3F >> length keeps the lead byte's payload bits. For example, 0xC3 0xA9 gives 0xC3 & 0x1F
    // = 3, then (3 << 6) | 0x29 = 0xE9.
    char32_t code = byte & (0x3F >> length);
    for (int k = 0; k < length; ++k) {
        const auto continuation = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        // Only the lead byte is consumed here, so the bytes after it are read again, each one on
        // its own.
        if ((continuation & 0xC0) != 0x80)
            return invalid;
        code = (code << 6) | (continuation & 0x3F);
    }
    i += static_cast<std::size_t>(length);
    return code;
}

void append(std::string& out, char32_t code)
{
    // Only called from U+0180 up, so the shortest form written is two bytes.
    if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (code & 0x3F));
}

bool within(char32_t code, char32_t first, char32_t last)
{
    return code >= first && code <= last;
}

// Letters of the other scripts kept as they are (lower-cased where it is a fixed offset): the ranges
// that both SQLite's unicode61 tokenizer and PostgreSQL's parser read as word characters.
bool isOtherLetter(char32_t code)
{
    return within(code, 0x0180, 0x024F) || within(code, 0x1E00, 0x1EFF) || within(code, 0x0391, 0x03A1)
        || within(code, 0x03A3, 0x03C9) || within(code, 0x0400, 0x0481) || within(code, 0x048A, 0x04FF)
        || within(code, 0x05D0, 0x05EA) || within(code, 0x0621, 0x064A) || within(code, 0x3041, 0x3096)
        || within(code, 0x30A1, 0x30FA) || within(code, 0x4E00, 0x9FFF) || within(code, 0xAC00, 0xD7A3);
}

// Greek vowels with tonos, capital and small, to the plain small vowel.
char32_t withoutTonos(char32_t code)
{
    switch (code) {
    case 0x0386: case 0x03AC: return 0x03B1;
    case 0x0388: case 0x03AD: return 0x03B5;
    case 0x0389: case 0x03AE: return 0x03B7;
    case 0x038A: case 0x03AF: return 0x03B9;
    case 0x038C: case 0x03CC: return 0x03BF;
    case 0x038E: case 0x03CD: return 0x03C5;
    case 0x038F: case 0x03CE: return 0x03C9;
    default: return code;
    }
}

char32_t lowered(char32_t code)
{
    // Greek capitals and Cyrillic 0x0410..0x042F sit 0x20 below their small forms, and
    // 0x0400..0x040F sit 0x50 below; for example, 0x0410 becomes 0x0430.
    if (within(code, 0x0391, 0x03A9) || within(code, 0x0410, 0x042F))
        return code + 0x20;
    if (within(code, 0x0400, 0x040F))
        return code + 0x50;
    return code;
}

bool isCombiningMark(char32_t code)
{
    return within(code, 0x0300, 0x036F);
}

// Appends what the code point becomes (nothing for a combining accent); false when it breaks words.
bool appendFolded(char32_t code, std::string& out)
{
    // A "" entry of latin1 skips its branch and, matching no later range, returns false. A
    // combining accent appends nothing yet returns true, so it neither breaks a word nor adds to
    // it.
    if ((code >= 'a' && code <= 'z') || (code >= '0' && code <= '9')) {
        out += static_cast<char>(code);
    } else if (code >= 'A' && code <= 'Z') {
        out += static_cast<char>(code - 'A' + 'a');
    } else if (within(code, 0x00C0, 0x00FF) && !latin1[code - 0x00C0].empty()) {
        out += latin1[code - 0x00C0];
    } else if (within(code, 0x0100, 0x017F)) {
        out += latinExtendedA[code - 0x0100];
    } else if (code != invalid && isOtherLetter(code)) {
        append(out, lowered(code));
    } else if (!isCombiningMark(code)) {
        return false;
    }
    return true;
}

} // namespace

std::string fold(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::string letters;
    bool pendingBreak = false;
    for (std::size_t i = 0; i < text.size();) {
        letters.clear();
        // withoutTonos runs first because several tonos vowels lie outside the Greek ranges that
        // isOtherLetter keeps.
        if (!appendFolded(withoutTonos(next(text, i)), letters)) {
            pendingBreak = true;
        } else if (!letters.empty()) {
            // A break becomes a space only when letters come before and after it, so the result
            // never starts or ends with a space or holds two in a row. For example, "Rock & Roll!"
            // gives "rock roll".
            if (pendingBreak && !out.empty())
                out += ' ';
            pendingBreak = false;
            out += letters;
        }
    }
    return out;
}

std::vector<std::string> words(std::string_view query)
{
    std::vector<std::string> result;
    const std::string folded = fold(query);
    std::size_t start = 0;
    // fold never yields empty words, so each piece between spaces is a word. An empty fold gives
    // an empty vector.
    while (start < folded.size()) {
        const auto end = folded.find(' ', start);
        result.push_back(folded.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return result;
}

} // namespace search_text
