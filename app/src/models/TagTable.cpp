/*
 * Translates catalogue tags. In French a tag is returned unchanged. In any other language it is
 * looked up in an English table loaded once from the app's resources, and a tag not in the table
 * is returned as itself.
 */
#include "models/TagTable.h"

#include "core/LanguageCode.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Read once from the app's resources; an unreadable table leaves every tag as it is.
const QHash<QString, QString>& englishLabels()
{
    // A function-local static is built once, on the first call, and C++ makes that first build
    // safe across threads.
    static const QHash<QString, QString> labels = [] {
        QHash<QString, QString> table;
        QFile file(QStringLiteral(":/qt/qml/Kolavia/assets/tag_labels_en.json"));
        if (!file.open(QIODevice::ReadOnly))
            return table;
        // Malformed JSON gives an empty object and so an empty table. Values that are not strings
        // are skipped.
        const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.value().isString())
                table.insert(it.key(), it.value().toString());
        }
        return table;
    }();
    return labels;
}

}   // namespace

TagTable::TagTable(QObject* parent) : QObject(parent)
{
}

QString TagTable::label(const QString& tag, const QString& languageCode)
{
    if (LanguageCode::isFrench(languageCode))
        return tag;
    // The second argument is the fallback, so a tag missing from the table returns itself.
    return englishLabels().value(tag, tag);
}

bool TagTable::hasEnglishLabel(const QString& tag)
{
    return englishLabels().contains(tag);
}
