#pragma once

// Kept free of Boost: the fuzz target compiles it with the multipart parser.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

// The kinds of file the server accepts in uploads, recognised by their first bytes only: neither the
// name nor the type a client states is ever trusted.
enum class FileType { jpeg, png, webp, gif };

namespace file_types {

// How many leading bytes detect() needs to tell every kind apart.
inline constexpr std::size_t signatureBytes = 12;

// The kind whose signature starts `head`; nothing for any other content.
std::optional<FileType> detect(std::string_view head);

std::string_view mimeType(FileType type);
std::string_view extension(FileType type);   // with its dot: ".jpg"

// What an upload of pictures accepts.
std::span<const FileType> images();

} // namespace file_types
