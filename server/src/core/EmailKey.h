#pragma once

#include <string>
#include <string_view>

// The form under which e-mail addresses are unique and looked up, so that spellings a reader cannot tell
// apart (composed or decomposed accents, letter case) name one account.
class EmailKey
{
public:
    // The address as stored and shown: Unicode NFC, case kept.
    static std::string display(std::string_view email);
    // NFC, Unicode full case folding, NFC again (folding may leave a sequence that composes).
    static std::string of(std::string_view email);
    // The key before folding: ASCII letters lowered only. Accounts whose folded keys collided kept it.
    static std::string legacy(std::string_view email);
    // A character a reader cannot see or tell from a space: control (Cc), format (Cf: zero-width
    // characters, bidi overrides, soft hyphen), any space separator (Zs, the non-breaking ones too),
    // line and paragraph separators (Zl, Zp), private use (Co), surrogates and unassigned code points,
    // every default-ignorable code point (variation selectors, fillers), and bytes that are not UTF-8.
    static bool hasHiddenCharacter(std::string_view email);
};
