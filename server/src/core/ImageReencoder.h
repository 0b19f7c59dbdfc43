#pragma once

#include "core/FileType.h"
#include "core/Settings.h"

#include <filesystem>
#include <stdexcept>

// Pictures people upload, rewritten before anyone else sees them: decoded once from top to bottom with
// a bounded number of pixels, turned upright, shrunk to fit the longest side allowed (never enlarged)
// and saved again without metadata, so that no camera position, device name or embedded thumbnail of
// the original goes out with it. Blocking and CPU-bound: run it off the I/O threads.
class ImageReencoder
{
public:
    class Refused : public std::runtime_error
    {
    public:
        enum class Reason { unreadable, tooManyPixels };
        explicit Refused(Reason reason);
        Reason reason() const { return m_reason; }

    private:
        Reason m_reason;
    };

    explicit ImageReencoder(const PhotoPolicy& policy);

    // Writes the picture of `source`, whose first bytes showed `type`, to `target` and returns the type
    // written. JPEG stays JPEG and PNG stays PNG; a GIF becomes a PNG of its first frame (lossless, like
    // the palette it had, transparency kept); a WebP becomes a JPEG, or a PNG when it has transparency,
    // since not every client reads WebP. Throws Refused for content that does not decode whole or that
    // announces more pixels than allowed.
    FileType reencode(const std::filesystem::path& source, FileType type, const std::filesystem::path& target) const;

private:
    const PhotoPolicy& m_policy;
};
