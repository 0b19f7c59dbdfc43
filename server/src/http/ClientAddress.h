#pragma once

#include "http/Response.h"

#include <string>
#include <vector>

// The address a request comes from, the key of per-client limits such as sign-in throttling. It is
// the TCP peer, unless that peer is one of the trusted proxies: then it is the right-most address of
// X-Forwarded-For that is not itself a trusted proxy (every proxy appends the peer it saw, so only the
// entries our own proxies added can be believed). A header that names no valid address there leaves
// the peer's. Addresses are compared in canonical form, IPv4-mapped IPv6 written as IPv4.
std::string clientAddress(const std::string& peer, const HeaderList& headers,
                          const std::vector<std::string>& trustedProxies);

// The canonical form of an IP address; empty when the text is none.
std::string canonicalAddress(std::string_view text);
