/*
 * Drives the photo upload route of one seed place end to end over HTTP, on both database backends.
 * Each test builds its pictures in memory with libvips, wraps them in a multipart body and posts
 * them with the token of a user registered in SetUp. Answers are checked for status, detail and
 * the returned image list. The stored files are fetched back through the server and reopened with
 * libvips to check size, format and metadata. Counts of files in the photo and temporary folders
 * show whether refused uploads left anything behind. One test drives DestinationStore directly on
 * two connections, and the last listens on live sockets.
 */
#include "support/LiveClient.h"
#include "support/ServerHarness.h"

#include "db/DestinationStore.h"

#include <gmock/gmock.h>
#include <vips/vips8>

#include <boost/json.hpp>

#include <chrono>
#include <future>
#include <thread>

namespace fs = std::filesystem;
using vips::VImage;

namespace {

// Appears both in the Content-Type header built by upload and in every body built by photoForm;
// the two must match for the server to find the parts.
const std::string boundary = "kolaviaPhoto42";
// The seed place every upload targets; AFifthPhotoIsRefusedWithTheMaximum asserts it starts with
// no extra photos.
const std::string placeId = "mont-febe";
// The English detail of the 409 answer, matched because upload always sends Accept-Language en.
const std::string fifthRefused = "This place already has 4 additional photos (the maximum).";

// A gradient, so that it is encoded like a photo rather than a flat colour; made with the library
// the server reads it with, so no binary fixture is needed.
VImage gradient(int width, int height, bool alpha)
{
    // The static makes libvips start once per process; VIPS_INIT returns 0 on success, and the
    // check is repeated on each call so a failed start fails every test that draws a picture.
    static const bool started = VIPS_INIT("kolavia_server_tests") == 0;
    EXPECT_TRUE(started);
    // Band 0 of xyz is the x coordinate, so scaling by 255/width gives values from 0 up to just
    // under 255 across the width.
    const VImage ramp = VImage::xyz(width, height)[0] * (255.0 / width);
    // Three bands (the ramp, its mirror and half the ramp) make an RGB picture; the cast gives the
    // 8-bit samples that JPEG and PNG savers expect.
    VImage picture = VImage::bandjoin({ramp, ramp.flip(VIPS_DIRECTION_HORIZONTAL), ramp / 2}).cast(VIPS_FORMAT_UCHAR);
    if (alpha)
        picture = picture.bandjoin_const({200});
    // Returns a copy so that the metadata set on it by cameraJpeg alters only this image.
    return picture.copy();
}

std::string encoded(const VImage& picture, const std::string& suffix)
{
    void* buffer = nullptr;
    std::size_t length = 0;
    // The suffix picks the saver, so ".jpg" gives JPEG bytes and ".png" gives PNG bytes; libvips
    // allocates the buffer, hence the g_free after the bytes are copied out.
    picture.write_to_buffer(suffix.c_str(), &buffer, &length);
    std::string bytes(static_cast<const char*>(buffer), length);
    g_free(buffer);
    return bytes;
}

// What a phone sends: where it was taken and by which camera, in the EXIF block.
std::string cameraJpeg(int width, int height)
{
    VImage picture = gradient(width, height, false);
    picture.set("exif-ifd0-Make", "KolaviaCam");
    picture.set("exif-ifd3-GPSLatitudeRef", "N");
    // Degrees, minutes and seconds as EXIF rationals; the position is only there so the test can
    // show that it is gone after upload.
    picture.set("exif-ifd3-GPSLatitude", "3/1 52/1 0/1");
    picture.set("exif-ifd3-GPSLongitudeRef", "E");
    picture.set("exif-ifd3-GPSLongitude", "11/1 31/1 0/1");
    return encoded(picture, ".jpg");
}

// Builds a body with exactly one part; the field parameter lets a test send the file under another
// name. The declared type is always image/jpeg, so the PNG and text cases show that the answer
// follows the bytes, not this header.
std::string photoForm(const std::string& bytes, const std::string& field = "photo")
{
    return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + field
         + "\"; filename=\"picked.jpg\"\r\nContent-Type: image/jpeg\r\n\r\n" + bytes + "\r\n--" + boundary + "--\r\n";
}

std::size_t filesIn(const fs::path& folder)
{
    std::error_code ec;
    std::size_t count = 0;
    // The error_code overloads keep a missing folder from throwing: it counts as 0 files, and
    // counting stops at the first error.
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        ++count;
    return count;
}

} // namespace

