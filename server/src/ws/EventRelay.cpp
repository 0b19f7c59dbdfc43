#include "ws/EventRelay.h"

#include "core/Clock.h"
#include "db/Database.h"
#include "db/EventStore.h"
#include "ws/Hub.h"

#include <boost/asio/post.hpp>
#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <iostream>

namespace asio = boost::asio;
namespace json = boost::json;

namespace {

constexpr std::size_t eventsPerRead = 500;
constexpr std::chrono::minutes purgeInterval{1};

} // namespace

EventRelay::EventRelay(db::Database& database, Hub& hub, asio::any_io_executor pool, const WebSocketLimits& limits)
    : m_database(database), m_hub(hub), m_strand(asio::make_strand(pool)), m_limits(limits), m_retry(m_strand)
{
}

void EventRelay::start()
{
    m_lastId = m_database.withConnection([](db::Connection& connection) { return db::EventStore(connection).lastId(); });
}

void EventRelay::wake()
{
    if (!m_due.exchange(true))
        asio::post(m_strand, [this] { catchUp(); });
}

void EventRelay::stop()
{
    asio::post(m_strand, [this] {
        m_stopped = true;
        m_retry.cancel();
    });
}

void EventRelay::catchUp()
{
    m_due = false;
    try {
        for (;;) {
            const auto events = m_database.withConnection(
                [&](db::Connection& connection) { return db::EventStore(connection).after(m_lastId, eventsPerRead); });
            for (const db::EventRecord& event : events) {
                deliver(event);
                m_lastId = event.id;
            }
            if (events.size() < eventsPerRead)
                break;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now - m_lastPurge >= purgeInterval) {
            m_lastPurge = now;
            m_database.withConnection([&](db::Connection& connection) {
                db::EventStore(connection).purgeBefore(unixNow() - m_limits.eventRetention.count());
            });
        }
    } catch (const std::exception& error) {
        // The next read starts after the last event delivered, so nothing comes twice or out of order.
        std::cerr << "kolavia-server: reading events failed: " << error.what() << std::endl;
        retryLater();
    }
}

// Through wake(), so a retry that comes while a read is already due is folded into it. A later failure
// sets the timer again, which cancels the wait before it.
void EventRelay::retryLater()
{
    if (m_stopped)
        return;
    m_retry.expires_after(m_limits.eventReadRetry);
    m_retry.async_wait([this](boost::system::error_code ec) {
        if (!ec)
            wake();
    });
}

// The frame is the event's payload with its kind as `type`; a revocation closes sockets instead.
void EventRelay::deliver(const db::EventRecord& event)
{
    json::error_code ec;
    json::value payload = json::parse(event.payload, ec);
    if (ec || !payload.is_object())
        return;
    json::object& members = payload.as_object();
    if (event.kind == "token_revoked") {
        if (const json::value* hash = members.if_contains("token_hash"); hash && hash->is_string())
            m_hub.revokeToken(std::string_view(hash->as_string()));
        return;
    }
    json::object frame{{"type", event.kind}};
    for (const auto& member : members)
        frame.insert(member);
    const std::string text = json::serialize(frame);
    if (event.recipient.empty())
        m_hub.toAll(text);
    else
        m_hub.toUser(event.recipient, text);
}
