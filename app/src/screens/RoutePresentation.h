#pragma once

#include "services/RouteResult.h"

#include <QGeoCoordinate>
#include <QVariant>
#include <QVariantList>

#include <optional>

class AppStrings;

// How the route screens hand modes, routes and positions to their views: plain maps and lists that
// QML reads without C++ types of its own.
namespace RoutePresentation {

// The three modes in order, each {value, label, icon}, for a row of segments or chips.
QVariantList modeChoices(const AppStrings& strings);
// The route line as [{latitude, longitude}]; empty without a route.
QVariantList line(const std::optional<RouteResult>& route);
// Each step as {number (from 1), instruction, distanceLabel}; empty without a route.
QVariantList steps(const std::optional<RouteResult>& route, const AppStrings& strings);
// {latitude, longitude}, or null without a position.
QVariant point(const std::optional<QGeoCoordinate>& position);

}   // namespace RoutePresentation
