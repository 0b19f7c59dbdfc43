/*
 * Registers `/ws/chat` as a signed-in route whose handler reads messages in a loop. Each message
 * is counted against a per-socket sliding window, and admitted messages go to the dispatcher one
 * at a time.
 */
#include "ws/LiveRoute.h"

#include "core/SlidingWindow.h"
#include "core/Texts.h"
#include "ws/FrameDispatcher.h"
#include "ws/Frames.h"
#include "ws/LiveSocket.h"
#include "ws/WebSocketRoutes.h"

namespace asio = boost::asio;

namespace {

asio::awaitable<void> serve(LiveSocket& socket, const FrameDispatcher& dispatcher, const WebSocketLimits& limits)
{
    SlidingWindow rate(limits.frames);
    for (;;) {
        const auto text = co_await socket.receive();
        if (!text)
            co_return;
        // Past the limit the sender gets a rate_limited error whose retry hint is the window
        // length, then a 1008 close.
        if (!rate.admit(SlidingWindow::Clock::now())) {
            socket.send(frames::error(Problem::retryLater(ProblemCode::rateLimited, texts::tooManyFrames, limits.frames.window),
                                      socket.language()));
            socket.close(close_codes::policyViolation, "too many frames");
            continue;   // reads on until the close completes
        }
        // Awaited, so the next message is read only after this one's handler has finished.
        co_await dispatcher.dispatch(socket, *text);
    }
}

} // namespace

void addLiveRoute(WebSocketRoutes& routes, const FrameDispatcher& dispatcher, const WebSocketLimits& limits)
{
    // The lambda captures by reference, so the dispatcher and the limits must outlive the routes.
    routes.add("/ws/chat", Access::signedIn,
               [&dispatcher, &limits](LiveSocket& socket) { return serve(socket, dispatcher, limits); });
}
