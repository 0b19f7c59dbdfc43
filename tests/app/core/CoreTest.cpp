#include "CoreTest.h"

#include "RawHttpServer.h"
#include "TestServer.h"

namespace CoreTest {

namespace {

// The address of a backend is known only once it listens.
template <typename Backend>
bool useBackendIfStarted(bool started, const Backend& backend)
{
    if (started)
        useBackend(backend.baseUrl());
    return started;
}

}   // namespace

bool startCleanOn(RawHttpServer& peer)
{
    startClean();
    return useBackendIfStarted(peer.listen(), peer);
}

bool startCleanOn(TestServer& server)
{
    startClean();
    return useBackendIfStarted(server.start(), server);
}

bool keepRunning(TestServer& server)
{
    return server.isRunning() || server.start();
}

}   // namespace CoreTest
