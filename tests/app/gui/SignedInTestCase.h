#pragma once

#include "GuiTestCase.h"

// The base of GUI tests that start signed in, where signing in is not what they check: each test gets
// an account of its own (no favourite or follow left by another test), created on the backend and its
// session stored on the device as a sign-in would store it, before the app starts.
class SignedInTestCase : public GuiTestCase
{
    Q_OBJECT

public:
    explicit SignedInTestCase(QString fullName = QStringLiteral("Awa Mballa")) : m_fullName(std::move(fullName)) {}

protected Q_SLOTS:
    void init()
    {
        GuiTestCase::init();
        if (QTest::currentTestFailed())
            return;
        const QString email = QStringLiteral("traveller%1@kolavia.test").arg(++m_accounts);
        const std::optional<QString> token =
            GuiHarness::registerAccount(m_server.baseUrl(), m_fullName, email, QStringLiteral("secret1"));
        QVERIFY2(token, qPrintable(email));
        QVERIFY(GuiHarness::storeSession(*token));
        // Whoever signed in on this device went past the slides.
        GuiHarness::setPreference(QStringLiteral("onboarding_seen_v1"), true);
    }

private:
    QString m_fullName;
    int m_accounts = 0;
};
