/*
 * Streams files resolved by context.media to anyone over GET and HEAD, with HTTP validators and
 * single byte ranges. media resolves the path, then opens the file and reads its size and write
 * time. From these it derives the ETag and Last-Modified and answers 304 when a condition matches.
 * Otherwise it hands a FileSlice (offset, length) to the response for streaming. unchanged and
 * rangeOf apply the conditional headers, and ByteRange::of reads Range against the file size.
 */
#include "api/media.h"

#include "api/ApiContext.h"
#include "core/Texts.h"
#include "core/Utf8.h"
#include "http/ByteRange.h"
#include "http/EntityTag.h"
#include "http/HttpDate.h"
#include "http/HttpError.h"
#include "http/Router.h"

#include <sstream>

namespace asio = boost::asio;
namespace fs = std::filesystem;
using boost::beast::http::status;
using boost::beast::http::verb;

namespace {

// Changes whenever the file is replaced or rewritten.
std::string entityTag(std::uint64_t size, fs::file_time_type modified)
{
    std::ostringstream tag;
    // std::hex stays set, so both the size and the tick count print in hex: a 255-byte file gives
    // a tag starting "ff-".
    tag << '"' << std::hex << size << '-' << modified.time_since_epoch().count() << '"';
    return tag.str();
}

// If-None-Match wins over If-Modified-Since, as RFC 9110 asks.
bool unchanged(const Request& request, std::string_view tag, std::chrono::sys_seconds modified)
{
    if (const auto condition = request.header("If-None-Match"))
        return ifNoneMatchNames(*condition, tag);
    if (const auto condition = request.header("If-Modified-Since")) {
        // A date that does not parse counts as a change, so the full file is sent.
        const auto since = http_date::parse(utf8::trimmed(*condition));
        return since && modified <= *since;
    }
    return false;
}

// A Range applies only while the file is still the one If-Range names, if it names one.
std::optional<std::string_view> rangeOf(const Request& request, std::string_view tag, std::string_view lastModified)
{
    const auto range = request.header("Range");
    const auto ifRange = request.header("If-Range");
    if (!range || !ifRange)
        return range;
    const std::string_view validator = utf8::trimmed(*ifRange);
    // Exact comparison against this response's own ETag or Last-Modified text; on a mismatch the
    // Range is dropped and the whole file is served rather than a part.
    return validator == tag || validator == lastModified ? range : std::nullopt;
}

// A file that exists but cannot be opened for want of descriptors is no missing file: the client
// should come back, not forget the picture.
bool outOfDescriptors(const boost::system::error_code& ec)
{
    return ec == std::errc::too_many_files_open || ec == std::errc::too_many_files_open_in_system;
}

asio::awaitable<Response> media(ApiContext& context, Request& request)
{
    const auto file = context.media.resolve(request.param("path"));
    if (!file)
        throw Problem(ProblemCode::notFound, texts::mediaNotFound);
    FileSlice slice;
    boost::beast::error_code ec;
    slice.file.open(file->path.c_str(), boost::beast::file_mode::scan, ec);
    // Checked before the other errors so that running out of descriptors answers busy instead of
    // 404.
    if (outOfDescriptors(ec))
        throw Problem(ProblemCode::busy, texts::outOfDescriptors);
    // The size is read only when the open succeeded; any error from opening, sizing or reading the
    // write time below ends in the same 404.
    const std::uint64_t size = ec ? 0 : slice.file.size(ec);
    std::error_code statError;
    const fs::file_time_type modifiedAt = fs::last_write_time(file->path, statError);
    if (ec || statError)
        throw Problem(ProblemCode::notFound, texts::mediaNotFound);

    // Floored to whole seconds, the precision an HTTP date carries, so the If-Modified-Since
    // comparison in unchanged can match the Last-Modified this response sends.
    const auto modified = std::chrono::floor<std::chrono::seconds>(std::chrono::file_clock::to_sys(modifiedAt));
    const std::string tag = entityTag(size, modifiedAt);
    const std::string lastModified = http_date::format(modified);
    // Headers are filled before the conditional check, so a 304 also carries the ETag,
    // Last-Modified and caching headers.
    Response response;
    response.headers = {
        {"Content-Type", file->contentType},
        {"Cache-Control", "public, max-age=" + std::to_string(context.settings.media.cacheMaxAge.count())},
        {"ETag", tag},
        {"Last-Modified", lastModified},
        {"Accept-Ranges", "bytes"},
        // Pictures are shown, never run: an SVG opened on its own gets no scripts and no requests.
        {"X-Content-Type-Options", "nosniff"},
        {"Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; sandbox"},
    };
    if (unchanged(request, tag, modified)) {
        response.status = status::not_modified;
        co_return response;
    }

    const ByteRange range = ByteRange::of(rangeOf(request, tag, lastModified), size);
    if (range.kind == ByteRange::Kind::unsatisfiable)
        throw HttpError(ProblemCode::rangeNotSatisfiable, texts::rangeNotSatisfiable,
                        {{"Content-Range", "bytes */" + std::to_string(size)}});
    if (range.kind == ByteRange::Kind::part) {
        response.status = status::partial_content;
        response.headers.emplace_back("Content-Range", "bytes " + std::to_string(range.first) + "-"
                                                           + std::to_string(range.last()) + "/" + std::to_string(size));
    }
    slice.offset = range.first;
    slice.length = range.length;
    response.file = std::move(slice);
    co_return response;
}

} // namespace

void addMediaRoutes(Router& router, ApiContext& context)
{
    for (const verb method : {verb::get, verb::head}) {
        router.add(method, "/media/{path...}", Body::none(), Access::anyone,
                   [&context](Request& request) { return media(context, request); });
    }
}
