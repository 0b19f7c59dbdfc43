/*
 * Recognises upload kinds from a table of leading byte signatures, each row carrying its MIME type
 * and extension, and looks those details up by kind. detect() tries the rows in order and returns
 * the first match. The WebP row counts only when the head also opens with "RIFF". A head too short
 * for a row's offset plus its length never matches that row.
 */
#include "core/FileType.h"

#include <array>

namespace {

struct Signature
{
    FileType type;
    std::size_t offset;
    std::string_view bytes;
    std::string_view mimeType;
    std::string_view extension;
};

// WebP is "RIFF", four bytes of length, then "WEBP": its second signature is checked with the first.
constexpr std::string_view riff = "RIFF";

// Both GIF rows belong to one kind; signatureOf() takes the first, and the two share a MIME type
// and extension.
constexpr std::array<Signature, 5> signatures{{
    {FileType::jpeg, 0, std::string_view("\xFF\xD8\xFF", 3), "image/jpeg", ".jpg"},
    {FileType::png, 0, std::string_view("\x89PNG\r\n\x1A\n", 8), "image/png", ".png"},
    {FileType::gif, 0, "GIF87a", "image/gif", ".gif"},
    {FileType::gif, 0, "GIF89a", "image/gif", ".gif"},
    {FileType::webp, 8, "WEBP", "image/webp", ".webp"},
}};

constexpr std::array<FileType, 4> imageTypes{FileType::jpeg, FileType::png, FileType::webp, FileType::gif};

const Signature& signatureOf(FileType type)
{
    for (const Signature& signature : signatures) {
        if (signature.type == type)
            return signature;
    }
    // Each of the four kinds has a row, so this fallback to the JPEG row is not reached for any
    // enumerator.
    return signatures.front();
}

} // namespace

namespace file_types {

std::optional<FileType> detect(std::string_view head)
{
    for (const Signature& signature : signatures) {
        if (signature.type == FileType::webp && !head.starts_with(riff))
            continue;
        // WebP needs offset 8 plus 4 bytes, that is 12, the largest need of any row.
        if (head.size() >= signature.offset + signature.bytes.size()
            && head.substr(signature.offset, signature.bytes.size()) == signature.bytes)
            return signature.type;
    }
    return std::nullopt;
}

std::string_view mimeType(FileType type)
{
    return signatureOf(type).mimeType;
}

std::string_view extension(FileType type)
{
    return signatureOf(type).extension;
}

std::span<const FileType> images()
{
    return imageTypes;
}

} // namespace file_types
