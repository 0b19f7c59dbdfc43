#include "GuiHarness.h"

#include "TestServer.h"
#include "core/AppIdentity.h"
#include "core/AppTheme.h"
#include "core/KolaviaApp.h"
#include "core/TokenStore.h"
#include "providers/AuthProvider.h"
#include "providers/SettingsProvider.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

int countVisible(QQuickItem* root, const QString& objectName)
{
    if (!root || !root->isVisible())
        return 0;
    int count = root->objectName() == objectName ? 1 : 0;
    const auto children = root->childItems();
    for (QQuickItem* child : children)
        count += countVisible(child, objectName);
    return count;
}

QQuickItem* enclosingFlickable(QQuickItem* item)
{
    for (QQuickItem* node = item ? item->parentItem() : nullptr; node; node = node->parentItem()) {
        if (node->inherits("QQuickFlickable"))
            return node;
    }
    return nullptr;
}

}   // namespace

GuiHarness::GuiHarness() = default;

GuiHarness::~GuiHarness()
{
    close();
}

bool GuiHarness::startBackend(TestServer& server)
{
    if (!server.start())
        return false;
    qputenv("KOLAVIA_API_URL", server.baseUrl().toUtf8());
    return true;
}

bool GuiHarness::createAccount(const QString& baseUrl, const QString& name, const QString& email,
                               const QString& password)
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(baseUrl + QStringLiteral("/register")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const QJsonObject body{{QStringLiteral("full_name"), name},
                           {QStringLiteral("email"), email},
                           {QStringLiteral("password"), password},
                           {QStringLiteral("preferences"), QJsonArray()}};
    QNetworkReply* reply = network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    loop.exec();
    const bool created = reply->isFinished() && reply->error() == QNetworkReply::NoError;
    reply->deleteLater();
    return created;
}

void GuiHarness::resetDevice()
{
    configureApplicationIdentity();
    QSettings settings;
    settings.clear();
    settings.sync();
    QFile::remove(TokenStore::fallbackFilePath());
}

void GuiHarness::setPreference(const QString& key, const QVariant& value)
{
    QSettings settings;
    settings.setValue(key, value);
    settings.sync();
}

QVariant GuiHarness::preference(const QString& key)
{
    QSettings settings;
    settings.sync();
    return settings.value(key);
}

void GuiHarness::launch(QSize size)
{
    open(size);
}

void GuiHarness::launchAtOwnSize()
{
    open(std::nullopt);
}

void GuiHarness::open(std::optional<QSize> size)
{
    close();
    AppTheme::installFonts();
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Kolavia/qml/Main.qml")));
    const auto roots = m_engine->rootObjects();
    m_window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
    if (!m_window)
        return;
    if (size)
        resize(*size);
    m_window->show();
    m_window->requestActivate();
    if (!QTest::qWaitForWindowActive(m_window))
        qWarning("window not active");
}

void GuiHarness::close()
{
    if (m_window)
        m_window->close();
    m_window = nullptr;
    m_engine.reset();
    // Let deferred deletes of the old engine's objects run before the next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void GuiHarness::resize(QSize size)
{
    if (!m_window)
        return;
    m_window->resize(size);
    if (!QTest::qWaitFor([&] { return m_window->size() == size; }, 5000))
        qWarning("window not resized");
}

AuthProvider* GuiHarness::auth() const
{
    auto* app = m_engine ? m_engine->singletonInstance<KolaviaApp*>(qmlTypeId("Kolavia", 1, 0, "App")) : nullptr;
    return app ? app->auth() : nullptr;
}

SettingsProvider* GuiHarness::settings() const
{
    auto* app = m_engine ? m_engine->singletonInstance<KolaviaApp*>(qmlTypeId("Kolavia", 1, 0, "App")) : nullptr;
    return app ? app->settings() : nullptr;
}

QObject* GuiHarness::theme() const
{
    return m_engine ? m_engine->singletonInstance<QObject*>(qmlTypeId("Kolavia", 1, 0, "AppTheme")) : nullptr;
}

QQuickItem* GuiHarness::findVisible(QQuickItem* root, const QString& objectName)
{
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == objectName)
        return root;
    const auto children = root->childItems();
    for (QQuickItem* child : children) {
        if (QQuickItem* found = findVisible(child, objectName))
            return found;
    }
    return nullptr;
}

QQuickItem* GuiHarness::find(const QString& objectName, QQuickItem* within) const
{
    if (!m_window)
        return nullptr;
    return findVisible(within ? within : m_window->contentItem(), objectName);
}

QString GuiHarness::textOf(const QString& objectName) const
{
    QQuickItem* item = find(objectName);
    return item ? item->property("text").toString() : QString();
}

int GuiHarness::countVisible(const QString& objectName) const
{
    return m_window ? ::countVisible(m_window->contentItem(), objectName) : 0;
}

QQuickItem* GuiHarness::waitFor(const QString& objectName, int timeoutMs) const
{
    QQuickItem* item = nullptr;
    return QTest::qWaitFor([&] { return (item = find(objectName)) != nullptr; }, timeoutMs) ? item : nullptr;
}

bool GuiHarness::waitUntilGone(const QString& objectName, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return find(objectName) == nullptr; }, timeoutMs);
}

