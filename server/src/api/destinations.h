#pragma once

class Router;
struct ApiContext;

// The catalogue: GET /destinations (search), GET /destinations/{id}, GET /recommendations.
void addDestinationRoutes(Router& router, ApiContext& context);
