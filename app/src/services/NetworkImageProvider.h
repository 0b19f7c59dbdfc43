#pragma once

#include <QQuickImageProvider>

// The image provider "netcache": decodes the pictures NetworkImageLoader put in the shared cache. The id
// is the picture's URL, percent-encoded.
class NetworkImageProvider : public QQuickImageProvider
{
public:
    NetworkImageProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};
