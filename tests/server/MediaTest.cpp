/*
 * Tests the /media/ file route of a SQLite-backed server: content types from file extensions,
 * cache and validator headers, conditional requests, single byte ranges, streaming of a
 * multi-megabyte file and HEAD. It also checks that any path leaving the media folder is refused.
 * Files are written into the media folder under the settings' data directory before the requests,
 * and symlinks are made to reach outside it. Several tests send a series of requests over one
 * HttpConnection, so each answer must leave the connection readable for the next.
 */
#include "support/ServerHarness.h"

#include <gmock/gmock.h>

#include <fstream>

using testing::HasSubstr;
using testing::Not;

namespace fs = std::filesystem;

namespace {

// Text written into every file that must stay unreachable; no answer body may contain it.
constexpr auto secret = "the database must never be served";

// Creates any missing folders, then writes the text byte for byte; binary mode keeps bytes such as
// the JPEG marker unchanged.
void write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

} // namespace

class MediaTest : public SqliteServerTest
{
protected:
    // The folder the /media/ route serves, under the configured data directory.
    fs::path mediaFolder() const { return fs::path(settings.dataDir) / "media"; }
};

TEST_F(MediaTest, SeedPicturesAreServedWithTheirTypeAndCacheHeaders)
{
    const HttpAnswer answer = call("GET", "/media/seed/museum.svg");

    ASSERT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(answer.header("content-type"), "image/svg+xml");
    // 86400 seconds is one day of caching.
    EXPECT_EQ(answer.header("cache-control"), "public, max-age=86400");
    EXPECT_EQ(answer.header("x-content-type-options"), "nosniff");
    EXPECT_THAT(answer.body, testing::StartsWith("<svg"));
    EXPECT_THAT(answer.body, HasSubstr(R"(viewBox="0 0 800 400")"));
    const std::string tag = answer.header("etag");
    ASSERT_FALSE(tag.empty());

    HttpConnection connection(port());
    // An If-None-Match list holding the current tag anywhere gives 304 with an empty body; a list
    // without it gives the file.
    const HttpAnswer unchanged = connection.request("GET", "/media/seed/museum.svg", std::nullopt,
                                                    {{"If-None-Match", "\"other\", " + tag}});
    EXPECT_EQ(unchanged.status, 304);
    EXPECT_EQ(unchanged.body, "");
    EXPECT_EQ(connection.request("GET", "/media/seed/museum.svg", std::nullopt, {{"If-None-Match", "\"x\""}}).status,
              200);
    // HTTP allows tabs as well as spaces around the commas of the list.
    EXPECT_EQ(connection.request("GET", "/media/seed/museum.svg", std::nullopt,
                                 {{"If-None-Match", "\"other\",\t" + tag}}).status,
              304);
}

TEST_F(MediaTest, OtherFilesOfTheFolderGetTheirOwnType)
{
    // The extension is matched regardless of case, so JPG gives image/jpeg, and an unknown
    // extension gives application/octet-stream.
    write(mediaFolder() / "uploads" / "Photo.JPG", "\xff\xd8\xff jpeg bytes");
    write(mediaFolder() / "uploads" / "notes.bin", "bytes");

    const HttpAnswer photo = call("GET", "/media/uploads/Photo.JPG");
    EXPECT_EQ(photo.status, 200);
    EXPECT_EQ(photo.header("content-type"), "image/jpeg");
    EXPECT_EQ(photo.body, "\xff\xd8\xff jpeg bytes");
    EXPECT_EQ(call("GET", "/media/uploads/notes.bin").header("content-type"), "application/octet-stream");
    // %2E decodes to '.', so this target names Photo.JPG.
    EXPECT_EQ(call("GET", "/media/uploads/Photo%2EJPG").status, 200) << "escapes are decoded";
}

TEST_F(MediaTest, AMissingFileIsNotFoundWithADetail)
{
    // A missing file, the folder itself with or without a trailing slash, and an unknown subfolder
    // are all 404.
    for (const std::string target : {"/media/seed/volcano.svg", "/media/seed", "/media/seed/", "/media/nothing/x.png"}) {
        const HttpAnswer answer = call("GET", target);
        EXPECT_EQ(answer.status, 404) << target;
        EXPECT_FALSE(answer.detail().empty()) << target;
    }
    // The exact JSON error shape, with a detail and a machine code.
    EXPECT_EQ(call("GET", "/media/seed/volcano.svg").body, R"({"detail":"Media file not found","code":"not_found"})");
}

