/*
 * Checks the folding of search text against a case table shared with the client, its handling of
 * malformed UTF-8 and its split into words.
 */
#include "core/SearchText.h"

#include <gmock/gmock.h>

#include <boost/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// The cases the client's folding must pass too; CTest names the file.
boost::json::array sharedCases()
{
    // The path comes from the environment that CTest sets; running the binary alone throws with
    // that hint.
    const char* path = std::getenv("KOLAVIA_TEXT_FOLD_CASES");
    if (!path)
        throw std::runtime_error("KOLAVIA_TEXT_FOLD_CASES names no file: run the test through ctest");
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return boost::json::parse(text.str()).as_array();
}

} // namespace

TEST(SearchTextTest, FoldsCaseAccentsAndPunctuationAsTheSharedTableSays)
{
    const boost::json::array cases = sharedCases();
    // More than ten entries guards against an empty or truncated table passing without checking
    // anything.
    ASSERT_GT(cases.size(), 10u);
    for (const auto& entry : cases) {
        const std::string text(entry.at("text").as_string());
        EXPECT_EQ(search_text::fold(text), std::string(entry.at("folded").as_string())) << text;
    }
}

TEST(SearchTextTest, MalformedBytesBreakWords)
{
    // Invalid byte sequences act as word breaks and are dropped, leaving one space between the
    // words around them.
    EXPECT_EQ(search_text::fold("bad\xff\xfe" "bytes\xc3"), "bad bytes");
    EXPECT_EQ(search_text::fold("\xed\xa0\x80word"), "word");
}

TEST(SearchTextTest, WordsAreTheFoldedWordsInOrder)
{
    EXPECT_THAT(search_text::words("  Musée   NATIONAL du-Cameroun "),
                testing::ElementsAre("musee", "national", "du", "cameroun"));
    // Text made only of punctuation yields no words, just as empty text does.
    EXPECT_THAT(search_text::words("\"*\""), testing::IsEmpty());
    EXPECT_THAT(search_text::words(""), testing::IsEmpty());
}
