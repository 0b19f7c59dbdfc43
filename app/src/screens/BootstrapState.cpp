/*
 * Runs the start-up sequence as a coroutine and turns its result into the first screen. start()
 * launches run() once. run() fixes a minimum end on the clock and awaits work(), which runs the
 * settings, auto-login and onboarding-flag steps in that order. It then sleeps until that end and,
 * when waitsForLoaderFrame is set, until loaderShown() has been called; loaderShown() can push the
 * end later while run() is waiting. Only then are loggedIn, showOnboarding and the finished flag
 * written, followed by one changed(), so screen() answers "loading" until that moment.
 */
#include "screens/BootstrapState.h"

#include "core/AppConstants.h"
#include "providers/AuthProvider.h"
#include "providers/SettingsProvider.h"
#include "screens/OnboardingScreenState.h"

#include <algorithm>

namespace {

using namespace std::chrono_literals;

// The polling interval used once the minimum has passed but the loader's first frame is still
// awaited; 16 ms is about one frame at 60 Hz.
constexpr auto loaderFrameCheck = 16ms;

// A null provider, never set or already destroyed, makes this step finish at once without loading
// anything.
QCoro::Task<> loadSettingsOf(QPointer<SettingsProvider> settings)
{
    if (settings)
        co_await settings->load();
}

// Without an auth provider the step answers false, so the sequence goes on to the onboarding check
// as if no session were stored.
QCoro::Task<bool> tryAutoLoginOf(QPointer<AuthProvider> auth)
{
    co_return auth ? co_await auth->tryAutoLogin() : false;
}

}   // namespace

// The default minimum is the app constant converted to ms; run() reads the value only when it
// starts, so a change must come before start().
BootstrapState::BootstrapState(QObject* parent)
    : QObject(parent), m_minimumDuration(int(AppConstants::minimumStartupDuration.count()))
{
}

void BootstrapState::setAuth(AuthProvider* auth)
{
    if (m_auth == auth)
        return;
    m_auth = auth;
    Q_EMIT changed();
}

void BootstrapState::setSettings(SettingsProvider* settings)
{
    if (m_settings == settings)
        return;
    m_settings = settings;
    Q_EMIT changed();
}

void BootstrapState::setMinimumDuration(int milliseconds)
{
    if (m_minimumDuration == milliseconds)
        return;
    m_minimumDuration = milliseconds;
    Q_EMIT changed();
}

void BootstrapState::setWaitsForLoaderFrame(bool waits)
{
    if (m_waitsForLoaderFrame == waits)
        return;
    m_waitsForLoaderFrame = waits;
    Q_EMIT changed();
}

// Emits nothing because the steps are read only when run() begins; they have to be set before
// start() to take effect.
void BootstrapState::setSteps(Steps steps)
{
    m_steps = std::move(steps);
}

QString BootstrapState::screen() const
{
    // Until run() has finished, the loader is reported even if onboardingFinished() was already
    // called.
    if (!m_finished)
        return QStringLiteral("loading");
    // The slides show only when work() asked for them and onboardingFinished() has not been called
    // yet; after that, login or home follows from the session result.
    if (m_showOnboarding && !m_onboardingDone)
        return QStringLiteral("onboarding");
    return m_loggedIn ? QStringLiteral("home") : QStringLiteral("login");
}

void BootstrapState::start()
{
    if (m_started)
        return;
    m_started = true;
    run();
}

void BootstrapState::onboardingFinished()
{
    if (m_onboardingDone)
        return;
    m_onboardingDone = true;
    Q_EMIT changed();
}

BootstrapState::Steps BootstrapState::stepsWithDefaults() const
{
    // Copies the injected steps and fills only the empty ones, so a test can replace one step and
    // keep the real others. The lambdas capture the providers as they are at this moment, so a
    // provider set after start() is not used.
    Steps steps = m_steps;
    if (!steps.loadSettings)
        steps.loadSettings = [settings = m_settings] { return loadSettingsOf(settings); };
    if (!steps.tryAutoLogin)
        steps.tryAutoLogin = [auth = m_auth] { return tryAutoLoginOf(auth); };
    if (!steps.onboardingSeen)
        steps.onboardingSeen = &OnboardingScreenState::hasBeenSeen;
    return steps;
}

void BootstrapState::loaderShown()
{
    // Ignored before start(), because run() would overwrite the end and the frame flag would
    // already count as heard. Also ignored after the sequence has ended and on repeated calls.
    if (m_loaderShown || !m_started || m_finished)
        return;
    m_loaderShown = true;
    // The end only ever moves later. Example: started at 0 ms with a 1500 ms minimum, the end is
    // 1500; a first frame at 300 ms gives max(1500, 1800) = 1800.
    m_minimumEnd = std::max(m_minimumEnd, m_clock->now() + std::chrono::milliseconds(m_minimumDuration));
}

QCoro::Task<> BootstrapState::run()
{
    // self turns null if the object is destroyed during an await; every member access after an
    // await is guarded by it.
    QPointer<BootstrapState> self(this);
    // The clock in use at start stays the one that is read and slept on, even if setClock() is
    // called later.
    WaitClock& clock = *m_clock;
    // The minimum counts from the start, so the time the steps take is part of it rather than
    // added after it.
    m_minimumEnd = clock.now() + std::chrono::milliseconds(m_minimumDuration);
    const Result result = co_await work(self, stepsWithDefaults());
    // The end may move later while waiting, when the loader's first frame comes late. A frame still
    // awaited once the minimum is over is looked for between short waits.
    while (self && (m_minimumEnd > clock.now() || (m_waitsForLoaderFrame && !m_loaderShown))) {
        const auto untilEnd = m_minimumEnd - clock.now();
        // Sleeps the rest of the minimum in one go, for example 600 ms when the end is 1800 and
        // now is 1200. Once the minimum is over and only the frame is awaited, it waits 16 ms and
        // checks again.
        co_await clock.sleepFor(untilEnd > 0ms ? untilEnd : loaderFrameCheck);
    }
    if (!self)
        co_return;
    // The results are published together, followed by a single changed(), so QML never sees a
    // finished state with half-written flags.
    m_loggedIn = result.loggedIn;
    m_showOnboarding = result.showOnboarding;
    m_finished = true;
    Q_EMIT changed();
}

// Each step is expected to succeed; one that fails anyway counts as "nothing found", so the start ends
// on the login screen (or the slides) instead of hanging on the loader.
QCoro::Task<BootstrapState::Result> BootstrapState::work(QPointer<BootstrapState> self, Steps steps)
{
    // A failure while loading settings is swallowed, and auto-login is still attempted.
    try {
        co_await steps.loadSettings();
    } catch (...) {
    }
    // If the object is destroyed, the remaining steps are skipped; run() drops this result anyway.
    if (!self)
        co_return Result{};

    bool loggedIn = false;
    try {
        loggedIn = co_await steps.tryAutoLogin();
    } catch (...) {
    }
    // A restored session goes straight home, and the onboarding flag is not even read.
    if (loggedIn)
        co_return Result{true, false};

    bool seen = false;
    try {
        // If reading the flag throws, seen stays false and the slides are shown.
        seen = co_await steps.onboardingSeen();
    } catch (...) {
    }
    co_return Result{false, !seen};
}
