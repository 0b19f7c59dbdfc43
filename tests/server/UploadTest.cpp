/*
 * Exercises multipart uploads end to end through a server that gets an extra POST route at
 * /test/upload, and exercises the streaming MultipartParser on its own. The fixture sets the
 * per-field limit, registers the route with its body limit, starts the SQLite-backed server and
 * signs up a user whose bearer token each upload carries. The route's handler, describeUpload,
 * answers with JSON listing the fields and each file's field name, sniffed type and size, and
 * moves files into the kept folder when a "keep" field is sent. Tests check that JSON, the kept
 * folder and that the temporary folder ends empty; parser tests feed one body in different chunk
 * sizes to a recording sink and compare the logs.
 */
#include "support/ServerHarness.h"

#include "http/MultipartParser.h"
#include "http/Router.h"

#include <boost/json/serialize.hpp>
#include <gmock/gmock.h>

namespace fs = std::filesystem;
using boost::beast::http::status;
using boost::beast::http::verb;

namespace {

// Body limit of the test route; the streaming test sends exactly this many filler bytes after a
// file's header, so its body always exceeds the limit.
constexpr std::size_t uploadLimit = 64 * 1024;
// Per-field byte limit written into the settings before the server starts; the oversized-field
// case sends one byte more.
constexpr std::size_t fieldLimit = 1024;
const std::string boundary = "kolaviaBoundary7";
// The tests expect content starting with these bytes to be reported as image/jpeg whatever
// filename or declared type comes with it.
const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "jpeg picture bytes";
const std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + "png picture bytes";

// Frames one file part: delimiter line, Content-Disposition with name and filename, Content-Type,
// blank line, the raw bytes, then the CRLF that precedes the next delimiter.
std::string filePart(const std::string& name, const std::string& fileName, const std::string& type,
                     const std::string& bytes)
{
    return std::string("--") + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"; filename=\""
         + fileName + "\"\r\nContent-Type: " + type + "\r\n\r\n" + bytes + "\r\n";
}

// Same framing as filePart without a filename or Content-Type, so the part reaches the handler as
// a plain field rather than a file.
std::string fieldPart(const std::string& name, const std::string& value)
{
    return std::string("--") + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value
         + "\r\n";
}

// Final delimiter, the boundary followed by "--"; bodies lacking it are refused as ending before
// their closing boundary.
std::string closing()
{
    return std::string("--") + boundary + "--\r\n";
}

// Answers what it received; keeps the files when the form asks it to.
boost::asio::awaitable<Response> describeUpload(fs::path keepFolder, Request& request)
{
    // The route is declared with Body::multipart, so by the time the handler runs the body is
    // already parsed into fields and files.
    UploadForm& form = request.upload();
    boost::json::object fields;
    for (const auto& [name, value] : form.fields)
        fields[name] = value;
    boost::json::array files;
    for (UploadedFile& file : form.files) {
        boost::json::object entry{{"field", file.fieldName()},
                                  {"type", file_types::mimeType(file.type())},
                                  {"size", file.size()}};
        // The "keep" field is looked up once per file; when it is present every file is moved with
        // keepIn and its new name reported as "kept", otherwise files stay where the parser put
        // them and the tests expect the temporary folder to be empty once the request ends.
        if (form.field("keep"))
            entry["kept"] = file.keepIn(keepFolder);
        files.push_back(std::move(entry));
    }
    // request.user() is available because the route requires Access::signedIn.
    co_return Response::json(status::ok, boost::json::object{
        {"user", request.user().userId}, {"fields", std::move(fields)}, {"files", std::move(files)}});
}

// An upload body and what the server answers it.
struct BodyCase
{
    // Label printed with each failed expectation.
    const char* what;
    std::string body;
    // Expected HTTP status code.
    int status;
    // Exact expected detail; left empty for cases that succeed, where it is not checked.
    std::string detail;
};

// Builds only a request head, with a Content-Length but no body; an empty token omits the
// Authorization header entirely, which is how the no-token case is made.
std::string requestHead(const std::string& token, std::size_t length)
{
    return "POST /test/upload HTTP/1.1\r\nHost: 127.0.0.1\r\n" + (token.empty() ? "" : "Authorization: Bearer " + token + "\r\n")
         + "Content-Type: multipart/form-data; boundary=" + boundary + "\r\nContent-Length: " + std::to_string(length)
         + "\r\n\r\n";
}

} // namespace