int GuiHarness::stackDepth() const
{
    QQuickItem* stack = find(QStringLiteral("stack"));
    return stack ? stack->property("depth").toInt() : -1;
}

void GuiHarness::waitForPagesToSettle() const
{
    QQuickItem* stack = find(QStringLiteral("stack"));
    if (stack && !QTest::qWaitFor([stack] { return !stack->property("busy").toBool(); }, 5000))
        qWarning("page transition did not end");
}

void GuiHarness::waitForFrame() const
{
    // Layouts are brought up to date just before a frame is drawn; positions read before may be stale.
    // frameSwapped comes from the render thread: heard through a queued connection to an object of this
    // thread, so no later frame can call into a listener that is already gone (a QSignalSpy listens
    // directly, on the render thread, and crashed here once it was destroyed).
    bool drawn = false;
    const QObject listener;
    QObject::connect(m_window, &QQuickWindow::frameSwapped, &listener, [&drawn] { drawn = true; },
                     Qt::QueuedConnection);
    m_window->update();
    if (!QTest::qWaitFor([&drawn] { return drawn; }, 2000))
        qWarning("no frame was drawn");
}

void GuiHarness::click(QQuickItem* item)
{
    if (!item)
        return;
    waitForPagesToSettle();
    waitForFrame();
    scrollIntoView(item);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2.0, item->height() / 2.0));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

void GuiHarness::press(QPointF scenePos)
{
    QTest::mousePress(m_window, Qt::LeftButton, Qt::NoModifier, scenePos.toPoint());
}

void GuiHarness::moveTo(QPointF scenePos)
{
    QTest::mouseMove(m_window, scenePos.toPoint());
}

void GuiHarness::release(QPointF scenePos)
{
    QTest::mouseRelease(m_window, Qt::LeftButton, Qt::NoModifier, scenePos.toPoint());
}

void GuiHarness::pressAndMove(QPointF from, QPointF to, int steps)
{
    press(from);
    for (int i = 1; i <= steps; ++i) {
        QTest::qWait(16);
        moveTo(from + (to - from) * i / steps);
    }
}

void GuiHarness::drag(QPointF from, QPointF to)
{
    pressAndMove(from, to);
    QTest::qWait(16);
    release(to);
    QTest::qWait(50);
}

void GuiHarness::type(QQuickItem* field, const QString& text)
{
    if (!field)
        return;
    auto* input = field->property("input").value<QQuickItem*>();
    QQuickItem* target = input ? input : field;
    click(target);
    if (!QTest::qWaitFor([&] { return target->hasActiveFocus(); }, 5000))
        qWarning("text field did not take the focus");
    for (const QChar character : text)
        QTest::keyClick(m_window, character.toLatin1());
}

void GuiHarness::scrollIntoView(QQuickItem* item)
{
    QQuickItem* flickable = enclosingFlickable(item);
    if (!flickable)
        return;
    auto* content = flickable->property("contentItem").value<QQuickItem*>();
    const QRectF box = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
    const double top = flickable->property("contentY").toDouble();
    const double viewHeight = flickable->height();
    double target = top;
    if (box.top() < top)
        target = box.top() - 16;
    else if (box.bottom() > top + viewHeight)
        target = box.bottom() - viewHeight + 16;
    const double maxY = flickable->property("contentHeight").toDouble() - viewHeight;
    target = std::max(0.0, std::min(target, maxY));
    if (target != top) {
        flickable->setProperty("contentY", target);
        QCoreApplication::processEvents();
    }
}

bool GuiHarness::launchOnLogin(QSize size)
{
    setPreference(QStringLiteral("onboarding_seen_v1"), true);
    launch(size);
    if (!waitFor(QStringLiteral("loginScreen")))
        return false;
    QTest::qWait(900);
    return true;
}

bool GuiHarness::signIn(const QString& email, const QString& password)
{
    type(find(QStringLiteral("emailField")), email);
    type(find(QStringLiteral("passwordField")), password);
    click(find(QStringLiteral("loginButton")));
    return waitFor(QStringLiteral("homeScreen")) != nullptr;
}

bool GuiHarness::openHome(QSize size, bool frenchLight)
{
    if (frenchLight) {
        setPreference(QStringLiteral("theme_mode"), QStringLiteral("light"));
        setPreference(QStringLiteral("language_code"), QStringLiteral("fr"));
    }
    launch(size);
    if (!waitFor(QStringLiteral("homeScreen")))
        return false;
    const bool placesShown = QTest::qWaitFor([this] {
        return find(QStringLiteral("destinationCard")) || find(QStringLiteral("desktopDestCard"));
    }, 15000);
    waitForPagesToSettle();
    // Places from the cache can show before the first frame, and views fill themselves only then
    // (the category chips, the rest of the list).
    waitForFrame();
    return placesShown;
}

void GuiHarness::openTab(const QString& key)
{
    QQuickItem* entry = find(QStringLiteral("nav_") + key);
    click(entry ? entry : find(QStringLiteral("sidebar_") + key));
}

bool GuiHarness::screenshot(const QString& name) const
{
    if (!m_window)
        return false;
    const QString dir = qEnvironmentVariable("KOLAVIA_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return true;
    QDir().mkpath(dir);
    waitForPagesToSettle();
    QTest::qWait(250);
    const QImage image = m_window->grabWindow();
    return !image.isNull() && image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}
