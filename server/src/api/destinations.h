#pragma once

class Router;
struct ApiContext;

// The catalogue: GET /destinations (search), GET /destinations/{id}, GET /destinations/{id}/nearby,
// GET /recommendations.
void addDestinationRoutes(Router& router, ApiContext& context);