// Each test adds photos to a seed place: a server and database of its own each.
class DestinationPhotosTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // The token is asked for only when the base set-up did not skip the test.
        if (!IsSkipped())
            token = tokenOfNewUser("ada@example.cm");
    }

    // An empty bearer sends no Authorization header at all, which is how the anonymous case is
    // built; English is asked for so details compare with the English strings here.
    HttpAnswer upload(const std::string& form, const std::string& bearer, const std::string& id = placeId) const
    {
        HttpConnection connection(port());
        HttpConnection::Headers headers{{"Content-Type", "multipart/form-data; boundary=" + boundary},
                                        {"Accept-Language", "en"}};
        if (!bearer.empty())
            headers.emplace_back("Authorization", "Bearer " + bearer);
        return connection.request("POST", "/destinations/" + id + "/photos", form, headers);
    }

    HttpAnswer uploadPhoto(const std::string& bytes) const { return upload(photoForm(bytes), token); }

    // The stored picture as any client downloads it.
    VImage served(const boost::json::value& path)
    {
        HttpConnection connection(port());
        const HttpAnswer answer = connection.request("GET", std::string(path.as_string()));
        EXPECT_EQ(answer.status, 200) << path;
        // The body is kept in a member because new_from_buffer reads from the given memory rather
        // than owning it, and the tests also search these raw bytes for leftover metadata.
        stored = answer.body;
        return VImage::new_from_buffer(stored.data(), stored.size(), "");
    }

    boost::json::array imagesOfPlace()
    {
        const HttpAnswer answer = call("GET", "/destinations/" + placeId);
        EXPECT_EQ(answer.status, 200) << answer.body;
        return answer.json().at("images").as_array();
    }

    // Both folders sit under the server's data directory; tests expect them to stay empty after
    // any refused upload.
    fs::path photoFolder() const { return fs::path(settings.dataDir) / "media" / "photos"; }
    fs::path temporaryFolder() const { return fs::path(settings.dataDir) / "tmp"; }

    std::string token;
    // The bytes of the last picture fetched by served.
    std::string stored;
};

// Runs every test once per backend, named by backendName.
INSTANTIATE_TEST_SUITE_P(Backends, DestinationPhotosTest, testing::Values(Backend::Sqlite, Backend::Postgres),
                         backendName);

TEST_P(DestinationPhotosTest, ACameraJpegIsShrunkToItsLongSideAndLosesItsMetadata)
{
    const std::string original = cameraJpeg(3000, 2000);
    const VImage sent = VImage::new_from_buffer(original.data(), original.size(), "");
    // A nonzero type means the field exists, so the fixture is known to carry GPS data before the
    // upload strips it.
    ASSERT_NE(sent.get_typeof("exif-ifd3-GPSLatitude"), 0u) << "the fixture carries a position";
    ASSERT_NE(original.find("KolaviaCam"), std::string::npos);

    const HttpAnswer answer = uploadPhoto(original);

    ASSERT_EQ(answer.status, 200) << answer.body;
    const boost::json::array images = answer.json().at("images").as_array();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_THAT(std::string(images[0].as_string()), testing::MatchesRegex("/media/photos/[0-9a-f]+\\.jpg"));
    const VImage kept = served(images[0]);
    // The long side is brought down to 1600 and the ratio kept: 2000 × 1600 / 3000 = 1066.67,
    // rounded to 1067.
    EXPECT_EQ(kept.width(), 1600);
    EXPECT_EQ(kept.height(), 1067);
    EXPECT_STREQ(kept.get_string("vips-loader"), "jpegload_buffer");
    EXPECT_EQ(kept.get_typeof("exif-data"), 0u);
    EXPECT_EQ(kept.get_typeof("exif-ifd3-GPSLatitude"), 0u);
    // The raw bytes must not even hold the "Exif" header of a metadata block, not just lack
    // decoded fields.
    EXPECT_EQ(stored.find("Exif"), std::string::npos);
    EXPECT_EQ(stored.find("KolaviaCam"), std::string::npos);
    // Reading the place right after must give the same list the upload answered with.
    EXPECT_EQ(imagesOfPlace(), images) << "the place shows its new photo at once";
}

