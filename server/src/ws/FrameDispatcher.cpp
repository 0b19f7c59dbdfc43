/*
 * Parses one incoming text frame as JSON, looks its string `type` up in a table of coroutine
 * handlers and awaits the match. A frame that does not parse, is not an object or lacks a string
 * `type`, a type with no handler, and a Problem thrown by a handler are each answered with an
 * error frame on the same socket.
 */
#include "ws/FrameDispatcher.h"

#include "core/Problem.h"
#include "core/Texts.h"
#include "ws/Frames.h"
#include "ws/LiveSocket.h"

#include <boost/json/parse.hpp>

namespace json = boost::json;

void FrameDispatcher::add(std::string type, Handler handler)
{
    // insert_or_assign means adding the same type twice keeps only the later handler.
    m_handlers.insert_or_assign(std::move(type), std::move(handler));
}

boost::asio::awaitable<void> FrameDispatcher::dispatch(LiveSocket& socket, std::string_view text) const
{
    json::error_code ec;
    const json::value parsed = json::parse(text, ec);
    // A parse error or a non-object value such as an array leaves `frame` null, so the frame falls
    // through to the malformed-request answer.
    const json::object* frame = ec ? nullptr : parsed.if_object();
    const json::value* type = frame ? frame->if_contains("type") : nullptr;
    if (!type || !type->is_string()) {
        socket.send(frames::error(Problem(ProblemCode::malformedRequest, texts::malformedFrame), socket.language()));
        co_return;
    }
    const json::value* ref = frame->if_contains("ref");
    // Any JSON value under `ref` is echoed back as given, so a client can match an error to the
    // frame it sent; without `ref` the error carries none.
    const std::optional<json::value> echoed = ref ? std::optional<json::value>(*ref) : std::nullopt;
    const std::string_view name(type->as_string());
    // The `std::less<>` comparator lets the map be searched with a string_view without building a
    // std::string.
    const auto handler = m_handlers.find(name);
    if (handler == m_handlers.end()) {
        socket.send(frames::error(Problem(ProblemCode::unknownType, texts::unknownFrameType(name)), socket.language(),
                                  echoed));
        co_return;
    }
    std::optional<Problem> problem;
    try {
        co_await handler->second(socket, *frame);
    } catch (const Problem& raised) {
        problem = raised;
    }
    // A handler that returns normally sends its own replies, so nothing is sent in that case.
    if (problem)
        socket.send(frames::error(*problem, socket.language(), echoed));
}
