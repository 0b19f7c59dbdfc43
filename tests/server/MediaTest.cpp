#include "support/ServerHarness.h"

#include <gmock/gmock.h>

#include <fstream>

using testing::HasSubstr;
using testing::Not;

namespace fs = std::filesystem;

namespace {

constexpr auto secret = "the database must never be served";

void write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

} // namespace

class MediaTest : public SqliteServerTest
{
protected:
    fs::path mediaFolder() const { return fs::path(settings.dataDir) / "media"; }
};

TEST_F(MediaTest, SeedPicturesAreServedWithTheirTypeAndCacheHeaders)
{
    const HttpAnswer answer = call("GET", "/media/seed/museum.svg");

    ASSERT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(answer.header("content-type"), "image/svg+xml");
    EXPECT_EQ(answer.header("cache-control"), "public, max-age=86400");
    EXPECT_EQ(answer.header("x-content-type-options"), "nosniff");
    EXPECT_THAT(answer.body, testing::StartsWith("<svg"));
    EXPECT_THAT(answer.body, HasSubstr(R"(viewBox="0 0 800 400")"));
    const std::string tag = answer.header("etag");
    ASSERT_FALSE(tag.empty());

    HttpConnection connection(port());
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
    write(mediaFolder() / "uploads" / "Photo.JPG", "\xff\xd8\xff jpeg bytes");
    write(mediaFolder() / "uploads" / "notes.bin", "bytes");

    const HttpAnswer photo = call("GET", "/media/uploads/Photo.JPG");
    EXPECT_EQ(photo.status, 200);
    EXPECT_EQ(photo.header("content-type"), "image/jpeg");
    EXPECT_EQ(photo.body, "\xff\xd8\xff jpeg bytes");
    EXPECT_EQ(call("GET", "/media/uploads/notes.bin").header("content-type"), "application/octet-stream");
    EXPECT_EQ(call("GET", "/media/uploads/Photo%2EJPG").status, 200) << "escapes are decoded";
}

TEST_F(MediaTest, AMissingFileIsNotFoundWithADetail)
{
    for (const std::string target : {"/media/seed/volcano.svg", "/media/seed", "/media/seed/", "/media/nothing/x.png"}) {
        const HttpAnswer answer = call("GET", target);
        EXPECT_EQ(answer.status, 404) << target;
        EXPECT_FALSE(answer.detail().empty()) << target;
    }
    EXPECT_EQ(call("GET", "/media/seed/volcano.svg").body, R"({"detail":"Media file not found"})");
}

TEST_F(MediaTest, NoPathLeavesTheMediaFolder)
{
    write(directory() / "secret.txt", secret);
    write(fs::path(settings.dataDir) / "secret.txt", secret);
    write(mediaFolder() / ".hidden", secret);
    fs::create_directory_symlink(directory(), mediaFolder() / "outside");
    fs::create_symlink(directory() / "secret.txt", mediaFolder() / "seed" / "link.svg");

    for (const std::string& target : std::vector<std::string>{
             "/media/../secret.txt", "/media/seed/../../secret.txt", "/media/%2e%2e/secret.txt",
          "/media/%2E%2E/%2E%2E/secret.txt", "/media/seed%2F..%2F..%2Fsecret.txt", "/media/..%2F..%2Fsecret.txt",
          "/media/%2F" + directory().string().substr(1) + "%2Fsecret.txt", "/media//" + directory().string().substr(1)
              + "/secret.txt",
          "/media/seed/..%5C..%5Csecret.txt", "/media/.hidden", "/media/./seed/museum.svg",
          "/media/outside/secret.txt", "/media/seed/link.svg", "/media/seed/museum.svg%00.png",
          "/media/seed/museum.svg%00", "/media/..", "/media/%2e%2e%2fkolavia.db", "/media/../kolavia.db"}) {
        const HttpAnswer answer = call("GET", target);
        EXPECT_THAT(answer.status, testing::AnyOf(400, 404)) << target;
        EXPECT_FALSE(answer.detail().empty()) << target;
        EXPECT_THAT(answer.body, Not(HasSubstr(secret))) << target;
        EXPECT_THAT(answer.body, Not(HasSubstr("SQLite format"))) << target;
    }
}

TEST_F(MediaTest, ALinkThatStaysInsideIsFollowed)
{
    fs::create_symlink(mediaFolder() / "seed" / "museum.svg", mediaFolder() / "seed" / "musee.svg");

    const HttpAnswer answer = call("GET", "/media/seed/musee.svg");

    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.header("content-type"), "image/svg+xml");
}
