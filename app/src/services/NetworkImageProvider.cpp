/*
 * Turns the id back into the URL that NetworkImageLoader::sourceFor encoded and decodes that URL's
 * cached bytes; a cache miss or bytes that do not decode give a null image of size 0x0.
 */
#include "services/NetworkImageProvider.h"

#include "services/ImageByteCache.h"

#include <QUrl>

NetworkImageProvider::NetworkImageProvider() : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage NetworkImageProvider::requestImage(const QString& id, QSize* size, const QSize&)
{
    const QString url = QUrl::fromPercentEncoding(id.toUtf8());
    QImage image;
    if (const std::optional<QByteArray> bytes = ImageByteCache::instance().get(url))
        image = QImage::fromData(*bytes);
    if (size)
        *size = image.size();
    return image;
}
