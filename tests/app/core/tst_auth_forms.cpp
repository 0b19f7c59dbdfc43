// The sign-in and registration forms: their checks, the interest chips, and what they send to the real
// server.
#include "CoreTest.h"
#include "PropertySignals.h"

#include "TestServer.h"
#include "core/ApiClient.h"
#include "providers/AuthProvider.h"
#include "providers/SettingsProvider.h"
#include "screens/LoginScreenState.h"
#include "screens/OnboardingScreenState.h"
#include "screens/RegisterScreenState.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using FormValidators::FieldError;

namespace {

// The interests the server keeps for the signed-in user.
QStringList preferencesOnServer()
{
    // The GET uses whatever session ApiClient holds, so it reads the account signed in last.
    const ApiResponse me = CoreTest::await(ApiClient::instance().get(QStringLiteral("/me")));
    QStringList keys;
    // A missing or non-array preferences value reads as an empty array, which gives an empty list.
    for (const QJsonValue key : me.body.toObject().value(QLatin1String("preferences")).toArray())
        keys.append(key.toString());
    return keys;
}

}   // namespace

class TestAuthForms : public QObject
{
    Q_OBJECT

    TestServer m_server;

private Q_SLOTS:
    void initTestCase()
    {
        // errorText explains a failed start in the test log.
        QVERIFY2(CoreTest::startCleanOn(m_server), qPrintable(m_server.errorText()));
    }