class UploadTest : public SqliteServerTest
{
protected:
    void SetUp() override
    {
        // Written before startWithRouteLimit, which starts the server through the base SetUp.
        settings.upload.fieldBytes = fieldLimit;
        startWithRouteLimit(uploadLimit);
    }

    // Installs the route through the extraRoutes hook before calling the base SetUp, then
    // registers a user and keeps its token; DefaultUploadLimitsTest calls this directly and so
    // skips the field limit above.
    void startWithRouteLimit(std::size_t routeLimit)
    {
        // The handler captures this and asks for keptFolder() on each request.
        extraRoutes = [this, routeLimit](Server& server) {
            server.router().add(verb::post, "/test/upload", Body::multipart(routeLimit), Access::signedIn,
                                [this](Request& request) { return describeUpload(keptFolder(), request); });
        };
        SqliteServerTest::SetUp();
        token = tokenOfNewUser("uploader@example.cm");
    }

    fs::path keptFolder() const { return fs::path(settings.dataDir) / "media" / "uploads"; }
    fs::path temporaryFolder() const { return fs::path(settings.dataDir) / "tmp"; }

    // Defaults to the matching multipart Content-Type; refusal tests pass other types to check how
    // the header alone is judged.
    HttpAnswer upload(const std::string& body, const std::string& contentType = std::string("multipart/form-data; boundary=") + boundary)
    {
        HttpConnection connection(port());
        // In English, the language the details below are written in.
        return connection.request("POST", "/test/upload", body,
                                  {{"Authorization", "Bearer " + token}, {"Content-Type", contentType},
                                   {"Accept-Language", "en"}});
    }

    // fs::is_empty throws when the folder does not exist, so these checks also need the server to
    // have created it.
    bool temporaryFolderIsEmpty() const { return fs::is_empty(temporaryFolder()); }

    std::string token;
};

TEST_F(UploadTest, FieldsAndFilesReachTheHandlerWithTheTypeTheirBytesShow)
{
    // The first file claims PNG but carries JPEG bytes, the second claims octet-stream but carries
    // PNG bytes; the caption holds non-ASCII UTF-8 that must come back unchanged.
    const HttpAnswer answer = upload(fieldPart("caption", "Mont Fébé") + filePart("photo", "a.png", "image/png", jpeg)
                                     + filePart("photo", "b.bin", "application/octet-stream", png) + closing());

    ASSERT_EQ(answer.status, 200) << answer.body;
    const auto json = answer.json().as_object();
    EXPECT_EQ(json.at("fields").at("caption"), "Mont Fébé");
    const auto& files = json.at("files").as_array();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].at("type"), "image/jpeg") << "the bytes decide, not the stated name or type";
    EXPECT_EQ(files[0].at("size"), jpeg.size());
    EXPECT_EQ(files[1].at("type"), "image/png");
    EXPECT_TRUE(temporaryFolderIsEmpty()) << "temporary files go when the request ends";
}

TEST_F(UploadTest, AKeptFileMovesUnderAGeneratedNameWithTheExtensionOfItsType)
{
    // The filename tries to climb out of the folder and names a shell type; the kept name must
    // ignore it entirely.
    const HttpAnswer answer = upload(fieldPart("keep", "1") + filePart("photo", "../../evil.sh", "text/x-sh", jpeg) + closing());

    ASSERT_EQ(answer.status, 200) << answer.body;
    const std::string kept(answer.json().at("files").at(0).at("kept").as_string());
    // 32 lowercase hex characters plus the extension of the sniffed type, nothing taken from the
    // client's filename.
    EXPECT_THAT(kept, testing::MatchesRegex("[0-9a-f]{32}\\.jpg"));
    EXPECT_EQ(fs::file_size(keptFolder() / kept), jpeg.size());
    EXPECT_TRUE(temporaryFolderIsEmpty());
    // The kept file is then served back byte for byte under /media/uploads.
    EXPECT_EQ(call("GET", "/media/uploads/" + kept).body, jpeg);
}

