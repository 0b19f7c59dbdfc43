/*
 * Maps exact paths to an access level and a handler; adding a path again replaces it, and find
 * returns null when no path matches.
 */
#include "ws/WebSocketRoutes.h"

void WebSocketRoutes::add(std::string path, Access access, Handler handler)
{
    m_routes.insert_or_assign(std::move(path), Route{access, std::move(handler)});
}

const WebSocketRoutes::Route* WebSocketRoutes::find(std::string_view path) const
{
    const auto it = m_routes.find(path);
    return it == m_routes.end() ? nullptr : &it->second;
}
