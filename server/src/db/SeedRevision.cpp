#include "db/SeedRevision.h"

namespace {

using enum SeedField;

// Places and facts checked against public sources: positions, quartiers, facts and prices; the
// museum of Mont Fébé is the monastery's own; the look-alike descriptions each say what is certain.
SeedRevision checkedAgainstPublicSources()
{
    return {
        1,
        "checked against public sources",
        {{"musee-d-art-negre-mont-febe", "monastere-benedictin-mont-febe"}},
        {
            {"monument-de-la-reunification", {quartier, description, position, history}},
            {"mosquee-de-tsinga", {name, description}},
            {"monastere-benedictin-mont-febe", {name, category, description, tags, image, price, popularity, history}},
            {"parc-zoo-botanique-mvog-betsi", {description, position}},
            {"mont-mbankolo", {description, position}},
            {"marche-du-mfoundi", {quartier, description, position}},
            {"hotel-des-deputes", {quartier, description, position}},
            {"stade-paul-biya-olembe", {position}},
            {"hopital-general-yaounde", {position}},
            {"hopital-gyneco-obstetrique-pediatrique", {description, position}},
            {"tchop-et-yamo", {description, price}},
            {"touristique-express-mvan", {description, price}},
            {"general-express-mvan", {description, price}},
            {"buca-voyages-mvan", {description, price}},
            {"assemblee-nationale-ngoa-ekelle", {history}},
            {"avenue-kennedy", {description}},
            {"carrefour-bastos", {description}},
            {"hopital-district-biyem-assi", {description}},
            {"hopital-district-efoulan", {description}},
            {"hopital-district-cite-verte", {description}},
            {"marche-essos", {description}},
            {"marche-mendong", {description}},
            {"marche-elig-edzoa", {description}},
            {"marche-ekounou", {description}},
            {"marche-nkoldongo", {description}},
        },
    };
}

} // namespace

const std::vector<SeedRevision>& seedRevisions()
{
    static const std::vector<SeedRevision> revisions{checkedAgainstPublicSources()};
    return revisions;
}
