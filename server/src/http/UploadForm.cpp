/*
 * Looks up fields by a linear scan; the returned view points into the stored field text.
 */
#include "http/UploadForm.h"

std::optional<std::string_view> UploadForm::field(std::string_view name) const
{
    for (const auto& [key, value] : fields) {
        if (key == name)
            return std::string_view(value);
    }
    return std::nullopt;
}