TEST_F(MediaTest, NoPathLeavesTheMediaFolder)
{
    // Secrets are placed above the media folder, in the data directory beside it and as a dot file
    // inside it; symlinks then point from inside the media folder to outside targets.
    write(directory() / "secret.txt", secret);
    write(fs::path(settings.dataDir) / "secret.txt", secret);
    write(mediaFolder() / ".hidden", secret);
    fs::create_directory_symlink(directory(), mediaFolder() / "outside");
    fs::create_symlink(directory() / "secret.txt", mediaFolder() / "seed" / "link.svg");
    // A folder whose name only begins with the media folder's: inside it by spelling, outside by path.
    const fs::path sibling = fs::path(settings.dataDir) / "media-x";
    write(sibling / "secret", secret);
    fs::create_directory_symlink(sibling, mediaFolder() / "next-door");
    fs::create_symlink(sibling / "secret", mediaFolder() / "seed" / "next-door.svg");

    // Each target tries a way out: raw and percent-encoded dot segments, encoded slashes and
    // backslashes, absolute paths through %2F or a double slash, links to outside, NUL bytes
    // cutting the name, a dot file, a lone dot segment, the data directory's database file and the
    // sibling folder. All must be refused with 400 or 404 and a detail.
    for (const std::string& target : std::vector<std::string>{
             "/media/../secret.txt", "/media/seed/../../secret.txt", "/media/%2e%2e/secret.txt",
          "/media/%2E%2E/%2E%2E/secret.txt", "/media/seed%2F..%2F..%2Fsecret.txt", "/media/..%2F..%2Fsecret.txt",
          "/media/%2F" + directory().string().substr(1) + "%2Fsecret.txt", "/media//" + directory().string().substr(1)
              + "/secret.txt",
          "/media/seed/..%5C..%5Csecret.txt", "/media/.hidden", "/media/./seed/museum.svg",
          "/media/outside/secret.txt", "/media/seed/link.svg", "/media/seed/museum.svg%00.png",
          "/media/seed/museum.svg%00", "/media/..", "/media/%2e%2e%2fkolavia.db", "/media/../kolavia.db",
          "/media/next-door/secret", "/media/seed/next-door.svg", "/media/../media-x/secret",
          "/media/%2e%2e%2fmedia-x%2fsecret"}) {
        const HttpAnswer answer = call("GET", target);
        EXPECT_THAT(answer.status, testing::AnyOf(400, 404)) << target;
        EXPECT_FALSE(answer.detail().empty()) << target;
        EXPECT_THAT(answer.body, Not(HasSubstr(secret))) << target;
        // SQLite database files begin with the text "SQLite format", so this catches the database
        // being served under any name.
        EXPECT_THAT(answer.body, Not(HasSubstr("SQLite format"))) << target;
    }
}

// A link whose target stays inside the media folder is served like the file it points to.
TEST_F(MediaTest, ALinkThatStaysInsideIsFollowed)
{
    fs::create_symlink(mediaFolder() / "seed" / "museum.svg", mediaFolder() / "seed" / "musee.svg");

    const HttpAnswer answer = call("GET", "/media/seed/musee.svg");

    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.header("content-type"), "image/svg+xml");
}

