#pragma once

class QQmlApplicationEngine;

// Lets a benchmark see when a screen can be used. When KOLAVIA_READY_FD names an open file descriptor,
// each time the page stack settles on a screen and that screen has been drawn once, the line
// "ready <objectName of the screen>" is written to it. Without the variable nothing is watched and
// nothing is written: the app prints nothing in normal use.
namespace ScreenReadyReporter {

void attachIfAsked(QQmlApplicationEngine& engine);

}
