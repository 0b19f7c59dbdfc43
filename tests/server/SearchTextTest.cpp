#include "core/SearchText.h"

#include <gmock/gmock.h>

TEST(SearchTextTest, FoldsCaseAccentsAndPunctuation)
{
    struct Case
    {
        std::string text;
        std::string folded;
    };
    const Case cases[] = {
        {"Musée d'Art Nègre", "musee d art negre"},
        {"MUSÉE", "musee"},
        {"Cœur ÆSIR straße", "coeur aesir strasse"},
        {"l’avenue « Kennedy »", "l avenue kennedy"},
        {"Marche\xcc\x81 Mokolo", "marche mokolo"},   // é written as e and a combining accent
        {"Notre-Dame-des-Victoires", "notre dame des victoires"},
        {"20 Mai, 1er", "20 mai 1er"},
        {"  \t\n ", ""},
        {"\"*:&|!()'\\^-+{}[]~<>%_;", ""},
        {"NEAR(musée", "near musee"},
        {"café 😀☕ bar", "cafe bar"},
        {"Москва Ελλάδα ΆΘΗΝΑ 北京", "москва ελλαδα αθηνα 北京"},
        {"bad\xff\xfe bytes\xc3", "bad bytes"},
        {"Ĳssel Łódź Şişli", "ijssel lodz sisli"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(search_text::fold(c.text), c.folded) << c.text;
}

TEST(SearchTextTest, WordsAreTheFoldedWordsInOrder)
{
    EXPECT_THAT(search_text::words("  Musée   NATIONAL du-Cameroun "),
                testing::ElementsAre("musee", "national", "du", "cameroun"));
    EXPECT_THAT(search_text::words("\"*\""), testing::IsEmpty());
    EXPECT_THAT(search_text::words(""), testing::IsEmpty());
}
