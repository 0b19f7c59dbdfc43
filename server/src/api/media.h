#pragma once

class Router;
struct ApiContext;

// GET and HEAD /media/{path...}: the files of the data folder's media/ subfolder, for any client,
// streamed, with validators (ETag, Last-Modified) and single byte ranges.
void addMediaRoutes(Router& router, ApiContext& context);
