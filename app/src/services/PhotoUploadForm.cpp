#include "services/PhotoUploadForm.h"

#include <QFileInfo>
#include <QHttpMultiPart>
#include <QHttpPart>
#include <QNetworkRequest>

#include <array>
#include <utility>

namespace PhotoUploadForm {

QByteArray contentTypeFor(const QString& fileName)
{
    static constexpr std::array<std::pair<const char*, const char*>, 7> types{{
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"png", "image/png"},
        {"gif", "image/gif"},
        {"webp", "image/webp"},
        {"heic", "image/heic"},
        {"bmp", "image/bmp"},
    }};
    const QString extension = QFileInfo(fileName).suffix().toLower();
    for (const auto& [suffix, type] : types) {
        if (extension == QLatin1String(suffix))
            return type;
    }
    return "application/octet-stream";
}

std::unique_ptr<QHttpMultiPart> make(const QString& fileName, const QByteArray& bytes)
{
    // A local file name may hold a quote or a line break; inside the part's header either would end
    // the file name early or start a header of its own.
    QString safeName = fileName;
    for (QChar& c : safeName) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char('_');
    }

    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QByteArrayLiteral("form-data; name=\"photo\"; filename=\"") + safeName.toUtf8() + '"');
    part.setHeader(QNetworkRequest::ContentTypeHeader, contentTypeFor(fileName));
    part.setBody(bytes);

    auto form = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    form->append(part);
    return form;
}

}   // namespace PhotoUploadForm