TEST_P(DestinationPhotosTest, APngStaysAPngAndASmallPictureIsNotEnlarged)
{
    // 400 by 300 with an alpha band: smaller than the 1600 long side, so the size must stay as
    // sent.
    const HttpAnswer answer = uploadPhoto(encoded(gradient(400, 300, true), ".png"));

    ASSERT_EQ(answer.status, 200) << answer.body;
    const boost::json::value image = answer.json().at("images").at(0);
    EXPECT_TRUE(std::string(image.as_string()).ends_with(".png")) << image;
    const VImage kept = served(image);
    EXPECT_STREQ(kept.get_string("vips-loader"), "pngload_buffer");
    EXPECT_EQ(kept.width(), 400);
    EXPECT_EQ(kept.height(), 300);
    EXPECT_TRUE(kept.has_alpha());
}

TEST_P(DestinationPhotosTest, WhatIsNoWholeImageIsRefusedAndLeavesNoFile)
{
    const std::string jpeg = encoded(gradient(640, 480, false), ".jpg");
    struct Case
    {
        std::string name;
        std::string form;
        int status;
        std::string detail;
    };
    const std::vector<Case> cases{
        {"text", photoForm("just some text, no picture"), 415, "Uploaded file must be one of: image/jpeg, image/png, image/webp, image/gif"},
        {"truncated JPEG", photoForm(jpeg.substr(0, jpeg.size() / 2)), 422, "The uploaded file is not an image that can be read whole"},
        {"JPEG signature only", photoForm(jpeg.substr(0, 16)), 422, "The uploaded file is not an image that can be read whole"},
        {"no photo part", photoForm(jpeg, "picture"), 422, "Field 'photo' is required"},
        {"two photos", "--" + boundary + "\r\nContent-Disposition: form-data; name=\"photo\"; filename=\"a.jpg\"\r\n\r\n" + jpeg
                           + "\r\n" + photoForm(jpeg), 422, "Field 'photo' must be a single file"},
    };
    for (const Case& c : cases) {
        const HttpAnswer answer = upload(c.form, token);
        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body;
        EXPECT_EQ(answer.detail(), c.detail) << c.name;
    }
    // After all five refusals, nothing may remain in either folder and the place must still list
    // no image.
    EXPECT_EQ(filesIn(photoFolder()), 0u);
    EXPECT_EQ(filesIn(temporaryFolder()), 0u);
    EXPECT_EQ(imagesOfPlace(), boost::json::array{});
}

TEST_P(DestinationPhotosTest, APictureOfMoreThan50MegapixelsIsRefusedBeforeItIsDecoded)
{
    const std::string tooLarge = "The image is larger than 50 megapixels";
    struct Case
    {
        const char* size;   // the frame header's height and width, big-endian
        bool refusedForItsSize;
    };
    for (const Case c : {Case{"\x27\x10\x27\x10", true},    // 10000 x 10000
                         Case{"\x13\x89\x27\x10", true},    // 5001 x 10000
                         Case{"\x13\x88\x27\x10", false}}) {  // 5000 x 10000, exactly 50 000 000 (last: it is kept)
        // A small JPEG whose frame header announces another size (a JPEG header has no checksum).
        std::string bomb = encoded(gradient(64, 48, false), ".jpg");
        // FF C0 is the marker of a baseline frame header; the test needs a baseline encoding to
        // find it.
        const std::size_t frame = bomb.find("\xFF\xC0");
        ASSERT_NE(frame, std::string::npos) << "a baseline JPEG";
        // Skips the marker (2 bytes), the segment length (2) and the sample precision (1) to reach
        // height then width, overwriting both.
        bomb.replace(frame + 5, 4, c.size, 4);

        const HttpAnswer answer = uploadPhoto(bomb);

        // Whatever the answer, the temporary folder must be empty after each case.
        EXPECT_EQ(filesIn(temporaryFolder()), 0u);
        if (!c.refusedForItsSize) {
            // Decoded: what its few bytes hold is the picture (the rest is left grey).
            EXPECT_EQ(answer.status, 200) << answer.body;
            continue;
        }
        EXPECT_EQ(answer.status, 422) << answer.body;
        EXPECT_EQ(answer.detail(), tooLarge);
        // The accepted 5000 by 10000 case comes last, so this folder is still empty whenever a
        // refused case checks it.
        EXPECT_EQ(filesIn(photoFolder()), 0u);
    }
}

