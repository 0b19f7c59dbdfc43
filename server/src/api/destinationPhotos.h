#pragma once

class Router;
struct ApiContext;

// POST /destinations/{id}/photos: a signed-in user adds a photo to a place (the file part `photo`), which
// is stored re-encoded, within the number of photos a place may have.
void addDestinationPhotoRoutes(Router& router, ApiContext& context);