TEST_F(UploadTest, BadBodiesAreRefusedWithADetailAndLeaveNoFile)
{
    const std::vector<BodyCase> cases{
        {"truncated", fieldPart("a", "b") + "--" + boundary + "\r\nContent-Disposition: form-data; name=\"c\"\r\n\r\nabc",
         400, "Malformed multipart body: it ends before its closing boundary"},
        {"no closing boundary", fieldPart("a", "b"), 400, "Malformed multipart body: it ends before its closing boundary"},
        {"wrong boundary", "--otherBoundary\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nb\r\n--otherBoundary--\r\n",
         400, "Malformed multipart body: it does not start with the boundary of its Content-Type"},
        {"missing name", std::string("--") + boundary + "\r\nContent-Disposition: form-data; filename=\"a.jpg\"\r\n\r\n"
                             + jpeg + "\r\n" + closing(),
         400, "Malformed multipart body: a part has no name"},
        {"no disposition", std::string("--") + boundary + "\r\nContent-Type: text/plain\r\n\r\nx\r\n" + closing(), 400,
         "Malformed multipart body: each part needs one Content-Disposition: form-data"},
        {"nested", std::string("--") + boundary
                       + "\r\nContent-Disposition: form-data; name=\"a\"\r\nContent-Type: multipart/mixed; boundary=x\r\n\r\n--x--\r\n"
                       + closing(),
         400, "Malformed multipart body: nested multipart parts are not accepted"},
        {"oversized field", fieldPart("a", std::string(fieldLimit + 1, 'x')) + closing(), 413, "Form part too large"},
        {"not an image under an image name", filePart("photo", "cat.jpg", "image/jpeg", "#!/bin/sh\necho hi\n") + closing(),
         415, "Uploaded file must be one of: image/jpeg, image/png, image/webp, image/gif"},
        {"empty file", filePart("photo", "cat.jpg", "image/jpeg", "") + closing(), 415,
         "Uploaded file must be one of: image/jpeg, image/png, image/webp, image/gif"},
    };
    // Every refusal, whatever its status, must also leave the temporary folder empty.
    for (const BodyCase& c : cases) {
        const HttpAnswer answer = upload(c.body);
        EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body;
        EXPECT_EQ(answer.detail(), c.detail) << c.what;
        EXPECT_TRUE(temporaryFolderIsEmpty()) << c.what;
    }
    // An empty body has no boundary at all and is refused as malformed.
    EXPECT_EQ(upload("").status, 400);
    // A non-multipart type and a multipart type without a boundary are both refused as unsupported
    // media, before the body is parsed.
    EXPECT_EQ(upload(closing(), "application/json").status, 415);
    EXPECT_EQ(upload(closing(), "multipart/form-data").status, 415) << "no boundary";
}

TEST_F(UploadTest, AFileLargerThanTheRouteAllowsIsCutWhileStreaming)
{
    HttpConnection connection(port());
    // Chunked transfer gives no Content-Length, so the size check on the headers cannot trigger
    // and the limit must be enforced while the body streams in.
    ASSERT_TRUE(connection.send("POST /test/upload HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token
                                + "\r\nContent-Type: multipart/form-data; boundary=" + boundary
                                + "\r\nTransfer-Encoding: chunked\r\n\r\n"));
    const std::string head = filePart("photo", "big.jpg", "image/jpeg", jpeg);
    // The trailing CRLF of the part is dropped so the filler continues the file's data with no
    // delimiter; the body then exceeds uploadLimit by the whole head.
    const std::string bytes = head.substr(0, head.size() - 2) + std::string(uploadLimit, 'x');
    // Chunks of at most 8192 bytes, each preceded by its size in hex and followed by CRLF, as
    // chunked encoding requires.
    for (std::size_t at = 0; at < bytes.size(); at += 8192) {
        const std::string piece = bytes.substr(at, 8192);
        char size[16];
        std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
        // The server may answer and close before all chunks are sent, so a failed send stops the
        // loop instead of failing the test.
        if (!connection.send(size + piece + "\r\n"))
            break;
    }
    // Half-closing the sending side lets the server see the end of input while the answer can
    // still be read.
    connection.shutdownSend();

    const HttpAnswer answer = connection.readAnswer();

    EXPECT_EQ(answer.status, 413) << answer.body;
    EXPECT_FALSE(answer.detail().empty());
    EXPECT_TRUE(temporaryFolderIsEmpty());
}