TEST_P(DestinationPhotosTest, AnUploadOf10MiBIsReadAndALargerOneRefusedFromItsHeaders)
{
    constexpr std::size_t uploadLimit = 10 * 1024 * 1024;
    // Not a picture: an upload at the limit is read to its end and refused for what it holds.
    const std::string atTheLimit = photoForm(std::string(uploadLimit - photoForm("").size(), 'z'));
    ASSERT_EQ(atTheLimit.size(), uploadLimit);
    const HttpAnswer read = upload(atTheLimit, token);
    EXPECT_EQ(read.status, 415) << read.body;

    // The five-second timeout bounds the wait: only headers are sent below, so the 413 must come
    // from the announced Content-Length alone, one byte over the limit, before any body arrives.
    HttpConnection connection(port(), std::chrono::seconds(5));
    ASSERT_TRUE(connection.send("POST /destinations/" + placeId + "/photos HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                + "Authorization: Bearer " + token + "\r\nAccept-Language: en\r\n"
                                + "Content-Type: multipart/form-data; boundary=" + boundary
                                + "\r\nContent-Length: " + std::to_string(uploadLimit + 1) + "\r\n\r\n"));
    const HttpAnswer refused = connection.readAnswer();
    EXPECT_EQ(refused.status, 413) << refused.body;
    EXPECT_EQ(refused.detail(), "Request body too large");
}

TEST_P(DestinationPhotosTest, OnlySignedInUsersAndKnownPlaces)
{
    const std::string form = photoForm(encoded(gradient(64, 48, false), ".jpg"));

    const HttpAnswer anonymous = upload(form, "");
    EXPECT_EQ(anonymous.status, 401);
    EXPECT_EQ(anonymous.detail(), "Not authenticated");
    const HttpAnswer unknown = upload(form, token, "no-such-place");
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.detail(), "Destination not found");
    // Neither refusal may leave a file.
    EXPECT_EQ(filesIn(photoFolder()), 0u);
}

TEST_P(DestinationPhotosTest, AFifthPhotoIsRefusedWithTheMaximum)
{
    const std::string jpeg = encoded(gradient(64, 48, false), ".jpg");
    boost::json::array answered;
    // Starting from the empty list, answered grows with each upload and must stay a prefix of the
    // next answer.
    ASSERT_EQ(imagesOfPlace(), answered) << "the place's answer is kept from here on";
    for (int i = 0; i < 4; ++i) {
        const HttpAnswer answer = uploadPhoto(jpeg);
        ASSERT_EQ(answer.status, 200) << answer.body;
        const boost::json::array images = answer.json().at("images").as_array();
        ASSERT_EQ(images.size(), answered.size() + 1) << "all of them, oldest first";
        // Earlier images keep their places and order; the new one is appended.
        EXPECT_TRUE(std::equal(answered.begin(), answered.end(), images.begin()));
        answered = images;
        EXPECT_EQ(imagesOfPlace(), answered) << "the kept answer gave way to the new photo";
    }

    const HttpAnswer fifth = uploadPhoto(jpeg);

    EXPECT_EQ(fifth.status, 409) << fifth.body;
    EXPECT_EQ(fifth.detail(), fifthRefused);
    // This request sends no Accept-Language, and the expected detail is the French one.
    HttpConnection french(port());
    const HttpAnswer inFrench = french.request(
        "POST", "/destinations/" + placeId + "/photos", photoForm(jpeg),
        {{"Content-Type", "multipart/form-data; boundary=" + boundary}, {"Authorization", "Bearer " + token}});
    EXPECT_EQ(inFrench.detail(), "Cette destination a déjà 4 photos supplémentaires (maximum).");
    EXPECT_EQ(imagesOfPlace(), answered);
    // The two refused fifth uploads leave exactly the four accepted files.
    EXPECT_EQ(filesIn(photoFolder()), 4u);
}

