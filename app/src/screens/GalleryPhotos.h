#pragma once

#include <QString>
#include <QStringList>

// The photos a place's gallery turns through: its main picture, then the additional ones, each once
// (first occurrence kept), empty paths left out.
QStringList galleryPhotos(const QString& image, const QStringList& extraPhotos);
