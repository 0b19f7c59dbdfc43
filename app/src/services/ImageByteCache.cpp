/*
 * Keeps downloaded picture bytes in a list ordered from least to most recently used, with a hash
 * from URL to list position for lookup. Every method takes the one mutex. get() and insert() move
 * or append entries at the back, so eviction always takes the front.
 */
#include "services/ImageByteCache.h"

#include "core/AppConstants.h"

ImageByteCache::ImageByteCache(int capacity) : m_capacity(capacity)
{
}

ImageByteCache& ImageByteCache::instance()
{
    static ImageByteCache cache(AppConstants::imageCacheCapacity);
    return cache;
}

std::optional<QByteArray> ImageByteCache::get(const QString& url)
{
    const QMutexLocker lock(&m_mutex);
    const auto found = m_index.constFind(url);
    if (found == m_index.constEnd())
        return std::nullopt;
    // splice relinks the node without copying it, so the iterator stored in m_index stays valid.
    m_entries.splice(m_entries.end(), m_entries, *found);
    return m_entries.back().bytes;
}

void ImageByteCache::insert(const QString& url, const QByteArray& bytes)
{
    const QMutexLocker lock(&m_mutex);
    const auto found = m_index.constFind(url);
    if (found != m_index.constEnd()) {
        m_entries.erase(*found);
        m_index.erase(found);
    }
    m_entries.push_back(Entry{url, bytes});
    m_index.insert(url, std::prev(m_entries.end()));
    // A push can exceed the capacity by at most one entry, so a single eviction of the front is
    // enough.
    if (int(m_entries.size()) > m_capacity) {
        m_index.remove(m_entries.front().url);
        m_entries.pop_front();
    }
}

int ImageByteCache::size() const
{
    const QMutexLocker lock(&m_mutex);
    return int(m_entries.size());
}

void ImageByteCache::clear()
{
    QMutexLocker locker(&m_mutex);
    m_entries.clear();
    m_index.clear();
}
