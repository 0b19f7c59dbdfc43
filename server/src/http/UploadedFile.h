#pragma once

#include "core/FileType.h"
#include "http/TemporaryFile.h"

#include <cstdint>
#include <filesystem>
#include <string>

// A file part of an upload, already on disk under a temporary name and recognised by its content. It is
// removed when the request ends unless the handler keeps it.
class UploadedFile
{
public:
    UploadedFile(std::string fieldName, FileType type, TemporaryFile file);

    const std::string& fieldName() const { return m_fieldName; }
    FileType type() const { return m_type; }
    std::uint64_t size() const { return m_file.size(); }
    const std::filesystem::path& path() const { return m_file.path(); }

    // Moves the file into `folder` (on the data folder's file system) under a new random name with the
    // extension of its type, and returns that name.
    std::string keepIn(const std::filesystem::path& folder);

private:
    std::string m_fieldName;
    FileType m_type;
    TemporaryFile m_file;
};
