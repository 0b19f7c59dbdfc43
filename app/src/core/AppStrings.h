#pragma once

#include "core/AppStringTable.h"

#include <QString>
#include <QStringList>
#include <QVariantHash>

// The string table for one language: French exactly when the code is "fr", English for any other code.
// A small value made on demand from the settings (SettingsProvider::s()).
class AppStrings
{
public:
    explicit AppStrings(QString languageCode = QStringLiteral("fr"));

    QString languageCode() const { return m_languageCode; }
    bool isFr() const { return m_isFr; }

#define KOLAVIA_DECLARE_GETTER(name, french, english) QString name() const;
    KOLAVIA_BILINGUAL_TEXTS(KOLAVIA_DECLARE_GETTER)
#undef KOLAVIA_DECLARE_GETTER

    QString dayLabel(int n) const;
    QString stops(int n) const;
    QString sharedWith(int n) const;
    QString likesCount(int n) const;
    QString madeFor(const QString& firstName) const;
    QString rainWarning(const QString& places) const;
    QString budgetPlanned(const QString& amount) const;
    QString budgetEstimated(const QString& amount) const;
    QString shareDestinationText(const QString& name, const QString& quartier, const QString& link) const;
    QString shareItineraryText(const QString& title, int n, const QString& link) const;
    QString priceFree() const;
    QString offlineMode() const;
    // Day and month as plain numbers, in the order of the language (5/3 in French, 3/5 in English).
    QString offlineModeSince(int day, int month) const;
    // "1 lieu trouvé", "0 lieu trouvé", "2 lieux trouvés"; "1 place found", "0 places found".
    QString placesFound(int n) const;
    // "Filtré par : « musée » · Musées": what narrows the catalogue, each part already in this language
    // except the typed query, which is quoted here.
    QString mapNarrowedBy(const QString& query, const QStringList& otherParts) const;
    // Greets "Explorateur" / "Explorer" when the first name is empty.
    QString greeting(const QString& firstName) const;
    QString filtersRadius(const QString& distance) const;
    // Route instructions: {road} is the road's name, {turn} a turn word such as turnLeft().
    QString instructionDepart(const QString& road) const;
    QString instructionRoundabout(const QString& road) const;
    QString instructionTurn(const QString& turn, const QString& road) const;
    QString instructionMerge(const QString& road) const;
    QString instructionForkTurn(const QString& turn, const QString& road) const;
    QString instructionFork(const QString& road) const;
    QString instructionEndOfRoad(const QString& turn, const QString& road) const;
    QString instructionContinue(const QString& road) const;
    QString directionsTitle(const QString& placeName) const;
    QString routeSummary(const QString& modeLabel, const QString& distance, const QString& duration) const;
    QString straightLineOnly(const QString& distance) const;
    QString directionsStart(const QString& startName) const;

    // Every getter by its QML name ("delete" for delete_()), for the QML string map.
    static QStringList getterNames();
    QVariantHash allTexts() const;

private:
    QString pick(const char* french, const char* english) const;

    QString m_languageCode;
    bool m_isFr;
};

// The few texts shown in French whatever the language.
namespace FrenchOnlyTexts {
#define KOLAVIA_DECLARE_FRENCH_TEXT(name, french) QString name();
KOLAVIA_FRENCH_ONLY_TEXTS(KOLAVIA_DECLARE_FRENCH_TEXT)
#undef KOLAVIA_DECLARE_FRENCH_TEXT
}   // namespace FrenchOnlyTexts
