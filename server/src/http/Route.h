#pragma once

#include "core/FileType.h"

#include <cstddef>
#include <span>
#include <vector>

// The body a route takes. It is known as soon as the request headers are read, so that a body the route
// cannot take is refused before any of it is read.
class Body
{
public:
    enum class Kind { none, json, multipart };

    // No body at all: a request that announces one is refused.
    static Body none();
    // Text of at most `limit` bytes, handed to the handler whole.
    static Body json(std::size_t limit);
    // A multipart/form-data upload of at most `limit` bytes, streamed to temporary files; every file part
    // must be one of `accepted`, recognised by its content.
    static Body multipart(std::size_t limit, std::span<const FileType> accepted = file_types::images());

    Kind kind() const { return m_kind; }
    std::size_t limit() const { return m_limit; }
    const std::vector<FileType>& accepted() const { return m_accepted; }

private:
    Body(Kind kind, std::size_t limit, std::span<const FileType> accepted);

    Kind m_kind;
    std::size_t m_limit;
    std::vector<FileType> m_accepted;
};

// Who may call a route. Signed-in routes are refused (401) before their body is read, and their
// handler finds the user in Request::user().
enum class Access { anyone, signedIn };
