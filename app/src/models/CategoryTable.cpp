#include "models/CategoryTable.h"

#include <array>

namespace {

struct Category
{
    const char* key;
    const char* icon;   // Material Icons ligature
    const char* label;
    const char* color;
};

constexpr std::array<Category, 18> categories{{
    {"attraction", "account_balance", "Attractions", "#7B1FA2"},
    {"museum", "museum", "Musées", "#7B1FA2"},
    {"nature", "park", "Nature", "#2E7D32"},
    {"market", "storefront", "Marchés", "#F57C00"},
    {"restaurant", "restaurant", "Restaurants", "#F57C00"},
    {"cafe", "local_cafe", "Cafés", "#F57C00"},
    {"hotel", "hotel", "Hôtels", "#C2185B"},
    {"entertainment", "celebration", "Sorties", "#C2185B"},
    {"education", "school", "Écoles & Universités", "#1565C0"},
    {"sports", "stadium", "Sport", "#2E7D32"},
    {"supermarket", "shopping_cart", "Supermarchés", "#F57C00"},
    {"administrative", "account_balance", "Administration", "#1565C0"},
    {"health", "local_hospital", "Santé", "#1565C0"},
    {"transport", "flight", "Transport", "#1565C0"},
    {"travel_agency", "card_travel", "Agences de voyage", "#1565C0"},
    {"bar", "local_bar", "Bars", "#C2185B"},
    {"snack", "lunch_dining", "Snacks", "#F57C00"},
    {"gaming", "sports_esports", "Jeux vidéo", "#C2185B"},
}};

constexpr char fallbackIcon[] = "place";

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
    return QString::fromLatin1(category ? category->icon : fallbackIcon);
}

QString CategoryTable::label(const QString& key)
{
    const Category* category = find(key);
    return category ? QString::fromUtf8(category->label) : key;
}

QString CategoryTable::color(const QString& key)
{
    const Category* category = find(key);
    return category ? QString::fromLatin1(category->color) : QString();
}