TEST_F(MediaTest, SingleRangesArePartialAnswersAndOthersTheWholeFile)
{
    const std::string bytes = "0123456789abcdefghij";
    write(mediaFolder() / "uploads" / "note.txt", bytes);
    struct Case
    {
        std::string range;
        int status;
        std::string body;
        std::string contentRange;
    };
    const std::vector<Case> cases{
        {"bytes=0-3", 206, "0123", "bytes 0-3/20"},
        {"bytes=18-", 206, "ij", "bytes 18-19/20"},
        {"bytes=-5", 206, "fghij", "bytes 15-19/20"},
        {"bytes=-50", 206, bytes, "bytes 0-19/20"},
        {"bytes=10-400", 206, "abcdefghij", "bytes 10-19/20"},
        {"bytes=20-", 416, "", "bytes */20"},
        {"bytes=-0", 416, "", "bytes */20"},
        {"bytes=0-1,4-5", 200, bytes, ""},     // several ranges: the whole file
        {"bytes=5-2", 200, bytes, ""},         // broken ranges are ignored
        {"lines=1-2", 200, bytes, ""},
        {"bytes=x-3", 200, bytes, ""},
    };
    for (const Case& c : cases) {
        HttpConnection connection(port());
        const HttpAnswer answer =
            connection.request("GET", "/media/uploads/note.txt", std::nullopt, {{"Range", c.range}});
        EXPECT_EQ(answer.status, c.status) << c.range;
        EXPECT_EQ(answer.header("content-range"), c.contentRange) << c.range;
        // A 416 carries no file bytes, only a detail, in French, the language an absent field
        // selects in the language tests.
        if (c.status == 416)
            EXPECT_EQ(answer.detail(), "Plage demandée impossible à satisfaire") << c.range;
        else
            EXPECT_EQ(answer.body, c.body) << c.range;
    }
}

TEST_F(MediaTest, ALargeFileIsStreamedWithItsValidators)
{
    // 3 MiB plus 17 bytes, filled with a varying byte pattern so a chunk that is dropped, repeated
    // or misplaced changes the body.
    std::string bytes(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 % 251);
    write(mediaFolder() / "uploads" / "clip.mp4", bytes);

    const HttpAnswer whole = call("GET", "/media/uploads/clip.mp4");
    ASSERT_EQ(whole.status, 200);
    EXPECT_EQ(whole.header("content-length"), std::to_string(bytes.size()));
    // Compared with == inside EXPECT_TRUE so a failure does not print megabytes of body.
    EXPECT_TRUE(whole.body == bytes);
    EXPECT_EQ(whole.header("accept-ranges"), "bytes");
    const std::string lastModified = whole.header("last-modified");
    // The HTTP date format, as in "Sun, 06 Nov 1994 08:49:37 GMT".
    EXPECT_THAT(lastModified, testing::MatchesRegex("[A-Z][a-z]{2}, [0-9]{2} [A-Z][a-z]{2} [0-9]{4} [0-9:]{8} GMT"));

    HttpConnection connection(port());
    // Sending back the file's own date gives 304; an earlier date gives the whole file.
    EXPECT_EQ(connection.request("GET", "/media/uploads/clip.mp4", std::nullopt, {{"If-Modified-Since", lastModified}}).status,
              304);
    EXPECT_EQ(connection.request("GET", "/media/uploads/clip.mp4", std::nullopt,
                                 {{"If-Modified-Since", "Sun, 06 Nov 1994 08:49:37 GMT"}}).status,
              200);
    // 3145728 is 3 × 1024 × 1024, so this asks for the last 17 bytes.
    const HttpAnswer tail = connection.request("GET", "/media/uploads/clip.mp4", std::nullopt, {{"Range", "bytes=3145728-"}});
    EXPECT_EQ(tail.status, 206);
    EXPECT_TRUE(tail.body == bytes.substr(3145728));
    // If-Range with a tag other than the file's makes the server ignore Range and send the whole
    // file.
    EXPECT_EQ(connection.request("GET", "/media/uploads/clip.mp4", std::nullopt,
                                 {{"Range", "bytes=0-9"}, {"If-Range", "\"stale\""}}).status,
              200) << "a Range for another version of the file is ignored";
}

TEST_F(MediaTest, HeadAnswersTheHeadersOfGet)
{
    HttpConnection connection(port());
    const HttpAnswer get = connection.request("GET", "/media/seed/museum.svg");
    // HEAD and a GET are written back to back on the same connection before either answer is read.
    ASSERT_TRUE(connection.send("HEAD /media/seed/museum.svg HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    ASSERT_TRUE(connection.send("GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));

    // The HEAD answer must carry the GET's length and tag but no body; a body would sit in front
    // of the /health answer and spoil the next read.
    const HttpAnswer head = connection.readAnswerToHead();
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.header("content-length"), std::to_string(get.body.size()));
    EXPECT_EQ(head.header("etag"), get.header("etag"));
    EXPECT_EQ(connection.readAnswer().status, 200) << "the connection goes on after a HEAD";
}
