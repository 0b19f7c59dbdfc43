#pragma once

#include "core/WaitClock.h"
#include "providers/AuthProvider.h"
#include "providers/SettingsProvider.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The start-up sequence: load the settings, check a stored session, read the onboarding flag, and then
// choose the first screen. It lasts at least `minimumDuration` ms, counted from its start, so the work
// runs inside that time rather than before it, and from the loader's first frame, so a slow first frame
// never shortens what a person sees of the loader. With `waitsForLoaderFrame` (the app's view sets it),
// the sequence does not end before that first frame has been heard: a window drawn for the first time
// after the minimum had already run out would otherwise show its loader for a blink only.
class BootstrapState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(AuthProvider* auth READ auth WRITE setAuth NOTIFY changed)
    Q_PROPERTY(SettingsProvider* settings READ settings WRITE setSettings NOTIFY changed)
    Q_PROPERTY(int minimumDuration READ minimumDuration WRITE setMinimumDuration NOTIFY changed)
    Q_PROPERTY(bool waitsForLoaderFrame READ waitsForLoaderFrame WRITE setWaitsForLoaderFrame NOTIFY changed)
    // "loading" while the sequence runs, then "onboarding", "login" or "home".
    Q_PROPERTY(QString screen READ screen NOTIFY changed)
    Q_PROPERTY(bool loggedIn READ loggedIn NOTIFY changed)
    Q_PROPERTY(bool showOnboarding READ showOnboarding NOTIFY changed)
    Q_PROPERTY(bool onboardingDone READ onboardingDone NOTIFY changed)

public:
    // The three pieces of work, replaceable (one by one) to observe the sequence.
    struct Steps
    {
        std::function<QCoro::Task<>()> loadSettings;
        std::function<QCoro::Task<bool>()> tryAutoLogin;
        std::function<QCoro::Task<bool>()> onboardingSeen;
    };

    explicit BootstrapState(QObject* parent = nullptr);

    AuthProvider* auth() const { return m_auth; }
    void setAuth(AuthProvider* auth);
    SettingsProvider* settings() const { return m_settings; }
    void setSettings(SettingsProvider* settings);
    int minimumDuration() const { return m_minimumDuration; }
    void setMinimumDuration(int milliseconds);
    bool waitsForLoaderFrame() const { return m_waitsForLoaderFrame; }
    void setWaitsForLoaderFrame(bool waits);
    void setSteps(Steps steps);
    // The clock the minimum duration is measured on; the system's unless a test moves its own.
    void setClock(WaitClock& clock) { m_clock = &clock; }

    QString screen() const;
    bool loggedIn() const { return m_loggedIn; }
    bool showOnboarding() const { return m_showOnboarding; }
    bool onboardingDone() const { return m_onboardingDone; }

    // Runs the sequence once; later calls do nothing.
    Q_INVOKABLE void start();
    Q_INVOKABLE void onboardingFinished();
    // The loader was first drawn: the minimum duration counts from now if that ends later.
    Q_INVOKABLE void loaderShown();

Q_SIGNALS:
    void changed();

private:
    struct Result
    {
        bool loggedIn = false;
        bool showOnboarding = false;
    };

    QCoro::Task<> run();
    static QCoro::Task<Result> work(QPointer<BootstrapState> self, Steps steps);
    Steps stepsWithDefaults() const;

    QPointer<AuthProvider> m_auth;
    QPointer<SettingsProvider> m_settings;
    int m_minimumDuration;
    bool m_waitsForLoaderFrame = false;
    Steps m_steps;
    WaitClock* m_clock = &WaitClock::system();
    bool m_started = false;
    bool m_loaderShown = false;
    std::chrono::milliseconds m_minimumEnd{0};
    bool m_finished = false;
    bool m_loggedIn = false;
    bool m_showOnboarding = false;
    bool m_onboardingDone = false;
};
