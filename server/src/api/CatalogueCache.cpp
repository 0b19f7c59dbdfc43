/*
 * Keeps serialised answers of one catalogue version under a shared mutex: find reads under a
 * shared lock and misses on any other version, while store writes exclusively and empties
 * everything first when the version differs or a bound would be passed.
 */
#include "api/CatalogueCache.h"

#include <mutex>

std::shared_ptr<const std::string> CatalogueCache::find(const std::string& key, const CatalogueVersion& version) const
{
    std::shared_lock lock(m_mutex);
    if (version != m_version)
        return nullptr;
    const auto found = m_answers.find(key);
    return found == m_answers.end() ? nullptr : found->second;
}

void CatalogueCache::store(const std::string& key, const CatalogueVersion& version,
                           std::shared_ptr<const std::string> answer)
{
    // An answer bigger than the whole byte bound could never fit, so it is dropped before the lock
    // is taken.
    if (answer->size() > m_maxBytes)
        return;
    std::lock_guard lock(m_mutex);
    if (version != m_version || m_answers.size() >= m_maxAnswers || m_bytes + answer->size() > m_maxBytes) {
        m_answers.clear();
        m_bytes = 0;
        m_version = version;
    }
    // A key already present keeps its first answer, and the byte count grows only on an actual
    // insertion.
    const auto [entry, inserted] = m_answers.try_emplace(key, answer);
    if (inserted)
        m_bytes += answer->size();
}
