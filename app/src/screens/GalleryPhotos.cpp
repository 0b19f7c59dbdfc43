/*
 * Merges the main image and then the extra photos through one filter that drops empty and repeated
 * paths.
 */
#include "screens/GalleryPhotos.h"

QStringList galleryPhotos(const QString& image, const QStringList& extraPhotos)
{
    QStringList photos;
    const auto add = [&photos](const QString& photo) {
        if (!photo.isEmpty() && !photos.contains(photo))
            photos.append(photo);
    };
    add(image);
    for (const QString& photo : extraPhotos)
        add(photo);
    return photos;
}
