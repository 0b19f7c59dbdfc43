#pragma once

#include <QString>
#include <QStringList>

// The catalogue's folding of text, the server's rule written again for the client so that the offline
// copy is searched as the server searches: lower case, Latin accents removed (é → e, œ → oe), every
// character that is not a letter or digit of a known script a word break, words joined by single
// spaces ("Musée d'Art Nègre" → "musee d art negre").
namespace TextFold {

QString fold(QStringView text);

// The folded words of a query, in order; empty when it holds no letter or digit.
QStringList words(QStringView query);

// Whether every folded word of the query occurs, anywhere inside a word, in one of the texts.
bool containsAllWords(const QStringList& queryWords, const QStringList& texts);

}   // namespace TextFold
