/*
 * Wires the service together behind Server's pointer to Impl. Impl owns the settings, the password
 * hasher, the database, the routers, the socket hub, a blocking pool for slow work and the I/O
 * threads. start opens and migrates storage, starts the event relay and, on Postgres, a listener
 * that wakes it. It then builds the shared API and session contexts, registers the routes, binds
 * and runs the I/O threads. stop runs its body once: it stops accepting, closes the sockets and
 * drains on an I/O thread. wait joins the threads and only then releases the database.
 */
#include "Server.h"

#include "api/ApiContext.h"
#include "api/auth.h"
#include "api/destinationPhotos.h"
#include "api/destinations.h"
#include "api/favorites.h"
#include "api/health.h"
#include "api/media.h"
#include "api/webApp.h"
#include "db/Database.h"
#include "db/EventStore.h"
#include "db/PostgresListener.h"
#include "db/Migrations.h"
#include "db/SeedCatalogue.h"
#include "http/ConnectionsPerAddress.h"
#include "http/IoThreads.h"
#include "http/Listener.h"
#include "http/RequestTracker.h"
#include "http/Router.h"
#include "http/Session.h"
#include "http/SessionContext.h"
#include "ws/EventRelay.h"
#include "ws/FrameDispatcher.h"
#include "ws/Hub.h"
#include "ws/LiveRoute.h"
#include "ws/WebSocketRoutes.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

int threadCount(const Settings& settings)
{
    if (settings.threads > 0)
        return settings.threads;
    // hardware_concurrency may report 0; the max keeps at least one thread.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// Removes what uploads cut short by a crash left behind. Another server sharing the data folder may be
// receiving an upload right now: its file is younger than an upload may take, and stays.
std::filesystem::path uploadFolder(const Settings& settings)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(settings.dataDir) / constants::temporaryFolder;
    fs::create_directories(folder);
    // A file last written longer ago than the upload read timeout cannot belong to a running
    // upload. With a 60 s timeout, only files untouched for more than 60 s are removed.
    const auto oldest = fs::file_time_type::clock::now() - settings.upload.readTimeout;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec) && entry.last_write_time(ec) < oldest)
            fs::remove(entry.path(), ec);
    }
    return folder;
}

tcp::endpoint resolve(asio::io_context& context, const Settings& settings)
{
    boost::system::error_code ec;
    // A literal address is used as it is. Only a name goes through the resolver, which throws on
    // failure, and its first result is taken.
    const auto address = asio::ip::make_address(settings.listenHost, ec);
    if (!ec)
        return {address, settings.listenPort};
    tcp::resolver resolver(context);
    const auto results = resolver.resolve(settings.listenHost, std::to_string(settings.listenPort));
    return results.begin()->endpoint();
}

} // namespace

class Server::Impl
{
public:
    explicit Impl(Settings settings)
        : m_settings(std::move(settings))
        , m_threads(threadCount(m_settings))
        , m_hasher(m_settings.password.hashCost)
        , m_connections(m_settings.http.connectionsPerAddress)
        , m_blockingPool(static_cast<std::size_t>(m_threads))
        , m_io(static_cast<std::size_t>(m_threads))
    {
    }

    ~Impl()
    {
        // Stopping and joining here means no thread still runs when the members below are
        // destroyed.
        stop();
        wait();
    }

    void start()
    {
        std::filesystem::create_directories(m_settings.dataDir);
        m_database = db::Database::open(m_settings.database, static_cast<std::size_t>(m_threads) + 1,
                                        static_cast<int>(m_settings.databaseBusyTimeoutMs));
        // Migrations run before the seed catalogue is loaded, so the seed lands in the current
        // schema.
        db::migrate(*m_database);
        SeedCatalogue::loadOrUpgrade(*m_database, m_settings.seedFile);

        m_events.emplace(*m_database, m_hub, m_blockingPool.get_executor(), m_settings.webSocket);
        m_events->start();
        // Only a Postgres database gets a notification listener; with any other dialect, nothing
        // in this method wakes the relay.
        if (m_database->withConnection([](db::Connection& c) { return c.dialect(); }) == db::Dialect::Postgres) {
            m_eventListener.emplace(m_io.first().get_executor(), m_blockingPool.get_executor(), m_settings.database,
                                    std::string(db::eventChannel), m_settings.webSocket.listenerRetry,
                                    [this] { m_events->wake(); });
            m_eventListener->start();
        }
        // The context holds references to the database and the relay, so it is built only after
        // both exist.
        m_context.emplace(ApiContext{*m_database, m_settings, m_hasher, m_blockingPool.get_executor(),
                                    static_cast<std::size_t>(m_threads), *m_events});
        // Seed pictures kept beside the seed file fill in what the media folder lacks, under the
        // name "seed".
        m_context->media.addMissing(std::filesystem::path(m_settings.seedFile).parent_path() / "media" / "seed",
                                    "seed");
        addHealthRoutes(m_router, *m_context);
        addAuthRoutes(m_router, *m_context);
        addDestinationRoutes(m_router, *m_context);
        addDestinationPhotoRoutes(m_router, *m_context);
        addFavoriteRoutes(m_router, *m_context);
        addMediaRoutes(m_router, *m_context);
        addWebAppRoutes(m_router);
        addLiveRoute(m_webSockets, m_frames, m_settings.webSocket);
        // uploadFolder clears leftover upload files now, before any session can start an upload.
        m_sessionContext.emplace(SessionContext{m_router, m_webSockets, m_context->authenticator, m_tracker,
                                                m_hub, m_connections, m_settings,
                                                uploadFolder(m_settings)});
        // Makes the dummy hash that failed sign-ins with unknown addresses are checked against.
        asio::post(m_blockingPool, [this] { m_hasher.verifyAgainstDummy({}); });

        // The listener is created last, once the session context exists, because each accepted
        // socket is served with that context.
        m_listener.emplace(m_io, resolve(m_io.first(), m_settings), [this](tcp::socket socket) {
            return serve(std::move(socket));
        });
        m_listener->start();
        // The I/O threads start only after everything they will run is in place.
        m_io.start();
    }