    void validators_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("valid");
        // Sign-in only asks for some text before an "@": "a@" passes.
        QTest::newRow("e-mail letter and @") << "email" << "a@" << true;
        QTest::newRow("e-mail without @") << "email" << "abc" << false;
        QTest::newRow("e-mail empty") << "email" << "" << false;
        // A new-account address needs a name before the "@" and a domain holding a dot with text
        // on both sides. Padding spaces are trimmed before the check.
        QTest::newRow("new address with a dotted domain") << "newEmail" << "amelie@exemple.cm" << true;
        QTest::newRow("new address without a dot") << "newEmail" << "amelie@exemple" << false;
        QTest::newRow("new address, dot only before the @") << "newEmail" << "amelie.n@exemple" << false;
        QTest::newRow("new address, domain starting with a dot") << "newEmail" << "amelie@.cm" << false;
        QTest::newRow("new address, domain ending with a dot") << "newEmail" << "amelie@exemple." << false;
        QTest::newRow("new address without a name") << "newEmail" << "@exemple.cm" << false;
        QTest::newRow("new address padded") << "newEmail" << " amelie@exemple.cm " << true;
        QTest::newRow("sign-in keeps any @") << "email" << "amelie@exemple" << true;
        QTest::newRow("password of 6") << "password" << "abcdef" << true;
        QTest::newRow("password of 5") << "password" << "abcde" << false;
        // Password length counts every character, spaces too, with no trimming: "ab   " has 5 and
        // fails, six spaces pass.
        QTest::newRow("spaces count") << "password" << "ab   " << false;
        QTest::newRow("six spaces") << "password" << "      " << true;
        // Names are trimmed first, so " A " is one letter, below the minimum of 2.
        QTest::newRow("name padded single letter") << "name" << " A " << false;
        QTest::newRow("name of 2") << "name" << "Al" << true;
        QTest::newRow("name empty") << "name" << "" << false;
    }

    void validators()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, valid);
        // Any field label other than the three named ones goes to the name check.
        const FieldError error = field == QLatin1String("email")      ? FormValidators::email(value)
                                 : field == QLatin1String("newEmail") ? FormValidators::newAccountEmail(value)
                                 : field == QLatin1String("password") ? FormValidators::password(value)
                                                                      : FormValidators::name(value);
        QCOMPARE(error == FieldError::None, valid);
    }

    void interestsKeepTheOrderChosen()
    {
        RegisterScreenState form;
        // 16 interest keys in a fixed order, from food to events.
        QCOMPARE(form.interestKeys().size(), 16);
        QCOMPARE(form.interestKeys().first(), QStringLiteral("food"));
        QCOMPARE(form.interestKeys().last(), QStringLiteral("events"));
        form.toggleInterest(QStringLiteral("food"));
        form.toggleInterest(QStringLiteral("art"));
        // Toggling a selected key removes it, and selecting it again appends it at the end. The
        // list therefore follows the order of the last selections: art, then food.
        form.toggleInterest(QStringLiteral("food"));
        QVERIFY(!form.isSelected(QStringLiteral("food")));
        form.toggleInterest(QStringLiteral("food"));
        QCOMPARE(form.interests(), (QStringList{"art", "food"}));
        QVERIFY(form.isSelected(QStringLiteral("art")));
    }

    void errorsAppearOnSubmitAndFollowTheLanguage()
    {
        SettingsProvider settings;
        AuthProvider auth;
        LoginScreenState form;
        form.setAuth(&auth);
        form.setSettings(&settings);
        // The password field starts obscured.
        QVERIFY(form.obscure());
        form.setEmail(QStringLiteral("abc"));
        form.setPassword(QStringLiteral("12345"));
        // No error shows while typing; the checks run only on submit.
        QVERIFY(form.emailError().isEmpty());

        QSignalSpy failures(&form, &LoginScreenState::failed);
        CoreTest::await(form.submitAsync());
        // The default language is French. Invalid fields stop the submit before any request, so
        // failed is never emitted.
        QCOMPARE(form.emailError(), QStringLiteral("Entrez un email valide"));
        QCOMPARE(form.passwordError(), QStringLiteral("6 caractères minimum"));
        QCOMPARE(failures.count(), 0);
        QVERIFY(!auth.signedIn());

        // The messages already shown follow the new language without another submit.
        settings.setLanguage(QStringLiteral("en"));
        QCOMPARE(form.emailError(), QStringLiteral("Enter a valid email"));
        QCOMPARE(form.passwordError(), QStringLiteral("Minimum 6 characters"));
    }

    // After a failed submit, a field that becomes valid loses its message at once; one still invalid
    // keeps it until the next submit.
    void errorsClearOnceTheFieldIsValid()
    {
        SettingsProvider settings;
        AuthProvider auth;
        RegisterScreenState form;
        form.setAuth(&auth);
        form.setSettings(&settings);
        form.setName(QStringLiteral("A"));
        form.setEmail(QStringLiteral("amelie@exemple"));
        form.setPassword(QStringLiteral("123"));
        CoreTest::await(form.submitAsync());
        QCOMPARE(form.emailError(), QStringLiteral("Entrez un email valide"));
        QVERIFY(!form.nameError().isEmpty());
        QVERIFY(!form.passwordError().isEmpty());

        // Still invalid, so the message stays.
        form.setEmail(QStringLiteral("amelie@exemple."));
        QCOMPARE(form.emailError(), QStringLiteral("Entrez un email valide"));
        form.setEmail(QStringLiteral("amelie@exemple.cm"));
        QVERIFY(form.emailError().isEmpty());
        form.setEmail(QStringLiteral("amelie@exemple"));
        QVERIFY(form.emailError().isEmpty());   // shown again only by the next submit
        form.setName(QStringLiteral("Amélie"));
        QVERIFY(form.nameError().isEmpty());
        form.setPassword(QStringLiteral("12345"));
        // Still too short, so the password message stays.
        QCOMPARE(form.passwordError(), QStringLiteral("6 caractères minimum"));
        form.setPassword(QStringLiteral("123456"));
        QVERIFY(form.passwordError().isEmpty());
        // The invalid submit never started a request.
        QVERIFY(!auth.loading());
    }

    void loginFailureReportsTheMappedMessage()
    {
        SettingsProvider settings;
        AuthProvider auth;
        LoginScreenState form;
        form.setAuth(&auth);
        form.setSettings(&settings);
        // The leading spaces do not trip the e-mail check. No account exists for this address, so
        // the server refuses.
        form.setEmail(QStringLiteral("  ") + CoreTest::uniqueEmail("ghost"));
        form.setPassword(QStringLiteral("whatever"));
        QSignalSpy failures(&form, &LoginScreenState::failed);
        CoreTest::await(form.submitAsync());
        QVERIFY(form.emailError().isEmpty());
        QCOMPARE(failures.count(), 1);
        // The refusal arrives through failed as a French message, the default language, and not as
        // a field error.
        QCOMPARE(failures.first().first().toString(), QStringLiteral("Email ou mot de passe invalide"));
    }

    void registerWithoutInterestsSendsAnEmptyList()
    {
        SettingsProvider settings;
        AuthProvider auth;
        RegisterScreenState form;
        form.setAuth(&auth);
        form.setSettings(&settings);
        form.setName(QStringLiteral("  Ngo Bassa "));
        // The padding around the name and the trailing space on the e-mail are removed; the stored
        // full name has none.
        form.setEmail(CoreTest::uniqueEmail("ngo") + QStringLiteral(" "));
        form.setPassword(QStringLiteral("secret"));
        QSignalSpy successes(&form, &RegisterScreenState::succeeded);
        CoreTest::await(form.submitAsync());
        QCOMPARE(successes.count(), 1);
        QCOMPARE(auth.fullName(), QStringLiteral("Ngo Bassa"));
        // Registering with no chip chosen still leaves an empty list on the server.
        QCOMPARE(preferencesOnServer(), QStringList());
    }

    void registerSendsInterestsInTheOrderChosen()
    {
        SettingsProvider settings;
        AuthProvider auth;
        RegisterScreenState form;
        form.setAuth(&auth);
        form.setSettings(&settings);
        form.setName(QStringLiteral("Eto"));
        form.setEmail(CoreTest::uniqueEmail("eto"));
        form.setPassword(QStringLiteral("secret"));
        // food, art, food, food leaves both keys selected, art first.
        for (const char* key : {"food", "art", "food", "food"})
            form.toggleInterest(QString::fromLatin1(key));
        CoreTest::await(form.submitAsync());
        QVERIFY(auth.signedIn());
        QCOMPARE(preferencesOnServer(), (QStringList{"art", "food"}));
    }

    void registerFailureReportsTheMappedMessage()
    {
        SettingsProvider settings;
        settings.setLanguage(QStringLiteral("en"));
        AuthProvider first;
        const QString email = CoreTest::uniqueEmail("twice");
        // A separate provider registers the address first, so the form's attempt meets a
        // duplicate.
        QVERIFY(CoreTest::await(first.registerUser(QStringLiteral("Once"), email, QStringLiteral("secret"), {})));

        AuthProvider auth;
        RegisterScreenState form;
        form.setAuth(&auth);
        form.setSettings(&settings);
        form.setName(QStringLiteral("Twice"));
        form.setEmail(email);
        form.setPassword(QStringLiteral("secret"));
        QSignalSpy failures(&form, &RegisterScreenState::failed);
        QSignalSpy successes(&form, &RegisterScreenState::succeeded);
        CoreTest::await(form.submitAsync());
        QCOMPARE(successes.count(), 0);
        QCOMPARE(failures.count(), 1);
        // The language was set to English above, so the duplicate refusal is reported in English.
        QCOMPARE(failures.first().first().toString(), QStringLiteral("Email already registered"));
    }

    void invalidRegistrationSendsNothing()
    {
        AuthProvider auth;
        RegisterScreenState form;
        form.setAuth(&auth);
        form.setName(QStringLiteral(" A "));
        form.setEmail(QStringLiteral("a@b.cm"));
        form.setPassword(QStringLiteral("secret"));
        // Watching starts after setup, so only changes caused by the submit would be counted.
        PropertySignals changes(&auth);
        CoreTest::await(form.submitAsync());
        // " A " fails the name check, so no request is sent and loading never changes.
        QVERIFY(changes.names().isEmpty());
        QCOMPARE(form.nameError(), QStringLiteral("Entrez votre nom"));
        // Only failing fields get a message; the valid e-mail gets none.
        QVERIFY(form.emailError().isEmpty());
    }

    void onboardingFlag()
    {
        // Clears the stored flag, so the first check starts from "not seen".
        QSettings().remove(QStringLiteral("onboarding_seen_v1"));
        QVERIFY(!CoreTest::await(OnboardingScreenState::hasBeenSeen()));
        OnboardingScreenState onboarding;
        QCOMPARE(onboarding.pageCount(), 3);
        QCOMPARE(onboarding.slides().at(1).toMap().value(QStringLiteral("icon")).toString(), QStringLiteral("map"));
        QCOMPARE(onboarding.slides().at(0).toMap().value(QStringLiteral("title")).toString(), QStringLiteral("Découvrez Yaoundé"));
        // The page index is clamped to the last slide: 5 becomes 2 of 0 to 2.
        onboarding.setPage(5);
        QCOMPARE(onboarding.page(), 2);
        QSignalSpy finished(&onboarding, &OnboardingScreenState::finished);
        CoreTest::await(onboarding.finishAsync());
        QCOMPARE(finished.count(), 1);
        // finishAsync stores the flag, so hasBeenSeen now reads true.
        QVERIFY(CoreTest::await(OnboardingScreenState::hasBeenSeen()));
    }
};

QTEST_GUILESS_MAIN(TestAuthForms)
#include "tst_auth_forms.moc"
