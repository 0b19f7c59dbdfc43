/*
 * Maps interest keys to French or English labels from a constexpr table, searched in order by
 * exact key. A key that matches no row comes back unchanged.
 */
#include "models/InterestTable.h"

#include "core/LanguageCode.h"

#include <array>

namespace {

// One row of the table. All three fields point to string literals that live for the whole run.
struct Interest
{
    const char* key;
    const char* labelFr;
    const char* labelEn;
};

constexpr std::array<Interest, 16> interests{{
    {"food", "Gastronomie", "Food"},
    {"culture", "Culture", "Culture"},
    {"nature", "Nature", "Nature"},
    {"history", "Histoire", "History"},
    {"art", "Art", "Art"},
    {"shopping", "Shopping", "Shopping"},
    {"nightlife", "Vie nocturne", "Nightlife"},
    {"family", "Famille", "Family"},
    {"relax", "Détente", "Relaxation"},
    {"romance", "Romantique", "Romance"},
    {"photo", "Photo", "Photography"},
    {"sport", "Sport", "Sport"},
    {"wildlife", "Faune", "Wildlife"},
    {"hiking", "Randonnée", "Hiking"},
    {"luxury", "Luxe", "Luxury"},
    {"events", "Événements", "Events"},
}};

}   // namespace

InterestTable::InterestTable(QObject* parent) : QObject(parent)
{
}

QString InterestTable::label(const QString& key, const QString& languageCode)
{
    for (const Interest& interest : interests) {
        if (key == QLatin1String(interest.key))
            return QString::fromUtf8(LanguageCode::isFrench(languageCode) ? interest.labelFr : interest.labelEn);
    }
    // Reached when no row matches, for example with an empty key or a key in the wrong case.
    return key;
}
