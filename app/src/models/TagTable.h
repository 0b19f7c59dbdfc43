#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What a place's tag reads as in the interface language. Tags are French words of the catalogue
// ("histoire"); in English each reads as its label from the app's table (assets/tag_labels_en.json),
// a tag outside it as itself. The QML singleton `Tags`; the look-up is also a plain static function.
class TagTable : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Tags)
    QML_SINGLETON

public:
    explicit TagTable(QObject* parent = nullptr);

    Q_INVOKABLE static QString label(const QString& tag, const QString& languageCode);
    // Whether the table has an English label for this tag.
    static bool hasEnglishLabel(const QString& tag);
};
