/*
 * Folds text one code point at a time. ASCII letters are lower-cased and digits kept, and Latin-1
 * and Latin Extended-A letters are replaced from two tables. Letters in a fixed set of other
 * script ranges are kept: Greek tonos is stripped first, and Greek and Cyrillic capitals are
 * lowered by an offset. Combining accents are dropped, and anything else is a word break. fold
 * joins the surviving runs with single spaces, words splits that result, and containsAllWords
 * matches query words that are already folded as substrings of the texts.
 */
#include "core/TextFold.h"

#include <algorithm>
#include <array>

namespace TextFold {

namespace {

// Replacements for U+00C0..U+00FF and U+0100..U+017F, in code point order; "" marks a character
// that breaks words (× and ÷).
constexpr std::array<const char*, 64> latin1{
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "y"};

// This table is indexed by code - 0x0100 across the whole block, and no entry is empty, so a Latin
// Extended-A code point always yields letters and never breaks a word.
constexpr std::array<const char*, 128> latinExtendedA{
    "a", "a", "a", "a", "a", "a", "c", "c", "c", "c", "c", "c", "c", "c", "d", "d",
    "d", "d", "e", "e", "e", "e", "e", "e", "e", "e", "e", "e", "g", "g", "g", "g",
    "g", "g", "g", "g", "h", "h", "h", "h", "i", "i", "i", "i", "i", "i", "i", "i",
    "i", "i", "ij", "ij", "j", "j", "k", "k", "k", "l", "l", "l", "l", "l", "l", "l",
    "l", "l", "l", "n", "n", "n", "n", "n", "n", "n", "n", "n", "o", "o", "o", "o",
    "o", "o", "oe", "oe", "r", "r", "r", "r", "r", "r", "s", "s", "s", "s", "s", "s",
    "s", "s", "t", "t", "t", "t", "t", "t", "u", "u", "u", "u", "u", "u", "u", "u",
    "u", "u", "u", "u", "w", "w", "y", "y", "y", "z", "z", "z", "z", "z", "z", "s"};

bool within(char32_t code, char32_t first, char32_t last)
{
    return code >= first && code <= last;
}

// Letters of the other scripts the server keeps as they are (lower-cased where it is a fixed offset).
bool isOtherLetter(char32_t code)
{
    // The ranges are inclusive at both ends. Greek capitals skip U+03A2. The capitals with tonos,
    // U+0386..U+038F, are outside every range here and survive only because withoutTonos maps them
    // first.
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

// Greek U+0391..U+03A9 and Cyrillic U+0410..U+042F sit 0x20 below their small forms, and Cyrillic
// U+0400..U+040F sits 0x50 below. For example, U+0410 becomes U+0430. Other kept letters, such as
// capitals in U+1E00..U+1EFF, pass through unchanged.
char32_t lowered(char32_t code)
{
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
bool appendFolded(char32_t code, QString& out)
{
    if ((code >= 'a' && code <= 'z') || (code >= '0' && code <= '9')) {
        out += QChar(code);
    } else if (code >= 'A' && code <= 'Z') {
        out += QChar(code - 'A' + 'a');
    } else if (within(code, 0x00C0, 0x00FF) && *latin1[code - 0x00C0] != '\0') {
        out += QLatin1String(latin1[code - 0x00C0]);
    } else if (within(code, 0x0100, 0x017F)) {
        out += QLatin1String(latinExtendedA[code - 0x0100]);
    } else if (isOtherLetter(code)) {
        out += QChar(lowered(code));
    } else if (!isCombiningMark(code)) {
        return false;
    }
    return true;
}

}   // namespace

QString fold(QStringView text)
{
    QString out;
    out.reserve(text.size());
    QString letters;
    bool pendingBreak = false;
    // A lone surrogate comes out as U+FFFD, which breaks words as the server's malformed bytes do.
    for (const char32_t code : text.toUcs4()) {
        letters.clear();
        // withoutTonos runs before appendFolded, so a Greek capital with tonos becomes a small
        // vowel that isOtherLetter accepts instead of a word break.
        if (!appendFolded(withoutTonos(code), letters)) {
            pendingBreak = true;
        } else if (!letters.isEmpty()) {
            // A break is only remembered and is written as one space before the next letter run,
            // so leading, trailing and repeated separators add nothing: "  Hello,  World! "
            // becomes "hello world".
            if (pendingBreak && !out.isEmpty())
                out += QLatin1Char(' ');
            pendingBreak = false;
            out += letters;
        }
    }
    return out;
}

QStringList words(QStringView query)
{
    const QString folded = fold(query);
    // fold never yields leading, trailing or doubled spaces, so the split gives no empty words.
    // The emptiness check keeps split from returning one empty string.
    return folded.isEmpty() ? QStringList() : folded.split(QLatin1Char(' '));
}

bool containsAllWords(const QStringList& queryWords, const QStringList& texts)
{
    // An empty word list makes all_of true, so it matches any texts. Only the query is folded
    // here, so the texts must already be folded by the caller.
    return std::all_of(queryWords.begin(), queryWords.end(), [&](const QString& word) {
        return std::any_of(texts.begin(), texts.end(), [&](const QString& text) { return text.contains(word); });
    });
}

}   // namespace TextFold
