/*
 * Turns the bilingual text table into strings for one language. The table macro is expanded three
 * ways: into a constexpr array of rows that getterNames and allTexts walk, into one getter per
 * row, and, from a separate template table, into named rows that the parameterized methods fill
 * with QString::arg. Every text goes through pick, which chooses the French or English literal by
 * the flag fixed at construction and decodes it as UTF-8. FrenchOnlyTexts gives free functions
 * whose text does not depend on any AppStrings value.
 */
#include "core/AppStrings.h"

#include "core/LanguageCode.h"

#include <array>

namespace {

// One table row: the getter's name as text and its two literals, all pointers to string literals
// with static storage, so a row can be constexpr and copied freely.
struct TableRow
{
    const char* getter;
    const char* french;
    const char* english;
};

// The element type and count are deduced from the macro expansion, so adding a row to the table
// grows this array with no other edit; each row stringizes its name, so the getter and its key
// always agree.
constexpr std::array tableRows{
#define KOLAVIA_TABLE_ROW(name, french, english) TableRow{#name, french, english},
    KOLAVIA_BILINGUAL_TEXTS(KOLAVIA_TABLE_ROW)
#undef KOLAVIA_TABLE_ROW
};

// Getters named like a C++ keyword end in "_" in C++ only.
QString qmlName(const char* getter)
{
    // Getter names are C++ identifiers, so Latin-1 decoding is enough.
    QString name = QString::fromLatin1(getter);
    // Only one trailing underscore is dropped: "delete_" becomes "delete", while a name with no
    // underscore is returned unchanged.
    if (name.endsWith(QLatin1Char('_')))
        name.chop(1);
    return name;
}

namespace Template {
// Each template row becomes a named constexpr TableRow, so the methods below can write
// Template::dayLabel.french. These rows are not in tableRows, so they never appear in getterNames
// or allTexts.
#define KOLAVIA_TEMPLATE(name, french, english) constexpr TableRow name{#name, french, english};
KOLAVIA_TEMPLATE_TEXTS(KOLAVIA_TEMPLATE)
#undef KOLAVIA_TEMPLATE
}   // namespace Template

}   // namespace

// m_languageCode is initialized first and m_isFr then reads it, which depends on the fields'
// declaration order in the header. If the order were swapped, isFrench would read a string that is
// not yet constructed.
AppStrings::AppStrings(QString languageCode)
    : m_languageCode(std::move(languageCode)), m_isFr(LanguageCode::isFrench(m_languageCode))
{
}

QString AppStrings::pick(const char* french, const char* english) const
{
    return QString::fromUtf8(m_isFr ? french : english);
}

// Expands to one definition per row, matching the declarations the header builds from the same
// macro, so a new row gets both at once.
#define KOLAVIA_DEFINE_GETTER(name, french, english) \
    QString AppStrings::name() const { return pick(french, english); }
KOLAVIA_BILINGUAL_TEXTS(KOLAVIA_DEFINE_GETTER)
#undef KOLAVIA_DEFINE_GETTER

QString AppStrings::dayLabel(int n) const
{
    // arg(n) replaces the lowest-numbered placeholder, so the template's %1 gets n.
    return pick(Template::dayLabel.french, Template::dayLabel.english).arg(n);
}

QString AppStrings::stops(int n) const
{
    return pick(Template::stops.french, Template::stops.english).arg(n);
}

QString AppStrings::sharedWith(int n) const
{
    return pick(Template::sharedWith.french, Template::sharedWith.english).arg(n);
}

QString AppStrings::likesCount(int n) const
{
    // 0 and 1 have their own texts with no placeholder; any other value, negatives included, uses
    // likesMany. For example, 5 fills %1 with "5".
    if (n == 0)
        return pick(Template::likesNone.french, Template::likesNone.english);
    if (n == 1)
        return pick(Template::likesOne.french, Template::likesOne.english);
    return pick(Template::likesMany.french, Template::likesMany.english).arg(n);
}

QString AppStrings::madeFor(const QString& firstName) const
{
    return pick(Template::madeFor.french, Template::madeFor.english).arg(firstName);
}

QString AppStrings::rainWarning(const QString& places) const
{
    return pick(Template::rainWarning.french, Template::rainWarning.english).arg(places);
}

QString AppStrings::budgetPlanned(const QString& amount) const
{
    return pick(Template::budgetPlanned.french, Template::budgetPlanned.english).arg(amount);
}

QString AppStrings::budgetEstimated(const QString& amount) const
{
    return pick(Template::budgetEstimated.french, Template::budgetEstimated.english).arg(amount);
}

// One multi-argument arg() fills all the places at once, so a "%2" inside a place name or a trip title is
// never taken for a placeholder.
QString AppStrings::shareDestinationText(const QString& name, const QString& quartier, const QString& link) const
{
    return pick(Template::shareDestinationText.french, Template::shareDestinationText.english)
        .arg(name, quartier, link);
}

QString AppStrings::shareItineraryText(const QString& title, int n, const QString& link) const
{
    // The multi-argument arg takes strings only, so n is converted first to keep all three fills
    // in one pass.
    return pick(Template::shareItineraryText.french, Template::shareItineraryText.english)
        .arg(title, QString::number(n), link);
}

QString AppStrings::priceFree() const
{
    return pick(Template::priceFree.french, Template::priceFree.english);
}

