#pragma once

#include "HttpConnection.h"
#include "core/DestinationRecord.h"
#include "core/Language.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <string>
#include <vector>

// What the catalogue tests share.
namespace catalogue_test {

// An answer's "results", and their ids in order.
boost::json::array resultsOf(const HttpAnswer& answer);
std::vector<std::string> idsOf(const HttpAnswer& answer);

// The shipped seed, read once.
const std::vector<DestinationRecord>& seedPlaces();
const DestinationRecord& seedPlace(const std::string& id);

// Haversine on a 6371 km sphere, written apart from the server's own.
double referenceDistanceKm(double lat1, double lng1, double lat2, double lng2);

// The keys of a destination on the wire, in order.
const std::vector<std::string>& destinationKeys();

// What a reader asking for `language` is shown of the place's description, best time and history:
// its English texts where it has them, else the French ones.
boost::json::object textsShown(const DestinationRecord& place, Language language);
// Those three keys of a place as answered.
boost::json::object textsOf(const boost::json::value& answered);

} // namespace catalogue_test
