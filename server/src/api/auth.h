#pragma once

class Router;
struct ApiContext;

// Accounts: POST /register, POST /login, GET /me, PATCH /me/avatar.
void addAuthRoutes(Router& router, ApiContext& context);
