/*
 * Picks the address a request is counted under. That is the TCP peer as given, unless the peer
 * string is listed verbatim among the trusted proxies; then it is an address from X-Forwarded-For,
 * walked from its right end. Header entries are canonicalized before they are compared with the
 * trusted list.
 */
#include "http/ClientAddress.h"

#include "core/Utf8.h"

#include <boost/asio/ip/address.hpp>
#include <boost/beast/core/string.hpp>

#include <algorithm>

namespace {

// Exact string match: the peer is compared as passed in, header entries only after
// canonicalAddress.
bool isTrusted(const std::string& address, const std::vector<std::string>& trustedProxies)
{
    return std::find(trustedProxies.begin(), trustedProxies.end(), address) != trustedProxies.end();
}

// Every X-Forwarded-For line in order, as one list: a proxy may append its own line.
std::vector<std::string_view> forwardedFor(const HeaderList& headers)
{
    // Empty items are kept too, so "a,,b" yields an entry that canonicalAddress rejects, and the
    // peer wins.
    std::vector<std::string_view> entries;
    for (const auto& [name, value] : headers) {
        if (!boost::beast::iequals(name, "X-Forwarded-For"))
            continue;
        std::string_view list = value;
        for (;;) {
            const auto comma = list.find(',');
            entries.push_back(utf8::trimmed(list.substr(0, comma)));
            if (comma == std::string_view::npos)
                break;
            list.remove_prefix(comma + 1);
        }
    }
    return entries;
}

} // namespace

std::string canonicalAddress(std::string_view text)
{
    boost::system::error_code ec;
    auto address = boost::asio::ip::make_address(std::string(text), ec);
    if (ec)
        return {};
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        address = boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, address.to_v6());
    return address.to_string();
}

std::string clientAddress(const std::string& peer, const HeaderList& headers,
                          const std::vector<std::string>& trustedProxies)
{
    if (!isTrusted(peer, trustedProxies))
        return peer;
    const std::vector<std::string_view> entries = forwardedFor(headers);
    std::string nearest;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        nearest = canonicalAddress(*entry);
        if (nearest.empty())
            return peer;
        if (!isTrusted(nearest, trustedProxies))
            return nearest;
    }
    // Only proxies of our own: the farthest of them is where the request entered.
    return nearest.empty() ? peer : nearest;
}
