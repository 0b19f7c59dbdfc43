#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The fixed, ordered table of place categories: for each key its Material Icons glyph, its label in
// French and in English and its map colour. The QML singleton `Categories`; the look-ups are also
// plain static functions for C++.
class CategoryTable : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Categories)
    QML_SINGLETON

    Q_PROPERTY(QStringList keys READ keys CONSTANT)
    Q_PROPERTY(int count READ count CONSTANT)

public:
    explicit CategoryTable(QObject* parent = nullptr);

    // In table order; the first, "attraction", is the default category of a place.
    static QStringList keys();
    static int count();

    // A key outside the table gives the place-pin glyph "place", the key itself as label, and an empty
    // colour (the view then uses the theme's primary colour).
    Q_INVOKABLE static QString icon(const QString& key);
    // French exactly when the language code is "fr", English otherwise, as every text of the app.
    Q_INVOKABLE static QString label(const QString& key, const QString& languageCode);
    Q_INVOKABLE static QString color(const QString& key);
};
