#pragma once

#include <QCoroTask>

#include <functional>

class QObject;

// A store that holds one signed-in user's data. The session lifecycle walks its list of them: each is
// started at sign-in, emptied at sign-out, read again when the backend answers after a time out of reach
// or the live socket reconnects, and asked whether it shows what the device kept.
class UserScopedStore
{
public:
    virtual ~UserScopedStore() = default;

    // A session began; `confirmed` is false while a session restored offline waits for the backend.
    virtual void startSession(bool confirmed) = 0;
    // The session ended: back to a fresh start, answers still on their way dropped.
    virtual void endSession() = 0;
    // Everything read again from the backend; never throws.
    virtual QCoro::Task<> reload() = 0;
    // Some of what it shows is the device's copy because the backend could not be reached.
    virtual bool showsDeviceCopy() const = 0;
    // Calls `changed` (in `context`'s life) whenever showsDeviceCopy() may have changed.
    virtual void watchDeviceCopy(QObject* context, std::function<void()> changed) = 0;
};
