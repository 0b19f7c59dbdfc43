/*
 * Declares the revisions of the seed catalogue as data. Each `SeedRevision` is built, in the
 * member order of the struct, from a number, a label, a list of id pairs and a list of place ids,
 * each with the `SeedField`s listed for it. `seedRevisions` builds the list once and returns the
 * same vector on every call, in ascending number.
 */
#include "db/SeedRevision.h"

namespace {

using enum SeedField;

// Places and facts checked against public sources: positions, quartiers, facts and prices; the
// museum of Mont Fébé is the monastery's own; the look-alike descriptions each say what is certain.
SeedRevision checkedAgainstPublicSources()
{
    // Revision 1 pairs two ids. The first id of the pair appears in no field list of either
    // revision, while the second has the longest field list here. The lists mix content fields
    // with `position` and `price`, and some places list `position` alone.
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

// Every place in English too: its description and best time, and its history where it has one.
SeedRevision inEnglish()
{
    // Two shared field lists; `textsAndHistory` adds `historyEn` to the two English texts.
    const std::vector<SeedField> texts{descriptionEn, bestTimeEn};
    const std::vector<SeedField> textsAndHistory{descriptionEn, bestTimeEn, historyEn};
    // Revision 2 has no id pairs and lists only English fields, `textsAndHistory` where the place
    // also has a history.
    return {
        2,
        "places in English",
        {},
        {
            {"monument-de-la-reunification", textsAndHistory},
            {"cathedrale-notre-dame-des-victoires", texts},
            {"basilique-marie-reine-des-apotres-mvolye", textsAndHistory},
            {"boulevard-du-20-mai", textsAndHistory},
            {"mosquee-centrale-briqueterie", texts},
            {"mosquee-de-tsinga", texts},
            {"monastere-benedictin-mont-febe", textsAndHistory},
            {"musee-national-yaounde", textsAndHistory},
            {"musee-de-la-blackitude", texts},
            {"musee-afhemi", texts},
            {"lac-municipal-yaounde", texts},
            {"mont-febe", texts},
            {"parc-zoo-botanique-mvog-betsi", texts},
            {"bois-sainte-anastasie", texts},
            {"mont-mbankolo", texts},
            {"marche-central-yaounde", texts},
            {"marche-mokolo", texts},
            {"marche-du-mfoundi", texts},
            {"marche-essos", texts},
            {"marche-mvog-mbi", texts},
            {"marche-mendong", texts},
            {"marche-etoudi", texts},
            {"marche-acacias-biyem-assi", texts},
            {"marche-melen", texts},
            {"marche-elig-edzoa", texts},
            {"marche-ekounou", texts},
            {"marche-nkoldongo", texts},
            {"avenue-kennedy", texts},
            {"centre-artisanal-yaounde", texts},
            {"restaurant-universitaire-uy1", texts},
            {"mess-des-officiers-yaounde", texts},
            {"cercle-municipal-yaounde", texts},
            {"calafatas-yaounde", texts},
            {"hilton-yaounde", texts},
            {"hotel-mont-febe", texts},
            {"djeuga-palace", texts},
            {"merina-hotel", texts},
            {"hotel-des-deputes", texts},
            {"institut-francais-yaounde", texts},
            {"goethe-institut-yaounde", texts},
            {"palais-des-congres-yaounde", texts},
            {"canalolympia-yaounde", texts},
            {"universite-de-yaounde-1", textsAndHistory},
            {"ecole-polytechnique-yaounde", texts},
            {"ecole-normale-superieure-yaounde", texts},
            {"ucac-ekounou", texts},
            {"faculte-medecine-sciences-biomedicales", texts},
            {"college-vogt", texts},
            {"lycee-bilingue-essos", texts},
            {"stade-omnisports-ahmadou-ahidjo", textsAndHistory},
            {"stade-paul-biya-olembe", textsAndHistory},
            {"palais-polyvalent-des-sports", texts},
            {"golf-de-yaounde", texts},
            {"centre-technique-fecafoot-odza", texts},
            {"carrefour-playce-warda", texts},
            {"dovv-bastos", texts},
            {"santa-lucia-mvog-mbi", texts},
            {"hotel-de-ville-yaounde", texts},
            {"assemblee-nationale-ngoa-ekelle", textsAndHistory},
            {"palais-de-l-unite", texts},
            {"poste-centrale-yaounde", texts},
            {"siege-beac-yaounde", texts},
            {"hopital-central-yaounde", texts},
            {"hopital-general-yaounde", texts},
            {"chu-yaounde", texts},
            {"hopital-gyneco-obstetrique-pediatrique", texts},
            {"hopital-de-la-caisse-essos", texts},
            {"centre-pasteur-cameroun", texts},
            {"centre-des-urgences-yaounde", texts},
            {"centre-mere-enfant-fondation-chantal-biya", texts},
            {"hopital-district-biyem-assi", texts},
            {"hopital-district-efoulan", texts},
            {"hopital-district-cite-verte", texts},
            {"gare-voyageurs-yaounde", texts},
            {"gare-routiere-mvan", texts},
            {"touristique-express-mvan", texts},
            {"general-express-mvan", texts},
            {"buca-voyages-mvan", texts},
            {"camair-co-agence-yaounde", texts},
            {"carrefour-bastos", texts},
            {"tchop-et-yamo", texts},
            {"salles-de-jeux-video-ngoa-ekelle", texts},
        },
    };
}

} // namespace

const std::vector<SeedRevision>& seedRevisions()
{
    // A function-local static is built once, on first use; C++ makes that first construction safe
    // when threads race. Callers get a reference to this one vector.
    static const std::vector<SeedRevision> revisions{checkedAgainstPublicSources(), inEnglish()};
    return revisions;
}
