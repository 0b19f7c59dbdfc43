/*
 * Factories for Body; each one copies the accepted file types into its own vector, so the span
 * need not outlive the Body.
 */
#include "http/Route.h"

Body::Body(Kind kind, std::size_t limit, std::span<const FileType> accepted)
    : m_kind(kind)
    , m_limit(limit)
    , m_accepted(accepted.begin(), accepted.end())
{
}

Body Body::none()
{
    return Body(Kind::none, 0, {});
}

Body Body::json(std::size_t limit)
{
    return Body(Kind::json, limit, {});
}

Body Body::multipart(std::size_t limit, std::span<const FileType> accepted)
{
    return Body(Kind::multipart, limit, accepted);
}
