#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The folder whose files are served under /media/ (seed pictures, later uploaded photos). A request
// path is only ever resolved to a regular file inside it: no "..", no hidden names, no empty or
// absolute parts, no NUL or backslash, and no symbolic link leading out of it.
class MediaFolder
{
public:
    explicit MediaFolder(std::filesystem::path root);

    struct File
    {
        std::filesystem::path path;
        std::string contentType;
    };

    // The file for a decoded path below /media/ ("seed/museum.svg"); nothing when there is none.
    std::optional<File> resolve(std::string_view relativePath) const;

    // Copies into `subfolder` the files of `source` it does not have yet (pictures shipped with the
    // server). A missing source adds nothing.
    void addMissing(const std::filesystem::path& source, std::string_view subfolder) const;

private:
    static std::string contentTypeOf(const std::filesystem::path& file);

    std::filesystem::path m_root;
};
