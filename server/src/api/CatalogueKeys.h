#pragma once

#include "core/DestinationFilter.h"

#include <string>
#include <string_view>

// Keys of CatalogueCache: one per distinct question, built from validated input only. Every part is
// length-prefixed or tagged, so two different questions never share a key.
namespace catalogue_keys {

std::string place(std::string_view id);
std::string search(const DestinationFilter& filter);

} // namespace catalogue_keys