// The test sends headers only and never a body byte: the answer must come anyway.
TEST_F(UploadTest, RefusalsFromTheHeadersComeBeforeTheBody)
{
    struct Case
    {
        const char* what;
        std::string head;
        int status;
        std::string detail;
    };
    // requestHead sends no Accept-Language, and these details are expected in French, unlike those
    // checked through upload().
    const std::vector<Case> cases{
        {"no token", requestHead("", 1000), 401, "Non authentifié"},
        {"bad token", requestHead("not-a-token", 1000), 401, "Jeton invalide ou expiré"},
        {"too large", requestHead(token, uploadLimit + 1), 413, "Corps de requête trop volumineux"},
    };
    for (const Case& c : cases) {
        // The five-second limit bounds the wait, so a server that waited for the body would fail
        // the test rather than hang it.
        HttpConnection connection(port(), std::chrono::seconds(5));
        ASSERT_TRUE(connection.send(c.head));
        const HttpAnswer answer = connection.readAnswer();
        EXPECT_EQ(answer.status, c.status) << c.what;
        EXPECT_EQ(answer.detail(), c.detail) << c.what;
        // Since the declared body is never read, the server has to close the connection after
        // refusing.
        EXPECT_TRUE(connection.closedByServer()) << c.what << ": the unread body cannot be followed by another request";
    }
}

namespace {

// Records what the parser hands out, to compare splits of one body.
class RecordingSink : public MultipartSink
{
public:
    // Writes a file part as "[name*]" and a field as "[name]", then its data verbatim, then "[/]",
    // so any change in where parts start, end or what bytes they carry shows in the log.
    void partBegins(const MultipartPart& part) override { log += "[" + part.name + (part.isFile() ? "*" : "") + "]"; }
    void partData(std::string_view bytes) override { log.append(bytes); }
    void partEnds() override { log += "[/]"; }

    std::string log;
};

std::string parsedInPiecesOf(const std::string& body, std::size_t piece)
{
    RecordingSink sink;
    // The last limit caps the number of parts, as TooManyPartsAreRefused shows with 2.
    MultipartParser parser(boundary, {1024, 1024, 1024, 8}, sink);
    // The last piece may be shorter; a piece size equal to the body size feeds it in one call.
    for (std::size_t at = 0; at < body.size(); at += piece)
        parser.feed(std::string_view(body).substr(at, piece));
    // finish() follows the last feed, where a body that stops before its closing delimiter is
    // detected.
    parser.finish();
    return sink.log;
}

} // namespace

TEST(MultipartParserTest, TheSameBodyParsesAlikeWhateverTheChunks)
{
    // Data that almost holds the boundary must pass through untouched.
    const std::string tricky = std::string("\r\n--") + boundary.substr(0, 10) + "\r\n-";
    // The field value holds CRLF, dashes and a boundary prefix that the parser must hold back and
    // then release as data; the third delimiter carries trailing spaces before its CRLF; part b
    // has an empty value; text after the final delimiter is an epilogue to be ignored.
    const std::string body = fieldPart("a", tricky) + filePart("f", "x", "image/png", png) + "--" + boundary + "  \r\n"
                           + "Content-Disposition: form-data; name=\"b\"\r\n\r\n\r\n" + closing() + "epilogue";
    const std::string whole = parsedInPiecesOf(body, body.size());

    EXPECT_EQ(whole, "[a]" + tricky + "[/][f*]" + png + "[/][b][/]");
    // A piece of one byte splits every delimiter at each possible point.
    for (std::size_t piece : {1u, 2u, 3u, 7u, 19u, 64u})
        EXPECT_EQ(parsedInPiecesOf(body, piece), whole) << piece;
}

