#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What each interest key chosen at registration reads as, in French and in English. The QML singleton
// `Interests`; the look-up is also a plain static function for C++.
class InterestTable : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Interests)
    QML_SINGLETON

public:
    explicit InterestTable(QObject* parent = nullptr);

    // French exactly when the language code is "fr", English otherwise; a key outside the table reads
    // as itself.
    Q_INVOKABLE static QString label(const QString& key, const QString& languageCode);
};
