#pragma once

#include <string>
#include <string_view>
#include <vector>

// The one folding of text that both databases index and query: lower case, Latin accents removed
// (é → e, œ → oe), and every character that is not a letter or digit of a known script turned into
// a word break. Done here rather than in SQL so that SQLite and PostgreSQL find the same places,
// and so that no character of a query can reach either database's query syntax. The client folds
// its offline copy by the same rule (its TextFold); tests/data/text_fold_cases.json holds the cases
// both must pass.
namespace search_text {

// Words separated by single spaces, e.g. "Musée d'Art Nègre" → "musee d art negre".
std::string fold(std::string_view text);

// The folded words of a query, in order; empty when it holds no letter or digit.
std::vector<std::string> words(std::string_view query);

} // namespace search_text