TEST(MultipartParserTest, BoundariesAreTakenOnlyFromAFormDataType)
{
    // Only multipart/form-data yields a boundary.
    EXPECT_EQ(MultipartParser::boundaryOf("multipart/form-data; boundary=abc"), "abc");
    // Type matching ignores case, other parameters are skipped, and a quoted boundary may hold a
    // space and a colon.
    EXPECT_EQ(MultipartParser::boundaryOf("Multipart/Form-Data; charset=utf-8; boundary=\"a b:c\""), "a b:c");
    // Refused: no boundary, another multipart subtype, a non-multipart type, an empty value, a
    // quoted value ending in a space, a control character, and a repeated boundary parameter.
    for (const char* type : {"multipart/form-data", "multipart/mixed; boundary=abc", "text/plain; boundary=abc",
                             "multipart/form-data; boundary=", "multipart/form-data; boundary=\"abc \"",
                             "multipart/form-data; boundary=\"a\x01\"", "multipart/form-data; boundary=abc; boundary=d"}) {
        EXPECT_FALSE(MultipartParser::boundaryOf(type)) << type;
    }
    // 71 characters is refused; RFC 2046 allows boundaries of at most 70.
    EXPECT_FALSE(MultipartParser::boundaryOf("multipart/form-data; boundary=" + std::string(71, 'a')));
}

TEST(MultipartParserTest, TooManyPartsAreRefused)
{
    RecordingSink sink;
    MultipartParser parser(boundary, {1024, 1024, 1024, 2}, sink);
    try {
        // The third part is refused inside feed, before finish is ever called.
        parser.feed(fieldPart("a", "1") + fieldPart("b", "2") + fieldPart("c", "3"));
        FAIL() << "a third part should be refused";
    } catch (const MultipartError& error) {
        EXPECT_EQ(error.problem(), MultipartError::Problem::tooManyParts);
    }
}

// The upload limits production runs with (the route's own limit set high enough not to interfere).
class DefaultUploadLimitsTest : public UploadTest
{
protected:
    // The route limit of 4 MiB is high enough that the per-field, part-count and part-header
    // defaults are hit first.
    void SetUp() override { startWithRouteLimit(4 * 1024 * 1024); }
};

TEST_F(DefaultUploadLimitsTest, FieldsPartsAndPartHeadersStopJustPastTheirLimit)
{
    constexpr std::size_t fieldBytes = 64 * 1024;
    constexpr std::size_t parts = 32;
    // Each limit is checked at its value and one above it.
    constexpr std::size_t partHeaderBytes = 4 * 1024;   // one part's header lines, without the blank line
    const auto manyParts = [](std::size_t count) {
        std::string body;
        for (std::size_t i = 0; i < count; ++i)
            body += fieldPart("f" + std::to_string(i), "x");
        return body + closing();
    };
    // The Content-Disposition line plus the X-Padding line come to exactly size bytes before the
    // closing CRLF CRLF; for size 4096 that is 4096 header bytes followed by the blank line.
    const auto paddedHeader = [](std::size_t size) {
        const std::string disposition = "Content-Disposition: form-data; name=\"a\"\r\nX-Padding: ";
        return std::string("--") + boundary + "\r\n" + disposition + std::string(size - disposition.size(), 'p')
             + "\r\n\r\nvalue\r\n" + closing();
    };
    const std::vector<BodyCase> cases{
        {"field at the limit", fieldPart("a", std::string(fieldBytes, 'x')) + closing(), 200, ""},
        {"field one byte over", fieldPart("a", std::string(fieldBytes + 1, 'x')) + closing(), 413, "Form part too large"},
        {"parts at the limit", manyParts(parts), 200, ""},
        {"one part too many", manyParts(parts + 1), 413, "Too many form parts"},
        {"part header at the limit", paddedHeader(partHeaderBytes), 200, ""},
        {"part header one byte over", paddedHeader(partHeaderBytes + 1), 413, "Form part header too large"},
    };
    for (const BodyCase& c : cases) {
        const HttpAnswer answer = upload(c.body);
        EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body;
        // Successful cases carry no detail to compare.
        if (c.status != 200) {
            EXPECT_EQ(answer.detail(), c.detail) << c.what;
        }
    }
}
