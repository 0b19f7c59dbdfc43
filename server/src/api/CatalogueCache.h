#pragma once

#include "db/CatalogueVersion.h"

#include <cstddef>
#include <memory>
#include <shared_mutex>
#include <string>
#include <unordered_map>

// Serialised answers of the public catalogue routes, by what the request asked for. Valid for one
// catalogue version: a request that reads another version finds nothing and replaces the lot. Bounded
// by count and bytes; when full it starts afresh.
class CatalogueCache
{
public:
    CatalogueCache(std::size_t maxAnswers, std::size_t maxBytes) : m_maxAnswers(maxAnswers), m_maxBytes(maxBytes) {}

    std::shared_ptr<const std::string> find(const std::string& key, const CatalogueVersion& version) const;

    // `version` must have been read before the answer was: a write in between then leaves an entry
    // that the next request, reading the newer version, no longer takes.
    void store(const std::string& key, const CatalogueVersion& version, std::shared_ptr<const std::string> answer);

private:
    std::size_t m_maxAnswers;
    std::size_t m_maxBytes;
    mutable std::shared_mutex m_mutex;
    CatalogueVersion m_version;
    std::unordered_map<std::string, std::shared_ptr<const std::string>> m_answers;
    std::size_t m_bytes = 0;
};
