#pragma once

#include "core/Settings.h"

#include <boost/asio/ip/tcp.hpp>

#include <memory>
#include <string>

class Hub;
class Router;
class WebSocketRoutes;

// The whole service: storage, routes and the listener on a pool of I/O threads.
// start() returns once connections are accepted; stop() is safe from any thread.
class Server
{
public:
    explicit Server(Settings settings);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Creates the data folder, opens and migrates the database, loads the seed catalogue into an
    // empty one, adds the seed pictures the media folder lacks, binds and starts serving.
    // Throws on any failure (the address is taken, the database cannot be opened...).
    void start();

    boost::asio::ip::tcp::endpoint endpoint() const;
    std::string url() const;   // http://HOST:PORT of the bound socket

    // Routes beside the product's, added before start() (the tests' own probes).
    Router& router();
    WebSocketRoutes& webSocketRoutes();
    // The open sockets of this process, for tests that push frames themselves.
    Hub& hub();

    // Stops accepting, closes open WebSockets with 1001 (going away), lets running requests finish
    // within the grace period, then stops the threads.
    void stop();
    // Blocks until the server has stopped and released its database.
    void wait();

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};
