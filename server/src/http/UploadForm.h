#pragma once

#include "http/UploadedFile.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A multipart/form-data request as a handler sees it: the text fields and the stored files, in the
// order they came.
struct UploadForm
{
    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<UploadedFile> files;

    // The first field of this name.
    std::optional<std::string_view> field(std::string_view name) const;
};
