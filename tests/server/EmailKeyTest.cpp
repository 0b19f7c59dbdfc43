/*
 * Table-driven checks of EmailKey: of must give one key to look-alike spellings (case, composed or
 * decomposed accents, full case folding), legacy must lower only ASCII letters, display must
 * compose while keeping case, and hasHiddenCharacter must flag invisible, spacing, control,
 * private-use, unassigned or invalid UTF-8 characters. Each table row's name becomes its test
 * name.
 */
#include "core/EmailKey.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One spelling as typed and the key expected for it; name labels the generated test.
struct KeyCase
{
    const char* name;
    std::string typed;
    std::string key;
};

class EmailKeyTest : public testing::TestWithParam<KeyCase>
{
};

// An address and whether hasHiddenCharacter must report it.
struct HiddenCase
{
    const char* name;
    std::string email;
    bool hidden;
};

class HiddenCharacterTest : public testing::TestWithParam<HiddenCase>
{
};

} // namespace

TEST_P(EmailKeyTest, LookAlikeSpellingsShareOneKey)
{
    // Keys compare by bytes, so two spellings share an account only if of turns both into the same
    // string.
    EXPECT_EQ(EmailKey::of(GetParam().typed), GetParam().key);
}

// The lambda returns each row's name, which gtest requires to be letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Spellings, EmailKeyTest,
    testing::Values(KeyCase{"Ascii", "Ada@Example.CM", "ada@example.cm"},
                    KeyCase{"Composed", "jos\u00e9@x.cm", "jos\u00e9@x.cm"},
                    KeyCase{"Decomposed", "jose\u0301@x.cm", "jos\u00e9@x.cm"},
                    KeyCase{"UpperComposed", "JOS\u00c9@X.CM", "jos\u00e9@x.cm"},
                    KeyCase{"UpperDecomposed", "JOSE\u0301@X.CM", "jos\u00e9@x.cm"},
                    // Full folding: the sharp s is "ss", the final sigma a sigma.
                    KeyCase{"SharpS", "Stra\u00dfe@x.de", "strasse@x.de"},
                    KeyCase{"FinalSigma", "\u039f\u0394\u039f\u03a3@x.gr", "\u03bf\u03b4\u03bf\u03c3@x.gr"},
                    KeyCase{"FinalSigmaLower", "\u03bf\u03b4\u03bf\u03c2@x.gr", "\u03bf\u03b4\u03bf\u03c3@x.gr"},
                    // Compatibility forms look different and stay different.
                    KeyCase{"FullWidthStaysApart", "\uff41da@x.cm", "\uff41da@x.cm"}),
    [](const auto& info) { return info.param.name; });

TEST(EmailKeyLegacyTest, LowersOnlyAsciiLettersAsKeysWereMadeBefore)
{
    // The non-ASCII capital stays upper and the decomposed accent stays decomposed, unlike of.
    EXPECT_EQ(EmailKey::legacy("JOS\u00c9@X.cm"), "jos\u00c9@x.cm");
    EXPECT_EQ(EmailKey::legacy("jose\u0301@x.cm"), "jose\u0301@x.cm");
}

TEST(EmailKeyDisplayTest, ComposesAndKeepsTheCase)
{
    // The combining accent joins the letter before it while every capital stays as typed.
    EXPECT_EQ(EmailKey::display("JOSE\u0301@X.cm"), "JOS\u00c9@X.cm");
}

TEST_P(HiddenCharacterTest, InvisibleOrConfusableCharactersAreFound)
{
    EXPECT_EQ(EmailKey::hasHiddenCharacter(GetParam().email), GetParam().hidden);
}

// Ordinary accented, composed, decomposed, CJK and emoji addresses pass; every other row holds one
// character that must be flagged.
INSTANTIATE_TEST_SUITE_P(
    Characters, HiddenCharacterTest,
    testing::Values(HiddenCase{"Plain", "ada@example.cm", false},
                    HiddenCase{"Accented", "jos\u00e9@x.cm", false},
                    HiddenCase{"Decomposed", "jose\u0301@x.cm", false},
                    HiddenCase{"Chinese", "\u7528\u6237@\u4f8b\u5b50.\u4e2d\u56fd", false},
                    HiddenCase{"Emoji", "\U0001F600@x.cm", false},
                    HiddenCase{"AsciiSpace", "ada lovelace@x.cm", true},
                    HiddenCase{"Tab", "ada\t@x.cm", true},
                    HiddenCase{"Delete", "ada\x7f@x.cm", true},
                    HiddenCase{"NextLineC1", "ada\u0085@x.cm", true},
                    HiddenCase{"ZeroWidthSpace", "jos\u200b\u00e9@x.cm", true},
                    HiddenCase{"ZeroWidthJoiner", "ada\u200d@x.cm", true},
                    HiddenCase{"WordJoiner", "ada\u2060@x.cm", true},
                    HiddenCase{"ByteOrderMark", "\ufeffada@x.cm", true},
                    HiddenCase{"SoftHyphen", "a\u00adda@x.cm", true},
                    HiddenCase{"RightToLeftOverride", "\u202ejos\u00e9@x.cm", true},
                    HiddenCase{"LeftToRightIsolate", "ada\u2066@x.cm", true},
                    HiddenCase{"NoBreakSpace", "jos\u00e9@x.cm\u00a0", true},
                    HiddenCase{"NarrowNoBreakSpace", "ada\u202f@x.cm", true},
                    HiddenCase{"IdeographicSpace", "ada\u3000@x.cm", true},
                    HiddenCase{"LineSeparator", "ada\u2028@x.cm", true},
                    HiddenCase{"ParagraphSeparator", "ada\u2029@x.cm", true},
                    HiddenCase{"PrivateUse", "ada\ue000@x.cm", true},
                    HiddenCase{"VariationSelector", "ada\ufe0f@x.cm", true},
                    HiddenCase{"CombiningGraphemeJoiner", "ada\u034f@x.cm", true},
                    HiddenCase{"HangulFiller", "ada\u3164@x.cm", true},
                    HiddenCase{"Unassigned", "ada\U000E0080@x.cm", true},
                    HiddenCase{"NotUtf8", "ada\xff@x.cm", true}),
    [](const auto& info) { return info.param.name; });
