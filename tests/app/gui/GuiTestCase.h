#pragma once

#include "GuiHarness.h"
#include "TestServer.h"
#include "WarningPolicy.h"

#include <QObject>
#include <QTest>

// The base of the GUI tests: one backend for the whole program, and every test starting from the same
// place whatever ran before it: the backend up, a device that never ran the app, warnings failing the
// test; the window is closed after it. A test that needs more calls these first from its own slot of
// the same name. They are protected, not private, slots: QtTest finds the fixture slots of a base class
// but would run its private slots as tests.
class GuiTestCase : public QObject
{
    Q_OBJECT

protected Q_SLOTS:
    void initTestCase() { QVERIFY2(GuiHarness::startBackend(m_server), qPrintable(m_server.errorText())); }

    void init()
    {
        WarningPolicy::failOnUnexpectedWarnings();
        GuiHarness::resetDevice();
        // A test may take the backend away; the next one finds it back, with the same address.
        QVERIFY2(m_server.isRunning() || m_server.start(), qPrintable(m_server.errorText()));
    }

    void cleanup() { m_gui.close(); }

protected:
    TestServer m_server;
    GuiHarness m_gui;
};
