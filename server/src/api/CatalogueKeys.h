#pragma once

#include "core/DestinationFilter.h"
#include "core/Language.h"

#include <string>
#include <string_view>

// Keys of CatalogueCache: one per distinct question and answer language, built from validated input
// only. Every part is length-prefixed or tagged, so two different questions never share a key, nor one
// question asked in two languages.
namespace catalogue_keys {

std::string place(std::string_view id, Language language);
std::string search(const DestinationFilter& filter, Language language);

} // namespace catalogue_keys
