#pragma once

#include <span>
#include <string_view>

// A file of the public web page, compiled into the server.
struct WebAppFile
{
    std::string_view name;        // its path under /app/
    std::string_view entityTag;   // quoted; made from a hash of the bytes, so it changes with them
    std::string_view bytes;
};

// The page's files (server/web/app), written into a source file at build time by
// server/web/EmbedWebApp.cmake.
std::span<const WebAppFile> webAppFiles();
