// How long one event takes to reach 1 000 open sockets: a favourite added by one user whose 1 000 apps
// are all listening (every socket of that user gets the frame), on one server process with SQLite, then
// with the sockets spread over 3 server processes on one PostgreSQL (three servers in this process stand
// in for them: each has its own hub, event relay and listener). Latency runs from the write's answer to
// each socket's frame (0 when the frame came first). Prints one line per figure, the figure last.

#include "BenchCatalogue.h"
#include "HttpConnection.h"

#include "core/OpenFileLimit.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int socketCount = 1000;
constexpr int events = 20;

// The user's open apps: every socket reads on one thread and notes when each frame came.
class Listeners
{
public:
    void open(const std::vector<unsigned short>& ports, const std::string& token)
    {
        for (int i = 0; i < socketCount; ++i) {
            auto socket = std::make_unique<Socket>(m_io);
            socket->ws.next_layer().connect({asio::ip::make_address("127.0.0.1"), ports[i % ports.size()]});
            socket->ws.handshake("127.0.0.1", "/ws/chat?token=" + token);
            m_sockets.push_back(std::move(socket));
        }
        for (auto& socket : m_sockets)
            read(*socket);
        m_thread = std::thread([this] { m_io.run(); });
    }

    ~Listeners()
    {
        m_io.stop();
        if (m_thread.joinable())
            m_thread.join();
    }

    // The arrival times of event `index` (the frame whose favourite set has index + 1 places).
    std::vector<Clock::time_point> arrivals(std::size_t index)
    {
        std::lock_guard lock(m_mutex);
        return index < m_arrivals.size() ? m_arrivals[index] : std::vector<Clock::time_point>{};
    }

private:
    struct Socket
    {
        explicit Socket(asio::io_context& io) : ws(io) {}
        websocket::stream<asio::ip::tcp::socket> ws;
        beast::flat_buffer buffer;
    };

    void read(Socket& socket)
    {
        socket.ws.async_read(socket.buffer, [this, &socket](beast::error_code ec, std::size_t) {
            if (ec)
                return;
            const auto now = Clock::now();
            const auto frame = boost::json::parse(beast::buffers_to_string(socket.buffer.data())).as_object();
            socket.buffer.consume(socket.buffer.size());
            const std::size_t index = frame.at("ids").as_array().size() - 1;
            {
                std::lock_guard lock(m_mutex);
                if (m_arrivals.size() <= index)
                    m_arrivals.resize(index + 1);
                m_arrivals[index].push_back(now);
            }
            read(socket);
        });
    }

    asio::io_context m_io;
    std::vector<std::unique_ptr<Socket>> m_sockets;
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<std::vector<Clock::time_point>> m_arrivals;
};

double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * static_cast<double>(values.size())))];
}

void measure(BenchCatalogue::Backend backend, int processes, const std::string& name)
{
    BenchCatalogue catalogue(backend, 0, [](Settings& settings) { settings.http.connectionsPerAddress = 4 * socketCount; });
    std::vector<std::unique_ptr<Server>> others;
    std::vector<unsigned short> ports{catalogue.port()};
    for (int i = 1; i < processes; ++i) {
        others.push_back(catalogue.startAnother("process-" + std::to_string(i)));
        ports.push_back(others.back()->endpoint().port());
    }
    HttpConnection api(catalogue.port());
    const std::string account = R"({"full_name":"Fan","email":"fan@x.cm","password":"secret-fan","preferences":[]})";
    const std::string token(api.request("POST", "/register", account).json().at("access_token").as_string());
    const auto places = api.request("GET", "/destinations").json().at("results").as_array();

    Listeners listeners;
    listeners.open(ports, token);
    std::this_thread::sleep_for(std::chrono::seconds(1));

    std::vector<double> latencies;
    for (int event = 0; event < events; ++event) {
        const std::string id(places.at(static_cast<std::size_t>(event)).at("id").as_string());
        api.request("POST", "/favorites/" + id, std::nullopt, {{"Authorization", "Bearer " + token}});
        const auto answered = Clock::now();
        const auto deadline = answered + std::chrono::seconds(10);
        std::vector<Clock::time_point> arrived;
        while ((arrived = listeners.arrivals(static_cast<std::size_t>(event))).size() < socketCount
               && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (arrived.size() < socketCount)
            std::cout << name << " event " << event << ": only " << arrived.size() << " sockets heard it\n";
        for (const auto when : arrived)
            latencies.push_back(std::max(0.0, std::chrono::duration<double, std::milli>(when - answered).count()));
    }
    std::cout << name << " frame p50 ms after the write's answer: " << percentile(latencies, 0.5) << "\n"
              << name << " frame p99 ms after the write's answer: " << percentile(latencies, 0.99) << "\n"
              << name << " frame max ms after the write's answer: " << percentile(latencies, 1.0) << std::endl;
    for (auto& server : others) {
        server->stop();
        server->wait();
    }
}

} // namespace

int main()
{
    if (const std::string why = raiseOpenFileLimit(); !why.empty())
        std::cerr << "fan-out bench: " << why << std::endl;
    measure(BenchCatalogue::Backend::Sqlite, 1, "sqlite, 1 process, 1000 sockets:");
    if (BenchCatalogue::postgresAdminUrl()) {
        measure(BenchCatalogue::Backend::Postgres, 1, "postgres, 1 process, 1000 sockets:");
        measure(BenchCatalogue::Backend::Postgres, 3, "postgres, 3 processes, 1000 sockets:");
    }
}
