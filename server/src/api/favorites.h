#pragma once

class Router;
struct ApiContext;

// The signed-in user's favourite places: GET /favorites, POST and DELETE /favorites/{id}.
void addFavoriteRoutes(Router& router, ApiContext& context);
