#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

#include <list>
#include <optional>

// Downloaded pictures by URL, in memory only, at most `capacity` of them: the least recently used goes
// first. One table for the whole app (instance()); the image provider reads it from QML's loader thread,
// hence the lock.
class ImageByteCache
{
public:
    explicit ImageByteCache(int capacity);
    ImageByteCache(const ImageByteCache&) = delete;
    ImageByteCache& operator=(const ImageByteCache&) = delete;

    static ImageByteCache& instance();

    // A hit makes the entry the most recently used.
    std::optional<QByteArray> get(const QString& url);
    // Replaces any entry of the URL; the new one is the most recently used.
    void insert(const QString& url, const QByteArray& bytes);
    int size() const;
    // Forgets every picture, as a new run of the app starts.
    void clear();

private:
    struct Entry
    {
        QString url;
        QByteArray bytes;
    };

    const int m_capacity;
    mutable QMutex m_mutex;
    std::list<Entry> m_entries;   // least recently used first
    QHash<QString, std::list<Entry>::iterator> m_index;
};
