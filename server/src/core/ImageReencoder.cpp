#include "core/ImageReencoder.h"

#include <vips/vips8>

#include <mutex>

using vips::VImage;

namespace {

void ignoreWarning(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

// Once per process: no cache of operations (it would keep uploads open after they are removed), only
// the loaders that are fuzzed upstream, and one thread per picture, as the pool runs several at once.
// What a broken upload makes the decoders warn about is answered to its sender, not printed.
void startVips()
{
    static std::once_flag started;
    std::call_once(started, [] {
        if (VIPS_INIT("kolavia-server") != 0)
            throw std::runtime_error("libvips cannot start: " + std::string(vips_error_buffer()));
        g_log_set_handler("VIPS", G_LOG_LEVEL_WARNING, ignoreWarning, nullptr);
        vips_cache_set_max(0);
        vips_concurrency_set(1);
        vips_block_untrusted_set(TRUE);
    });
}

// The loader of the type its bytes showed, never one picked by the file's name, reading the header only.
VImage header(const std::filesystem::path& source, FileType type)
{
    vips::VOption* options = VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL);
    switch (type) {
    case FileType::jpeg:
        return VImage::jpegload(source.c_str(), options);
    case FileType::png:
        return VImage::pngload(source.c_str(), options);
    case FileType::gif:
        return VImage::gifload(source.c_str(), options);
    case FileType::webp:
        break;
    }
    return VImage::webpload(source.c_str(), options);
}

FileType savedType(FileType type, const VImage& picture)
{
    switch (type) {
    case FileType::jpeg:
    case FileType::png:
        return type;
    case FileType::gif:
        return FileType::png;
    case FileType::webp:
        break;
    }
    return picture.has_alpha() ? FileType::png : FileType::jpeg;
}

} // namespace

ImageReencoder::Refused::Refused(Reason reason)
    : std::runtime_error(reason == Reason::unreadable ? "unreadable image" : "image with too many pixels")
    , m_reason(reason)
{
}

ImageReencoder::ImageReencoder(const PhotoPolicy& policy)
    : m_policy(policy)
{
    startVips();
}

FileType ImageReencoder::reencode(const std::filesystem::path& source, FileType type,
                                  const std::filesystem::path& target) const
{
    try {
        const VImage announced = header(source, type);
        const auto pixels = static_cast<std::uint64_t>(announced.width()) * static_cast<std::uint64_t>(announced.height());
        if (pixels > m_policy.maxPixels)
            throw Refused(Refused::Reason::tooManyPixels);

        // A truncated or corrupt file fails here instead of being padded with grey. The colours of a
        // picture with its own profile are converted to sRGB, as the profile goes with the metadata.
        vips::VOption* options = VImage::option()
                                     ->set("height", m_policy.maxLongSide)
                                     ->set("size", VIPS_SIZE_DOWN)
                                     ->set("fail_on", VIPS_FAIL_ON_TRUNCATED);
        if (announced.get_typeof(VIPS_META_ICC_NAME) != 0)
            options->set("export_profile", "srgb");
        const VImage picture = VImage::thumbnail(source.c_str(), m_policy.maxLongSide, options);

        const FileType written = savedType(type, picture);
        if (written == FileType::jpeg) {
            picture.jpegsave(target.c_str(), VImage::option()
                                                 ->set("Q", m_policy.jpegQuality)
                                                 ->set("optimize_coding", true)
                                                 ->set("strip", true));
        } else {
            picture.pngsave(target.c_str(), VImage::option()->set("strip", true));
        }
        return written;
    } catch (const vips::VError&) {
        vips_error_clear();
        throw Refused(Refused::Reason::unreadable);
    }
}
