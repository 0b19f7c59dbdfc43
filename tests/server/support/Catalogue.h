#pragma once

#include "HttpConnection.h"
#include "db/DestinationRecord.h"

#include <boost/json/array.hpp>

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

} // namespace catalogue_test
