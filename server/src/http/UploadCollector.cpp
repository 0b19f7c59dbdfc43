#include "http/UploadCollector.h"

#include "core/Texts.h"

#include <algorithm>

using boost::beast::http::status;

UploadCollector::UploadCollector(std::filesystem::path folder, const std::vector<FileType>& accepted)
    : m_folder(std::move(folder))
    , m_accepted(accepted)
{
}

void UploadCollector::partBegins(const MultipartPart& part)
{
    m_name = part.name;
    m_value.clear();
    m_type.reset();
    if (part.isFile())
        m_file.emplace(m_folder);
}

void UploadCollector::partData(std::string_view bytes)
{
    if (!m_file) {
        m_value.append(bytes);
        return;
    }
    if (!m_type) {
        m_value.append(bytes.substr(0, file_types::signatureBytes - std::min(m_value.size(), file_types::signatureBytes)));
        if (m_value.size() >= file_types::signatureBytes)
            checkType();
    }
    m_file->write(bytes);
}

void UploadCollector::partEnds()
{
    if (!m_file) {
        m_form.fields.emplace_back(std::move(m_name), std::move(m_value));
        return;
    }
    if (!m_type)
        checkType();
    m_file->close();
    m_form.files.emplace_back(std::move(m_name), *m_type, std::move(*m_file));
    m_file.reset();
}

void UploadCollector::checkType()
{
    const auto type = file_types::detect(m_value);
    if (!type || std::find(m_accepted.begin(), m_accepted.end(), *type) == m_accepted.end()) {
        std::string names;
        for (const FileType accepted : m_accepted)
            names += (names.empty() ? "" : ", ") + std::string(file_types::mimeType(accepted));
        throw HttpError(status::unsupported_media_type, texts::fileTypeOneOf(names));
    }
    m_type = type;
}

HttpError UploadCollector::refusal(const MultipartError& error)
{
    using Problem = MultipartError::Problem;
    switch (error.problem()) {
    case Problem::partTooLarge:
        return HttpError(status::payload_too_large, texts::partTooLarge);
    case Problem::partHeaderTooLarge:
        return HttpError(status::payload_too_large, texts::partHeaderTooLarge);
    case Problem::tooManyParts:
        return HttpError(status::payload_too_large, texts::tooManyParts);
    case Problem::badStart:
        return HttpError::badRequest(texts::malformedMultipart(texts::multipartBadStart));
    case Problem::badDelimiter:
        return HttpError::badRequest(texts::malformedMultipart(texts::multipartBadDelimiter));
    case Problem::badPartHeader:
        return HttpError::badRequest(texts::malformedMultipart(texts::multipartBadPartHeader));
    case Problem::notFormData:
        return HttpError::badRequest(texts::malformedMultipart(texts::multipartNotFormData));
    case Problem::missingName:
        return HttpError::badRequest(texts::malformedMultipart(texts::multipartMissingName));
    case Problem::nestedMultipart:
        return HttpError::badRequest(texts::malformedMultipart(texts::multipartNested));
    case Problem::truncated:
        break;
    }
    return HttpError::badRequest(texts::malformedMultipart(texts::multipartTruncated));
}
