/*
 * Maps request paths to files under one root folder with their content type, and seeds that folder
 * from shipped files. resolve builds the path part by part, then canonicalizes both the root and
 * the candidate, which follows symbolic links. It accepts only a regular file strictly below the
 * root.
 */
#include "http/MediaFolder.h"

#include <algorithm>
#include <array>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Matched against the lower-cased extension; any other extension is served as
// application/octet-stream.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> contentTypes{{
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".webp", "image/webp"},
    {".gif", "image/gif"},
    {".mp4", "video/mp4"},
    {".webm", "video/webm"},
    {".m4a", "audio/mp4"},
    {".mp3", "audio/mpeg"},
    {".ogg", "audio/ogg"},
    {".wav", "audio/wav"},
    {".pdf", "application/pdf"},
    {".txt", "text/plain; charset=utf-8"},
}};

constexpr std::string_view unknownContentType = "application/octet-stream";

// Rejects empty parts (from "a//b" or a leading or trailing slash), any leading dot (".", "..",
// hidden names), NUL and backslash.
bool isSafePart(std::string_view part)
{
    return !part.empty() && part.front() != '.' && part.find('\0') == std::string_view::npos
        && part.find('\\') == std::string_view::npos;
}

bool isInside(const fs::path& path, const fs::path& root)
{
    // Compares whole path components, not characters. With root /srv/media, /srv/media/seed/a.svg
    // is inside, /srv/mediax/a is not, and the root itself is not, because no component follows
    // it.
    const auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return rootEnd == root.end() && pathAt != path.end();
}

} // namespace

MediaFolder::MediaFolder(fs::path root)
    : m_root(std::move(root))
{
}

std::optional<MediaFolder::File> MediaFolder::resolve(std::string_view relativePath) const
{
    fs::path candidate = m_root;
    std::size_t start = 0;
    for (;;) {
        const auto slash = relativePath.find('/', start);
        const std::string_view part = relativePath.substr(start, slash - start);
        if (!isSafePart(part))
            return std::nullopt;
        candidate /= fs::path(std::string(part));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }

    std::error_code ec;
    // The root is canonicalized on every call, so a root that is itself a link is compared as its
    // target.
    const fs::path root = fs::canonical(m_root, ec);
    if (ec)
        return std::nullopt;
    // canonical fails for a missing file, so paths that do not exist end here too.
    const fs::path real = fs::canonical(candidate, ec);
    if (ec || !isInside(real, root) || !fs::is_regular_file(real, ec))
        return std::nullopt;
    return File{real, contentTypeOf(real)};
}

void MediaFolder::addMissing(const fs::path& source, std::string_view subfolder) const
{
    std::error_code ec;
    if (!fs::is_directory(source, ec))
        return;
    const fs::path target = m_root / fs::path(std::string(subfolder));
    // create_directories and copy_file throw on failure, unlike the is_directory check above.
    fs::create_directories(target);
    // Only the top level of source is copied; subfolders are skipped.
    for (const auto& entry : fs::directory_iterator(source)) {
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), target / entry.path().filename(), fs::copy_options::skip_existing);
    }
}

std::string MediaFolder::contentTypeOf(const fs::path& file)
{
    // Only the last extension counts: "a.tar.gz" gives ".gz", and "photo.JPG" becomes ".jpg" and
    // so image/jpeg.
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [known, type] : contentTypes) {
        if (extension == known)
            return std::string(type);
    }
    return std::string(unknownContentType);
}
