#pragma once

class Router;
struct ApiContext;

// GET /health: 200 {"status": "ok"} while the database answers, 503 otherwise.
void addHealthRoutes(Router& router, ApiContext& context);
