/*
 * Pairs a stored upload with its field name and detected type; keepIn moves it into a lasting
 * folder.
 */
#include "http/UploadedFile.h"

#include "core/Random.h"
#include "core/Settings.h"

UploadedFile::UploadedFile(std::string fieldName, FileType type, TemporaryFile file)
    : m_fieldName(std::move(fieldName))
    , m_type(type)
    , m_file(std::move(file))
{
}

std::string UploadedFile::keepIn(const std::filesystem::path& folder)
{
    // Does nothing when the folder already exists.
    std::filesystem::create_directories(folder);
    std::string name = random_text::hex(constants::storedNameBytes) + std::string(file_types::extension(m_type));
    m_file.moveTo(folder / name);
    return name;
}
