#pragma once

#include "core/DestinationRecord.h"
#include "core/LocalizedText.h"

#include <string>
#include <vector>

// Ranks places for one user. The score adds what the user is known to like, interest by interest
// (a category of the interest, one of its tags), to the place's popularity; each part that counts
// gives a reason, in both languages. What else is learned about the user later (the categories of their
// trips) becomes one more field of Profile and one more part of the sum.
class RecommendationScorer
{
public:
    struct Profile
    {
        std::vector<std::string> interests;   // interest keys, in the user's order
    };

    struct Scored
    {
        DestinationRecord place;
        double score = 0;
        std::vector<LocalizedText> reasons;
    };

    explicit RecommendationScorer(Profile profile);

    // The categories and folded tags that make a place a candidate for this user.
    const std::vector<std::string>& categories() const { return m_categories; }
    const std::vector<std::string>& tagKeys() const { return m_tagKeys; }

    Scored score(DestinationRecord place) const;

    // Best first: score, then popularity, name and id; at most `limit`.
    std::vector<Scored> rank(std::vector<DestinationRecord> places, std::size_t limit) const;

private:
    struct Interest
    {
        std::string key;
        std::vector<std::string> categories;
        std::vector<std::string> tagKeys;
    };

    std::vector<Interest> m_interests;
    std::vector<std::string> m_categories;
    std::vector<std::string> m_tagKeys;
};
