#pragma once

#include "GuiHarness.h"
#include "TestServer.h"

#include <QObject>
#include <QTest>

// The base of the GUI tests: one backend for the whole program, a device reset before each test and the
// window closed after it. A test that needs more calls these first from its own slot of the same name.
// They are protected, not private, slots: QtTest finds the fixture slots of a base class but would run
// its private slots as tests.
class GuiTestCase : public QObject
{
    Q_OBJECT

protected Q_SLOTS:
    void initTestCase() { QVERIFY2(GuiHarness::startBackend(m_server), qPrintable(m_server.errorText())); }
    void init() { GuiHarness::resetDevice(); }
    void cleanup() { m_gui.close(); }

protected:
    // For tests that share one account: creates it on the backend and signs in once, leaving its
    // session stored on the device for every later launch.
    bool signInOnce(const QString& name, const QString& email, const QString& password)
    {
        if (!GuiHarness::createAccount(m_server.baseUrl(), name, email, password))
            return false;
        GuiHarness::resetDevice();
        const bool signedIn = m_gui.launchOnLogin() && m_gui.signIn(email, password);
        m_gui.close();
        return signedIn;
    }

    TestServer m_server;
    GuiHarness m_gui;
};
