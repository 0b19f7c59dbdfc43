#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QHttpMultiPart;

// The multipart/form-data body that carries one picture to the backend in the file part `photo`.
namespace PhotoUploadForm {

// From the file name's extension, whatever its case; application/octet-stream when it is not a
// picture extension we know.
QByteArray contentTypeFor(const QString& fileName);

std::unique_ptr<QHttpMultiPart> make(const QString& fileName, const QByteArray& bytes);

}   // namespace PhotoUploadForm
