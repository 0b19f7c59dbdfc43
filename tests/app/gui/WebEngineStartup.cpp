// Any screen may hold a map: in every GUI test the browser engine is set up before QTest makes the
// application object, as the app does in main. (Built as an object library, so it is linked into each
// test even though nothing calls it.)

#include "core/WebEngineSetup.h"

namespace {

[[maybe_unused]] const bool webEngineReady = [] {
    WebEngineSetup::initialize();
    return true;
}();

}   // namespace
