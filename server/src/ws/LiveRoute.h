#pragma once

#include "core/Settings.h"

class FrameDispatcher;
class WebSocketRoutes;

// `/ws/chat?token=`: the one kind of socket every signed-in app opens (the room, the call listener and
// a call screen alike). Frames in go through the dispatcher within the per-socket rate, past which the
// sender gets a `rate_limited` error and the socket closes (1008); frames out come through the hub.
void addLiveRoute(WebSocketRoutes& routes, const FrameDispatcher& dispatcher, const WebSocketLimits& limits);
