#pragma once

class Router;

// GET and HEAD /app/ and its files: the public web page that shared place links open, for anyone.
// /app answers with a redirect to /app/; a name that is not one of the page's files is a 404.
void addWebAppRoutes(Router& router);
