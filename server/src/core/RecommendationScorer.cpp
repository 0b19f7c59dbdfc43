/*
 * Scores and orders places for one user from their interests. The constructor expands each known
 * interest once into categories and folded tags. score adds a weight per matching interest plus a
 * share of popularity, with a reason for each part. rank scores each distinct place and sorts the
 * results.
 */
#include "core/RecommendationScorer.h"

#include "core/InterestMap.h"
#include "core/SearchText.h"
#include "core/Settings.h"
#include "core/Texts.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

void addOnce(std::vector<std::string>& list, const std::string& value)
{
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

bool contains(const std::vector<std::string>& list, const std::string& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Two decimals are all a client can tell apart; stable text in the answers.
double rounded(double score)
{
    return std::round(score * 100) / 100;
}

} // namespace

RecommendationScorer::RecommendationScorer(Profile profile)
{
    for (const std::string& key : profile.interests) {
        const InterestMatch* match = interestMatch(key);
        // Unknown keys and repeats are skipped, so a key's first mention decides its order among
        // the reasons. m_categories and m_tagKeys gather the union of all interests without
        // duplicates.
        if (!match || std::any_of(m_interests.begin(), m_interests.end(),
                                  [&](const Interest& known) { return known.key == key; }))
            continue;
        Interest interest{key, {}, {}};
        for (std::string_view category : match->categories) {
            interest.categories.emplace_back(category);
            addOnce(m_categories, std::string(category));
        }
        for (std::string_view tag : match->tags) {
            // Folded here just as place tags are in score, so case and accents never prevent a
            // match.
            interest.tagKeys.push_back(search_text::fold(tag));
            addOnce(m_tagKeys, interest.tagKeys.back());
        }
        m_interests.push_back(std::move(interest));
    }
}

RecommendationScorer::Scored RecommendationScorer::score(DestinationRecord place) const
{
    Scored scored;
    std::vector<std::string> placeTags;
    for (const std::string& tag : place.tags)
        placeTags.push_back(search_text::fold(tag));

    for (const Interest& interest : m_interests) {
        double part = 0;
        // An interest earns its category weight and at most one tag weight, however many of its
        // tags the place carries. It adds one reason only when either part counted.
        if (contains(interest.categories, place.category))
            part += constants::interestCategoryWeight;
        if (std::any_of(interest.tagKeys.begin(), interest.tagKeys.end(),
                        [&](const std::string& tag) { return contains(placeTags, tag); }))
            part += constants::interestTagWeight;
        if (part > 0) {
            scored.score += part;
            scored.reasons.push_back(texts::reasonInterest(interest.key));
        }
    }

    // Clamped to 0..popularityScale, popularity adds between nothing and popularityWeight; half
    // the scale adds half the weight. The well-loved check reads the unclamped value.
    const std::int64_t popularity = std::clamp<std::int64_t>(place.popularity, 0, constants::popularityScale);
    scored.score += constants::popularityWeight * static_cast<double>(popularity)
                  / static_cast<double>(constants::popularityScale);
    if (place.popularity >= constants::wellLovedPopularity)
        scored.reasons.emplace_back(LocalizedText(texts::reasonWellLoved));
    if (scored.reasons.empty())
        scored.reasons.emplace_back(LocalizedText(texts::reasonDiscover));

    // Rounded once after every part is added, so 1.234 becomes 1.23. rank compares these rounded
    // scores, so places that round alike fall back to popularity.
    scored.score = rounded(scored.score);
    scored.place = std::move(place);
    return scored;
}

std::vector<RecommendationScorer::Scored> RecommendationScorer::rank(std::vector<DestinationRecord> places,
                                                                     std::size_t limit) const
{
    std::vector<Scored> ranked;
    std::set<std::string> seen;
    for (DestinationRecord& place : places) {
        // A repeated id is dropped, keeping the place's first occurrence.
        if (seen.insert(place.id).second)
            ranked.push_back(score(std::move(place)));
    }
    std::sort(ranked.begin(), ranked.end(), [](const Scored& a, const Scored& b) {
        if (a.score != b.score)
            return a.score > b.score;
        if (a.place.popularity != b.place.popularity)
            return a.place.popularity > b.place.popularity;
        if (a.place.name != b.place.name)
            return a.place.name < b.place.name;
        // After the dedup, ids are distinct, so this last tie-break makes the order fully
        // determined.
        return a.place.id < b.place.id;
    });
    if (ranked.size() > limit)
        ranked.resize(limit);
    return ranked;
}