TEST_P(DestinationPhotosTest, UploadsRacingEachOtherNeverGoBeyondTheMaximum)
{
    const std::string jpeg = encoded(gradient(320, 240, false), ".jpg");
    constexpr int racing = 8;
    std::vector<std::future<int>> statuses;
    for (int i = 0; i < racing; ++i)
        statuses.push_back(std::async(std::launch::async, [&] { return uploadPhoto(jpeg).status; }));
    std::map<int, int> counts;
    for (auto& status : statuses)
        ++counts[status.get()];

    // Exactly four succeed and the other four are refused as full, whatever order they arrive in.
    EXPECT_EQ(counts, (std::map<int, int>{{200, 4}, {409, racing - 4}}));
    EXPECT_EQ(imagesOfPlace().size(), 4u);
    EXPECT_EQ(filesIn(photoFolder()), 4u) << "the refused ones removed their files";
    EXPECT_EQ(filesIn(temporaryFolder()), 0u);
}

// The step that decides, on two connections: a second addition waits for the first one's transaction,
// then counts the photo it added.
TEST_P(DestinationPhotosTest, TheCountAndTheInsertionAreOneStepInTheDatabase)
{
    // A second user, whose id is recorded as the uploader in the store calls below.
    const std::string uploader(registerUser("bob@example.cm").at("user").at("id").as_string());
    // Two separate connections, so each addition runs in its own transaction.
    const auto firstConnection = openDatabase();
    const auto secondConnection = openDatabase();
    std::promise<void> firstAdded;
    std::future<void> added = firstAdded.get_future();
    std::promise<void> letFirstCommit;
    std::future<DestinationStore::PhotoOutcome> first = std::async(std::launch::async, [&] {
        return firstConnection->transaction([&](db::Connection& c) {
            DestinationStore::PhotoOutcome outcome{};
            // If addPhoto throws, the exception is passed to the waiting thread so added.get()
            // rethrows instead of waiting for ever.
            try {
                outcome = DestinationStore(c).addPhoto(placeId, "/media/photos/first.jpg", uploader, 1).outcome;
            } catch (...) {
                firstAdded.set_exception(std::current_exception());
                throw;
            }
            firstAdded.set_value();
            // Holds the first transaction open until the main thread allows it to commit.
            letFirstCommit.get_future().wait();
            return outcome;
        });
    });
    // The second addition starts only once the first has inserted its row but not committed.
    added.get();
    std::future<DestinationStore::PhotoAddition> second = std::async(std::launch::async, [&] {
        return secondConnection->transaction([&](db::Connection& c) {
            // Both additions pass 1 as the last argument, and the test expects this one to come
            // back full with only the first photo listed.
            return DestinationStore(c).addPhoto(placeId, "/media/photos/second.jpg", uploader, 1);
        });
    });

    // Still running after 300 ms means the second addition is waiting on the first transaction
    // rather than counting past it.
    EXPECT_EQ(second.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout)
        << "the second addition counted before the first one ended";
    // Letting the first commit must release the second, which then sees the committed photo.
    letFirstCommit.set_value();
    EXPECT_EQ(first.get(), DestinationStore::PhotoOutcome::added);
    const DestinationStore::PhotoAddition refused = second.get();
    EXPECT_EQ(refused.outcome, DestinationStore::PhotoOutcome::full);
    EXPECT_EQ(refused.images, std::vector<std::string>{"/media/photos/first.jpg"});
}

TEST_P(DestinationPhotosTest, AnAddedPhotoTellsEveryOpenSocketThatThePlaceChanged)
{
    // Both sockets are opened before the upload, so each is listening when the change is
    // announced.
    LiveClient uploader(port(), token);
    LiveClient someoneElse(port(), tokenOfNewUser("reader@example.cm"));

    ASSERT_EQ(uploadPhoto(cameraJpeg(800, 600)).status, 200);

    for (LiveClient* client : {&uploader, &someoneElse}) {
        // Waits for the next frame of type place_updated; an empty result fails the test.
        const auto frame = client->nextOf("place_updated");
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->at("id").as_string(), placeId);
    }
}