    tcp::endpoint endpoint() const { return m_listener->localEndpoint(); }
    Router& router() { return m_router; }
    WebSocketRoutes& webSocketRoutes() { return m_webSockets; }
    Hub& hub() { return m_hub; }

    std::string url() const
    {
        const tcp::endpoint bound = endpoint();
        const std::string host = bound.address().is_v6() ? "[" + bound.address().to_string() + "]"
                                                         : bound.address().to_string();
        return "http://" + host + ":" + std::to_string(bound.port());
    }

    void stop()
    {
        // call_once lets an explicit stop and the destructor both call this method while the
        // shutdown runs only once.
        std::call_once(m_stopOnce, [this] {
            if (m_events)
                m_events->stop();
            // Without a listener, nothing was ever served, so there is nothing to drain and the
            // threads stop directly.
            if (!m_listener) {
                m_io.stop();
                return;
            }
            // New requests are refused and accepting stops before the sockets close. The drain
            // then runs as a coroutine on the first I/O thread, so stop returns at once.
            m_tracker.startDraining();
            m_listener->stop();
            if (m_eventListener)
                m_eventListener->stop();
            m_hub.closeAll();
            asio::co_spawn(m_io.first(), drainThenStop(), asio::detached);
        });
    }

    void wait()
    {
        // The I/O threads, then the blocking pool, are joined before the database is released, so
        // no queued work can still reach it.
        m_io.join();
        m_blockingPool.join();
        m_database.reset();
    }

private:
    asio::awaitable<void> serve(tcp::socket socket)
    {
        Session session(std::move(socket), *m_sessionContext);
        co_await session.run();
    }

    // Sockets get a shorter wait than requests: they only have to answer the close.
    asio::awaitable<void> drainThenStop()
    {
        const auto started = std::chrono::steady_clock::now();
        const auto requestDeadline = started + m_settings.http.shutdownGrace;
        const auto socketDeadline = started + m_settings.webSocket.closeGrace;
        asio::steady_timer timer(m_io.first());
        for (;;) {
            const auto now = std::chrono::steady_clock::now();
            // Both deadlines count from the start of the drain. With 10 s of request grace and 2 s
            // of socket grace, open sockets stop holding the loop after 2 s and requests after 10
            // s.
            const bool requestsLeft = m_tracker.active() > 0 && now < requestDeadline;
            const bool socketsLeft = m_hub.count() > 0 && now < socketDeadline;
            if (!requestsLeft && !socketsLeft)
                break;
            timer.expires_after(constants::drainPollInterval);
            co_await timer.async_wait(asio::use_awaitable);
        }
        // Reached once both counts are zero or past their deadlines; whatever is still open is cut
        // off when the threads stop.
        m_io.stop();
    }

    Settings m_settings;
    int m_threads;
    PasswordHasher m_hasher;
    std::unique_ptr<db::Database> m_database;
    Router m_router;
    WebSocketRoutes m_webSockets;
    RequestTracker m_tracker;
    Hub m_hub;
    FrameDispatcher m_frames;
    ConnectionsPerAddress m_connections;
    std::optional<ApiContext> m_context;
    std::optional<SessionContext> m_sessionContext;
    // Members are destroyed in reverse order, so the listener, the relays and the threads go
    // before the contexts and the database they use.
    asio::thread_pool m_blockingPool;
    IoThreads m_io;
    std::optional<EventRelay> m_events;
    std::optional<db::PostgresListener> m_eventListener;
    std::optional<Listener> m_listener;
    std::once_flag m_stopOnce;
};

Server::Server(Settings settings)
    : m_impl(std::make_unique<Impl>(std::move(settings)))
{
}

// Defined here, where Impl is complete, so the unique pointer can delete it; Impl's destructor
// stops and joins.
Server::~Server() = default;

void Server::start()
{
    m_impl->start();
}

tcp::endpoint Server::endpoint() const
{
    return m_impl->endpoint();
}

std::string Server::url() const
{
    return m_impl->url();
}

Router& Server::router()
{
    return m_impl->router();
}

Hub& Server::hub()
{
    return m_impl->hub();
}

WebSocketRoutes& Server::webSocketRoutes()
{
    return m_impl->webSocketRoutes();
}

void Server::stop()
{
    m_impl->stop();
}

void Server::wait()
{
    m_impl->wait();
}
