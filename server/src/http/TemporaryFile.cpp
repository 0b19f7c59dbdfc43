/*
 * Owns a file created under a random name, written through a raw descriptor and deleted on
 * destruction unless moveTo has put it in its final place. A moved-from object keeps neither
 * descriptor nor ownership, so only one object closes or removes the file.
 */
#include "http/TemporaryFile.h"

#include "core/Random.h"
#include "core/Settings.h"
#include "core/Texts.h"
#include "core/Problem.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace {

[[noreturn]] void throwErrno(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

} // namespace

TemporaryFile::TemporaryFile(const std::filesystem::path& folder)
    : m_path(folder / (random_text::hex(constants::storedNameBytes) + ".part"))
{
    // O_EXCL makes a name clash fail rather than open a file that already exists.
    m_descriptor = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // Short of descriptors the upload may succeed later: 503, not a failure of the server.
    if (m_descriptor < 0 && (errno == EMFILE || errno == ENFILE))
        throw Problem(ProblemCode::busy, texts::outOfDescriptors);
    if (m_descriptor < 0)
        throwErrno("cannot create a temporary file");
}

// The source is left with descriptor -1 and not owned, so its destructor neither closes nor
// removes anything.
TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : m_path(std::move(other.m_path))
    , m_descriptor(std::exchange(other.m_descriptor, -1))
    , m_size(other.m_size)
    , m_owned(std::exchange(other.m_owned, false))
{
}

TemporaryFile::~TemporaryFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    if (m_owned) {
        // Removal errors are ignored because a destructor must not throw.
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
}

void TemporaryFile::write(std::string_view bytes)
{
    while (!bytes.empty()) {
        // ::write may take only part of the bytes; the loop resumes after what was written and
        // retries on EINTR.
        const ssize_t written = ::write(m_descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throwErrno("cannot write a temporary file");
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        m_size += static_cast<std::uint64_t>(written);
    }
}

void TemporaryFile::close()
{
    if (m_descriptor < 0)
        return;
    // The descriptor is cleared before ::close, so a failed close is not tried again by the
    // destructor.
    const int descriptor = std::exchange(m_descriptor, -1);
    if (::close(descriptor) != 0)
        throwErrno("cannot write a temporary file");
}

void TemporaryFile::moveTo(const std::filesystem::path& target)
{
    close();
    // If close or rename throws, m_owned stays true and the destructor removes the temporary file.
    std::filesystem::rename(m_path, target);
    m_path = target;
    m_owned = false;
}
