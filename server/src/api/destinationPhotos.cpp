/*
 * Adds an uploaded photo to a place in four steps: a quick check that the place exists and has
 * room, re-encoding on the blocking pool into a temporary file, a move into the media folder under
 * a random name, and a transaction that re-checks the limit and records the photo. StoredPhoto
 * removes the moved file on any exit before keep(), so a refused insertion or an exception does
 * not keep it. A successful addition records place_updated, wakes the event relay and answers the
 * place's image list.
 */
#include "api/destinationPhotos.h"

#include "api/ApiContext.h"
#include "api/LiveEvents.h"
#include "api/OnPool.h"
#include "core/ImageReencoder.h"
#include "core/Random.h"
#include "core/Texts.h"
#include "db/Database.h"
#include "db/DestinationStore.h"
#include "core/Problem.h"
#include "http/Router.h"
#include "http/TemporaryFile.h"
#include "ws/EventRelay.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <memory>
#include <type_traits>

namespace asio = boost::asio;
namespace fs = std::filesystem;
using boost::beast::http::status;
using boost::beast::http::verb;

namespace {

// A photo moved into the media folder, removed again unless the database took it.
class StoredPhoto
{
public:
    explicit StoredPhoto(fs::path file) : m_file(std::move(file)) {}
    // The error_code overload of remove does not throw, so a failed removal stays out of the
    // destructor.
    ~StoredPhoto()
    {
        std::error_code ignored;
        if (!m_kept)
            fs::remove(m_file, ignored);
    }
    // Copying is disabled because two copies would both remove the one file.
    StoredPhoto(const StoredPhoto&) = delete;
    StoredPhoto& operator=(const StoredPhoto&) = delete;

    void keep() { m_kept = true; }

private:
    fs::path m_file;
    bool m_kept = false;
};

// Exactly one file part named photo is accepted: a second throws mustBeOneFile, none throws
// isRequired, and parts with other names are ignored.
UploadedFile& photoOf(UploadForm& form)
{
    UploadedFile* photo = nullptr;
    for (UploadedFile& file : form.files) {
        if (file.fieldName() != "photo")
            continue;
        if (photo)
            throw Problem::invalidField("photo", texts::mustBeOneFile);
        photo = &file;
    }
    if (!photo)
        throw Problem::invalidField("photo", texts::isRequired);
    return *photo;
}

Problem refusalOf(const ImageReencoder::Refused& refused, const PhotoPolicy& policy)
{
    // Only tooManyPixels gets its own message, naming the limit; every other refusal reads as an
    // unreadable image.
    if (refused.reason() == ImageReencoder::Refused::Reason::tooManyPixels)
        return Problem(ProblemCode::validation, texts::imageTooLarge(policy.maxPixels), "photo");
    return Problem(ProblemCode::validation, texts::unreadableImage, "photo");
}

// A place that has all its photos already is refused before the picture is decoded; the count that
// decides is the one taken again with the photo's insertion.
void checkRoomFor(ApiContext& context, const std::string& id)
{
    const auto place = context.database.withConnection(
        [&](db::Connection& connection) { return DestinationStore(connection).find(id); });
    if (!place)
        throw Problem(ProblemCode::notFound, texts::destinationNotFound);
    // With maxPerPlace 10, a place holding 10 images is refused here and one holding 9 goes on.
    if (place->images.size() >= context.settings.photos.maxPerPlace)
        throw Problem(ProblemCode::photoLimit, texts::photoLimitReached(context.settings.photos.maxPerPlace));
}

asio::awaitable<Response> addPhoto(ApiContext& context, const ImageReencoder& reencoder, Request& request)
{
    const std::string& id = request.param("id");
    checkRoomFor(context, id);
    const UploadedFile& photo = photoOf(request.upload());

    TemporaryFile reencoded(fs::path(context.settings.dataDir) / constants::temporaryFolder);
    // Closed before the re-encoder writes to its path.
    reencoded.close();
    FileType type;
    try {
        type = co_await onPool(context.blockingPool,
                               [&] { return reencoder.reencode(photo.path(), photo.type(), reencoded.path()); });
    } catch (const ImageReencoder::Refused& refused) {
        // A refusal becomes a validation problem on the field photo; any other exception of the
        // work reaches the caller unchanged.
        throw refusalOf(refused, context.settings.photos);
    }

    const fs::path folder = fs::path(context.settings.dataDir) / "media" / constants::photoFolder;
    fs::create_directories(folder);
    // The stored name is random hex with the extension of the type the re-encoder produced;
    // nothing of the uploaded name is kept.
    const std::string name = random_text::hex(constants::storedNameBytes) + std::string(file_types::extension(type));
    reencoded.moveTo(folder / name);
    // From here any throw, a refused insertion below included, removes the moved file.
    StoredPhoto stored(folder / name);

    const std::string path = "/media/" + std::string(constants::photoFolder) + "/" + name;
    // addPhoto counts again against the limit inside the transaction, and place_updated is
    // recorded only with an actual addition.
    const auto addition = context.database.transaction([&](db::Connection& connection) {
        auto result = DestinationStore(connection).addPhoto(id, path, request.user().userId,
                                                            context.settings.photos.maxPerPlace);
        if (result.outcome == DestinationStore::PhotoOutcome::added)
            live_events::placeUpdated(connection, id);
        return result;
    });
    switch (addition.outcome) {
    // noSuchPlace and full cover a place deleted, or filled by another upload, since checkRoomFor.
    case DestinationStore::PhotoOutcome::noSuchPlace:
        throw Problem(ProblemCode::notFound, texts::destinationNotFound);
    case DestinationStore::PhotoOutcome::full:
        throw Problem(ProblemCode::photoLimit, texts::photoLimitReached(context.settings.photos.maxPerPlace));
    case DestinationStore::PhotoOutcome::added:
        break;
    }
    stored.keep();
    context.events.wake();
    // The answer lists the place's images after the addition.
    boost::json::array images(addition.images.begin(), addition.images.end());
    co_return Response::json(status::ok, boost::json::object{{"images", std::move(images)}});
}

} // namespace

void addDestinationPhotoRoutes(Router& router, ApiContext& context)
{
    // Shared by the route's handler, so it lives as long as the router does.
    const auto reencoder = std::make_shared<const ImageReencoder>(context.settings.photos);
    router.add(verb::post, "/destinations/{id}/photos", Body::multipart(context.settings.photos.uploadBytes),
               Access::signedIn,
               [&context, reencoder](Request& request) { return addPhoto(context, *reencoder, request); });
}
