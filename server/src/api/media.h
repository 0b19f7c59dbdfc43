#pragma once

class Router;
struct ApiContext;

// GET /media/{path...}: the files of the data folder's media/ subfolder, for any client.
void addMediaRoutes(Router& router, ApiContext& context);
