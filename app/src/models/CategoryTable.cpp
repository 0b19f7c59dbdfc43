/*
 * Holds the fixed table of place categories as constexpr data and answers each look-up with a
 * linear search by key. The look-ups go through find, which gives null for an unknown key. icon,
 * label and color then each pick their own fallback, so an unknown key never fails. keys and count
 * read the table directly, in its order.
 */
#include "models/CategoryTable.h"

#include "core/LanguageCode.h"

#include <array>

namespace {

// One row of the table. Every field points to a string literal, so the pointers stay valid for the
// whole run.
struct Category
{
    const char* key;
    const char* icon;   // Material Icons ligature
    const char* labelFr;
    const char* labelEn;
    const char* color;
};

// keys() returns the rows in this order. A key may appear only once, because find returns the
// first match. "attraction" and "administrative" share the "account_balance" icon.
constexpr std::array<Category, 18> categories{{
    {"attraction", "account_balance", "Attractions", "Attractions", "#7B1FA2"},
    {"museum", "museum", "Musées", "Museums", "#7B1FA2"},
    {"nature", "park", "Nature", "Nature", "#2E7D32"},
    {"market", "storefront", "Marchés", "Markets", "#F57C00"},
    {"restaurant", "restaurant", "Restaurants", "Restaurants", "#F57C00"},
    {"cafe", "local_cafe", "Cafés", "Cafés", "#F57C00"},
    {"hotel", "hotel", "Hôtels", "Hotels", "#C2185B"},
    {"entertainment", "celebration", "Sorties", "Going out", "#C2185B"},
    {"education", "school", "Écoles & Universités", "Schools & Universities", "#1565C0"},
    {"sports", "stadium", "Sport", "Sports", "#2E7D32"},
    {"supermarket", "shopping_cart", "Supermarchés", "Supermarkets", "#F57C00"},
    {"administrative", "account_balance", "Administration", "Administration", "#1565C0"},
    {"health", "local_hospital", "Santé", "Health", "#1565C0"},
    {"transport", "flight", "Transport", "Transport", "#1565C0"},
    {"travel_agency", "card_travel", "Agences de voyage", "Travel agencies", "#1565C0"},
    {"bar", "local_bar", "Bars", "Bars", "#C2185B"},
    {"snack", "lunch_dining", "Snacks", "Snacks", "#F57C00"},
    {"gaming", "sports_esports", "Jeux vidéo", "Video games", "#C2185B"},
}};

constexpr char fallbackIcon[] = "place";

// Compares the key with each row in turn, so a look-up takes at most 18 comparisons. The match
// must be exact, case included, so "Museum" finds nothing.
const Category* find(const QString& key)
{
    for (const Category& category : categories) {
        if (key == QLatin1String(category.key))
            return &category;
    }
    return nullptr;
}

}   // namespace

CategoryTable::CategoryTable(QObject* parent) : QObject(parent)
{
}

QStringList CategoryTable::keys()
{
    QStringList keys;
    keys.reserve(qsizetype(categories.size()));
    for (const Category& category : categories)
        keys.append(QString::fromLatin1(category.key));
    return keys;
}

int CategoryTable::count()
{
    return int(categories.size());
}

QString CategoryTable::icon(const QString& key)
{
    const Category* category = find(key);
    // Latin-1 is enough here because icon names and the fallback are plain ASCII.
    return QString::fromLatin1(category ? category->icon : fallbackIcon);
}

QString CategoryTable::label(const QString& key, const QString& languageCode)
{
    const Category* category = find(key);
    if (!category)
        return key;
    // The labels hold accented letters ("Musées", "Hôtels"), which is why they are decoded as
    // UTF-8; reading them as Latin-1 would garble those letters.
    return QString::fromUtf8(LanguageCode::isFrench(languageCode) ? category->labelFr : category->labelEn);
}

QString CategoryTable::color(const QString& key)
{
    const Category* category = find(key);
    // An unknown key gives a null QString rather than a made-up colour.
    return category ? QString::fromLatin1(category->color) : QString();
}
