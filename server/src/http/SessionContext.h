#pragma once

#include "core/Settings.h"

#include <filesystem>

class ConnectionsPerAddress;
class Hub;
class RequestTracker;
class Router;
class SignInCheck;
class WebSocketRoutes;

// What every connection of one server shares.
struct SessionContext
{
    const Router& router;
    const WebSocketRoutes& webSockets;
    const SignInCheck& signIn;
    RequestTracker& tracker;
    Hub& hub;
    ConnectionsPerAddress& connections;
    const Settings& settings;
    std::filesystem::path uploadFolder;   // temporary files of uploads in progress
};
