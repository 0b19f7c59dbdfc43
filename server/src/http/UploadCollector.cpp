/*
 * Serves as the multipart parser's sink. The begin, data and end calls for each part either gather
 * a text field or stream a file to a TemporaryFile, holding back the file's first bytes to
 * recognise its type. Finished parts land in m_form, which take hands over.
 */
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
    // Per-part state is reset here because one collector serves every part in turn; creating the
    // file can throw a busy Problem.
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
        // Only enough bytes to reach signatureBytes are kept: with a limit of 8 and 5 already
        // held, a 100-byte chunk adds 3. The whole chunk still goes to the file.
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
    // A file shorter than the signature is checked at its end, on whatever bytes it had.
    if (!m_type)
        checkType();
    m_file->close();
    m_form.files.emplace_back(std::move(m_name), *m_type, std::move(*m_file));
    // The file now belongs to the form, so the emptied optional is reset before the next part.
    m_file.reset();
}

void UploadCollector::checkType()
{
    const auto type = file_types::detect(m_value);
    // A type that is detected but missing from the route's list is refused the same way as an
    // unknown one.
    if (!type || std::find(m_accepted.begin(), m_accepted.end(), *type) == m_accepted.end()) {
        std::string names;
        for (const FileType accepted : m_accepted)
            names += (names.empty() ? "" : ", ") + std::string(file_types::mimeType(accepted));
        throw Problem(ProblemCode::unsupportedMediaType, texts::fileTypeOneOf(names));
    }
    m_type = type;
}

Problem UploadCollector::refusal(const MultipartError& error)
{
    using Fault = MultipartError::Problem;
    switch (error.problem()) {
    case Fault::partTooLarge:
        return Problem(ProblemCode::bodyTooLarge, texts::partTooLarge);
    case Fault::partHeaderTooLarge:
        return Problem(ProblemCode::bodyTooLarge, texts::partHeaderTooLarge);
    case Fault::tooManyParts:
        return Problem(ProblemCode::bodyTooLarge, texts::tooManyParts);
    case Fault::badStart:
        return Problem(ProblemCode::malformedRequest, texts::malformedMultipart(texts::multipartBadStart));
    case Fault::badDelimiter:
        return Problem(ProblemCode::malformedRequest, texts::malformedMultipart(texts::multipartBadDelimiter));
    case Fault::badPartHeader:
        return Problem(ProblemCode::malformedRequest, texts::malformedMultipart(texts::multipartBadPartHeader));
    case Fault::notFormData:
        return Problem(ProblemCode::malformedRequest, texts::malformedMultipart(texts::multipartNotFormData));
    case Fault::missingName:
        return Problem(ProblemCode::malformedRequest, texts::malformedMultipart(texts::multipartMissingName));
    case Fault::nestedMultipart:
        return Problem(ProblemCode::malformedRequest, texts::malformedMultipart(texts::multipartNested));
    case Fault::truncated:
        // A truncated body, and any value outside these cases, falls through to the final answer.
        break;
    }
    return Problem(ProblemCode::malformedRequest, texts::malformedMultipart(texts::multipartTruncated));
}
