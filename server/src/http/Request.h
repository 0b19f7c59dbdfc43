#pragma once

#include "core/Language.h"
#include "http/Response.h"
#include "http/SignInCheck.h"
#include "http/Target.h"
#include "http/UploadForm.h"

#include <boost/beast/http/verb.hpp>

#include <optional>
#include <string>
#include <string_view>

// A request as handlers see it: decoded query and path parameters, the body as text (or the form of an
// upload), the signed-in user of protected routes and the peer's address (the key of per-client limits).
struct Request
{
    boost::beast::http::verb method = boost::beast::http::verb::get;
    std::string path;
    QueryParams query;
    QueryParams params;        // {name} segments of the matched route, decoded
    HeaderList headers;
    std::string body;
    std::string remoteAddress;
    Language language = Language::french;   // what its Accept-Language asks for texts for people
    std::optional<SignedInUser> signedIn;   // set on every route declared Access::signedIn
    std::optional<UploadForm> form;         // set on every route declared Body::multipart

    std::optional<std::string_view> header(std::string_view name) const;   // case-insensitive
    std::optional<std::string_view> queryParam(std::string_view name) const;
    const std::string& param(std::string_view name) const;
    const SignedInUser& user() const;   // only on signed-in routes
    UploadForm& upload();               // only on upload routes
};
