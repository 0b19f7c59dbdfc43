#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

// A new file with a random name in a folder, removed when this object goes unless it was moved away
// first. Only this process can read it (mode 0600).
class TemporaryFile
{
public:
    // Throws a Problem (busy, 503) when the process is out of descriptors, std::system_error when the file
    // cannot be created for another reason.
    explicit TemporaryFile(const std::filesystem::path& folder);
    ~TemporaryFile();
    TemporaryFile(TemporaryFile&& other) noexcept;
    TemporaryFile& operator=(TemporaryFile&&) = delete;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Both throw std::system_error on a failed write (a full disk).
    void write(std::string_view bytes);
    void close();

    const std::filesystem::path& path() const { return m_path; }
    std::uint64_t size() const { return m_size; }

    // Renames the (closed) file to `target`, which must be on the same file system; it is then kept.
    void moveTo(const std::filesystem::path& target);

private:
    std::filesystem::path m_path;
    int m_descriptor = -1;
    std::uint64_t m_size = 0;
    bool m_owned = true;
};
