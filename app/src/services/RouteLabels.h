#pragma once

#include <QString>

// The length and travel time of a route or a step as the directions screens show them, the same in
// both languages.
namespace RouteLabels {

// "1.2 km" from 1000 m up, else the metres rounded halves away from zero ("850 m", "1000 m" for 999.6).
QString distance(double meters);
// The minutes rounded halves away from zero: "29 min", then "1h", "1h05", "2h30".
QString duration(double seconds);

}   // namespace RouteLabels