QString AppStrings::offlineMode() const
{
    return pick(Template::offlineMode.french, Template::offlineMode.english);
}

QString AppStrings::offlineModeSince(int day, int month) const
{
    // Both numbers are passed as strings in one call. Each language's template decides where %1
    // (day) and %2 (month) appear.
    return pick(Template::offlineModeSince.french, Template::offlineModeSince.english)
        .arg(QString::number(day), QString::number(month));
}

// French counts 0 and 1 in the singular, English only 1.
QString AppStrings::placesFound(int n) const
{
    // For example, n = 0 picks placesFoundOne in French but placesFound in English. A negative n
    // counts as singular in French and plural in English. Both branches still fill %1 with n.
    const bool singular = m_isFr ? n <= 1 : n == 1;
    if (singular)
        return pick(Template::placesFoundOne.french, Template::placesFoundOne.english).arg(n);
    return pick(Template::placesFound.french, Template::placesFound.english).arg(n);
}

QString AppStrings::mapNarrowedBy(const QString& query, const QStringList& otherParts) const
{
    QStringList parts;
    // An empty query adds no part, so no empty quoted segment appears. The typed query always
    // comes before otherParts. With query "musée" and otherParts ["Musées"], the two are joined
    // with " · ". If both are empty, the template is filled with an empty string.
    if (!query.isEmpty())
        parts.append(pick(Template::mapNarrowedQuery.french, Template::mapNarrowedQuery.english).arg(query));
    parts.append(otherParts);
    return pick(Template::mapNarrowedBy.french, Template::mapNarrowedBy.english).arg(parts.join(u" · "));
}

QString AppStrings::greeting(const QString& firstName) const
{
    // defaultFirstName is itself a table getter, so the fallback name follows the same language.
    return pick(Template::greeting.french, Template::greeting.english)
        .arg(firstName.isEmpty() ? defaultFirstName() : firstName);
}

QString AppStrings::filtersRadius(const QString& distance) const
{
    return pick(Template::filtersRadius.french, Template::filtersRadius.english).arg(distance);
}

QString AppStrings::instructionDepart(const QString& road) const
{
    return pick(Template::instructionDepart.french, Template::instructionDepart.english).arg(road);
}

QString AppStrings::instructionRoundabout(const QString& road) const
{
    return pick(Template::instructionRoundabout.french, Template::instructionRoundabout.english).arg(road);
}

QString AppStrings::instructionTurn(const QString& turn, const QString& road) const
{
    // Both words are filled in one arg call, so a "%2" inside the turn word is not taken as the
    // road placeholder.
    return pick(Template::instructionTurn.french, Template::instructionTurn.english).arg(turn, road);
}

QString AppStrings::instructionMerge(const QString& road) const
{
    return pick(Template::instructionMerge.french, Template::instructionMerge.english).arg(road);
}

QString AppStrings::instructionForkTurn(const QString& turn, const QString& road) const
{
    return pick(Template::instructionForkTurn.french, Template::instructionForkTurn.english).arg(turn, road);
}

QString AppStrings::instructionFork(const QString& road) const
{
    return pick(Template::instructionFork.french, Template::instructionFork.english).arg(road);
}

QString AppStrings::instructionEndOfRoad(const QString& turn, const QString& road) const
{
    return pick(Template::instructionEndOfRoad.french, Template::instructionEndOfRoad.english).arg(turn, road);
}

QString AppStrings::instructionContinue(const QString& road) const
{
    return pick(Template::instructionContinue.french, Template::instructionContinue.english).arg(road);
}

QString AppStrings::directionsTitle(const QString& placeName) const
{
    return pick(Template::directionsTitle.french, Template::directionsTitle.english).arg(placeName);
}

QString AppStrings::routeSummary(const QString& modeLabel, const QString& distance, const QString& duration) const
{
    return pick(Template::routeSummary.french, Template::routeSummary.english).arg(modeLabel, distance, duration);
}

QString AppStrings::straightLineOnly(const QString& distance) const
{
    return pick(Template::straightLineOnly.french, Template::straightLineOnly.english).arg(distance);
}

QString AppStrings::directionsStart(const QString& startName) const
{
    return pick(Template::directionsStart.french, Template::directionsStart.english).arg(startName);
}

QStringList AppStrings::getterNames()
{
    QStringList names;
    // std::array::size returns size_t, while reserve takes qsizetype.
    names.reserve(qsizetype(tableRows.size()));
    for (const TableRow& row : tableRows)
        names.append(qmlName(row.getter));
    return names;
}

QVariantHash AppStrings::allTexts() const
{
    QVariantHash texts;
    texts.reserve(qsizetype(tableRows.size()));
    // Each key matches an entry of getterNames, and each value is resolved once in this object's
    // language.
    for (const TableRow& row : tableRows)
        texts.insert(qmlName(row.getter), pick(row.french, row.english));
    return texts;
}

namespace FrenchOnlyTexts {
// Each French-only row becomes a free function returning its French literal, whatever language the
// settings hold.
#define KOLAVIA_DEFINE_FRENCH_TEXT(name, french) \
    QString name() { return QString::fromUtf8(french); }
KOLAVIA_FRENCH_ONLY_TEXTS(KOLAVIA_DEFINE_FRENCH_TEXT)
#undef KOLAVIA_DEFINE_FRENCH_TEXT
}   // namespace FrenchOnlyTexts
