#pragma once

#include <QString>
#include <QStringList>

class QQmlApplicationEngine;

// A start that fails in a way the app can see (its main view cannot be loaded) says why in a small
// window of its own instead of ending silently; the messages Qt gave while loading are kept for it.
namespace StartFailure {

// Keeps the warnings and errors Qt reports until the main view is up (the app prints nothing in normal
// use, so they are not shown otherwise). Fatal messages always reach standard error.
void collectMessages();
QStringList collectedMessages();

// Shows the reason and the collected messages in a plain window built without the app's own module, runs
// until it is closed, and returns the exit code for a failed start.
int show(const QString& reason);

}   // namespace StartFailure
