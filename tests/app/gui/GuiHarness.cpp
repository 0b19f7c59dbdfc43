/*
 * Drives the app's QML window for tests and prepares what the app finds at start. Static helpers
 * run before a launch: they set the backend address in an environment variable, register accounts
 * over HTTP, store a session token, and reset or set stored preferences. open builds a fresh
 * QQmlApplicationEngine on Main.qml and keeps its first root object as the window. The lookup and
 * input methods then work on that window's visible item tree, and give null, -1 or false while
 * there is no window. Input helpers wait for page transitions and motion to end and scroll the
 * target into view before sending QTest mouse and key events, and the waits poll with
 * QTest::qWaitFor, which keeps the event loop running.
 */
#include "GuiHarness.h"

#include "TestServer.h"
#include "core/AppIdentity.h"
#include "core/AppTheme.h"
#include "root/KolaviaApp.h"
#include "providers/SessionRecord.h"
#include "core/TokenStore.h"
#include "providers/AuthProvider.h"
#include "providers/SettingsProvider.h"
#include "widgets/Map3DScene.h"

#include <QCoroTask>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJSEngine>
#include <QJSValue>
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

// Counts this item and every visible descendant with this name. A hidden item hides its whole
// subtree. Nested matches under visible parents all count, unlike findVisible, which stops at the
// first match.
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

// Where an item stands and how it shows: unchanged over a few frames means it has come to rest.
struct Placement
{
    QRectF box;
    qreal opacity = 1;

    bool operator==(const Placement&) const = default;
};

// Gives the item's rectangle in scene coordinates and its effective opacity, which is the product
// of its own opacity and every ancestor's. An item at 0.5 under a parent at 0.4 shows at 0.2, so a
// parent that is fading counts as a change.
Placement placementOf(QQuickItem* item)
{
    qreal opacity = 1;
    for (QQuickItem* node = item; node; node = node->parentItem())
        opacity *= node->opacity();
    return {item->mapRectToScene(QRectF(0, 0, item->width(), item->height())), opacity};
}

// Finds the nearest ancestor that is a Flickable. The search starts at the parent, so an item that
// is itself a Flickable is not returned for itself. Gives null for a null item or when no ancestor
// is a Flickable.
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
    // The variable is set only once the server is up, so a failed start leaves any earlier value
    // as it was.
    if (!server.start())
        return false;
    qputenv("KOLAVIA_API_URL", server.baseUrl().toUtf8());
    return true;
}

std::optional<QString> GuiHarness::registerAccount(const QString& baseUrl, const QString& name,
                                                   const QString& email, const QString& password)
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(baseUrl + QStringLiteral("/register")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const QJsonObject body{{QStringLiteral("full_name"), name},
                           {QStringLiteral("email"), email},
                           {QStringLiteral("password"), password},
                           {QStringLiteral("preferences"), QJsonArray()}};
    QNetworkReply* reply = network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    // Waits synchronously in a nested event loop. The 15 s single-shot timer also ends the loop;
    // the reply is then unfinished and no token is returned.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    loop.exec();
    std::optional<QString> token;
    // A token counts only when the body is a JSON object whose access_token is a non-empty string.
    // An HTTP error, a time-out or any other body gives nullopt.
    if (reply->isFinished() && reply->error() == QNetworkReply::NoError) {
        const QJsonValue value = QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("access_token"));
        if (value.isString() && !value.toString().isEmpty())
            token = value.toString();
    }
    reply->deleteLater();
    return token;
}

bool GuiHarness::storeSession(const QString& token)
{
    configureApplicationIdentity();
    try {
        // QCoro::waitFor blocks until the coroutine ends while running an event loop. A
        // TokenStore::Failure thrown by the write becomes false.
        QCoro::waitFor(TokenStore::write(token));
        return true;
    } catch (const TokenStore::Failure&) {
        return false;
    }
}

void GuiHarness::resetDevice()
{
    configureApplicationIdentity();
    // Clears every key of the default settings store and flushes it to storage, so the next launch
    // starts with no preferences. The token fallback file and the session record are removed too.
    QSettings settings;
    settings.clear();
    settings.sync();
    QFile::remove(TokenStore::fallbackFilePath());
    SessionRecord::remove();
}

void GuiHarness::setPreference(const QString& key, const QVariant& value)
{
    QSettings settings;
    // sync writes the value to permanent storage at once, so it is there for whatever reads
    // settings next.
    settings.setValue(key, value);
    settings.sync();
}

QVariant GuiHarness::preference(const QString& key)
{
    QSettings settings;
    // sync first reloads any settings changed meanwhile by other QSettings objects, so the value
    // read is the latest stored one.
    settings.sync();
    return settings.value(key);
}

void GuiHarness::launch(QSize size)
{
    open(size);
}

void GuiHarness::launchWithoutWaiting(QSize size)
{
    open(size, false);
}

void GuiHarness::launchAtOwnSize()
{
    // nullopt skips the resize, so the window keeps whatever size Main.qml gives it.
    open(std::nullopt);
}

qint64 GuiHarness::msSinceFirstFrame() const
{
    // The stamp and QDeadlineTimer::current() are both milliseconds of the monotonic clock; for
    // example, a stamp of 1000 read at 1250 gives 250. The value -1 means no frame has been
    // swapped since the last open.
    const qint64 drawnAt = m_firstFrameAt.load();
    return drawnAt < 0 ? -1 : QDeadlineTimer::current().deadline() - drawnAt;
}

void GuiHarness::open(std::optional<QSize> size, bool waitUntilActive)
{
    // Closing first keeps at most one engine and one window alive, so every launch gets a fresh
    // engine with its own singletons.
    close();
    AppTheme::installFonts();
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Kolavia/qml/Main.qml")));
    const auto roots = m_engine->rootObjects();
    // A failed load leaves no root object, or a root that is not a window. m_window then stays
    // null, and the helpers that check it do nothing.
    m_window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
    if (!m_window)
        return;
    // Heard on the render thread itself, so the time is the frame's, not that of a later event loop
    // pass; the connection ends with the window, which stops its render thread first.
    m_firstFrameAt = -1;
    QObject::connect(m_window, &QQuickWindow::frameSwapped, m_window, [this] {
        qint64 unset = -1;
        // The compare-exchange from -1 keeps only the first swap's time; later frames find the
        // value already set and leave it.
        m_firstFrameAt.compare_exchange_strong(unset, QDeadlineTimer::current().deadline());
    }, Qt::DirectConnection);
    // The window is resized before it is shown, and only when a size was given.
    if (size)
        resize(*size);
    m_window->show();
    m_window->requestActivate();
    // The wait uses QTest's default time-out, and a failure only warns; launchWithoutWaiting skips
    // the wait entirely.
    if (waitUntilActive && !QTest::qWaitForWindowActive(m_window))
        qWarning("window not active");
}

void GuiHarness::close()
{
    if (m_window)
        m_window->close();
    m_window = nullptr;
    // The window pointer is cleared before the engine that owns the QML objects is destroyed, so
    // it never outlives them.
    m_engine.reset();
    // Let deferred deletes of the old engine's objects run before the next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void GuiHarness::resize(QSize size)
{
    if (!m_window)
        return;
    m_window->resize(size);
    // Polls for up to 5 s because a window manager may apply the size later or not at all; a
    // mismatch only warns.
    if (!QTest::qWaitFor([&] { return m_window->size() == size; }, 5000))
        qWarning("window not resized");
}

KolaviaApp* GuiHarness::app() const
{
    // Looks up the App singleton registered as Kolavia 1.0 in the current engine. Gives null
    // before a launch and after close.
    return m_engine ? m_engine->singletonInstance<KolaviaApp*>(qmlTypeId("Kolavia", 1, 0, "App")) : nullptr;
}

AuthProvider* GuiHarness::auth() const
{
    return app() ? app()->auth() : nullptr;
}

SettingsProvider* GuiHarness::settings() const
{
    return app() ? app()->settings() : nullptr;
}

QObject* GuiHarness::theme() const
{
    return m_engine ? m_engine->singletonInstance<QObject*>(qmlTypeId("Kolavia", 1, 0, "AppTheme")) : nullptr;
}

QQuickItem* GuiHarness::findVisible(QQuickItem* root, const QString& objectName)
{
    // Searches depth-first, each parent before its children in childItems order. A hidden item
    // ends the search in its subtree, so an item is found only when it and every ancestor are
    // visible.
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
    // Searches under the window's content item, or under within when given; gives null when no
    // window is open.
    return findVisible(within ? within : m_window->contentItem(), objectName);
}

QString GuiHarness::textOf(const QString& objectName) const
{
    QQuickItem* item = find(objectName);
    // Reads the property named text. An item without that property gives an invalid QVariant,
    // which converts to an empty string.
    return item ? item->property("text").toString() : QString();
}

namespace {

// Gathers the non-empty text values in the same order findVisible visits items, with every '&'
// removed; for example, "&Save" becomes "Save".
void collectVisibleTexts(QQuickItem* item, QStringList& texts)
{
    if (!item || !item->isVisible())
        return;
    const QString text = item->property("text").toString();
    if (!text.isEmpty())
        texts.append(QString(text).remove(QLatin1Char('&')));
    const auto children = item->childItems();
    for (QQuickItem* child : children)
        collectVisibleTexts(child, texts);
}

}   // namespace

QStringList GuiHarness::visibleTexts(QQuickItem* within) const
{
    QStringList texts;
    if (m_window)
        collectVisibleTexts(within ? within : m_window->contentItem(), texts);
    return texts;
}

int GuiHarness::countVisible(const QString& objectName) const
{
    // The :: reaches the namespace-scope helper above; the result is 0 when no window is open.
    return m_window ? ::countVisible(m_window->contentItem(), objectName) : 0;
}

QQuickItem* GuiHarness::waitFor(const QString& objectName, int timeoutMs) const
{
    QQuickItem* item = nullptr;
    // The predicate stores each lookup in item, so the item returned is the one found on the poll
    // that succeeded.
    return QTest::qWaitFor([&] { return (item = find(objectName)) != nullptr; }, timeoutMs) ? item : nullptr;
}

bool GuiHarness::waitUntilGone(const QString& objectName, int timeoutMs) const
{
    // True once no visible item has this name, so an item that is only hidden counts as gone.
    return QTest::qWaitFor([&] { return find(objectName) == nullptr; }, timeoutMs);
}

int GuiHarness::stackDepth() const
{
    QQuickItem* stack = find(QStringLiteral("stack"));
    // Reads the depth of the StackView named stack. The -1 for no visible stack tells a missing
    // stack apart from an empty one of depth 0.
    return stack ? stack->property("depth").toInt() : -1;
}

void GuiHarness::waitForPagesToSettle() const
{
    QQuickItem* stack = find(QStringLiteral("stack"));
    // Waits up to 5 s while the stack's busy property is true; without a visible stack it returns
    // at once.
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
    // Asked again while waiting: a request made before the window is exposed draws nothing, and a loaded
    // machine (software rendering under the sanitizers) may take seconds for one large frame.
    if (!QTest::qWaitFor([&drawn, this] {
            // A new frame is requested on each poll only until one has been seen. A frame swapped
            // before the connection was made does not count.
            if (!drawn)
                m_window->update();
            return drawn;
        }, 15000))
        qWarning("no frame was drawn");
}

bool GuiHarness::waitForMapsDrawn(int timeoutMs) const
{
    if (!m_window)
        return false;
    const auto allDrawn = [this] {
        const auto scenes = m_window->findChildren<Map3DScene*>();
        return std::all_of(scenes.begin(), scenes.end(), [](const Map3DScene* scene) {
            const auto* view = qobject_cast<const QQuickItem*>(scene->parent());
            // A scene counts as done when it has no QQuickItem parent, when that view is hidden,
            // or when drawingShown reports its drawing. With no scenes at all, all_of is true at
            // once.
            return !view || !view->isVisible() || scene->drawingShown();
        });
    };
    if (!QTest::qWaitFor(allDrawn, timeoutMs))
        return false;
    // The camera fits the drawing with MapLibre's default ease, half a second of wall time.
    QTest::qWait(600);
    waitForFrame();
    return true;
}

bool GuiHarness::waitForRest(QQuickItem* item) const
{
    if (!item || !m_window)
        return false;
    // Unchanged over two frames: an animation moves its item at every frame it draws.
    constexpr int stillFrames = 2;
    // Each pass waits one frame and compares placements, and any change resets the count.
    // Placements A, B, B, B give counts 0, 1, 2 and end with true; an item still moving after 10 s
    // gives false.
    Placement last = placementOf(item);
    int still = 0;
    const QDeadlineTimer deadline(10000);
    while (still < stillFrames && !deadline.hasExpired()) {
        waitForFrame();
        const Placement now = placementOf(item);
        still = now == last ? still + 1 : 0;
        last = now;
    }
    return still == stillFrames;
}

bool GuiHarness::click(QQuickItem* item)
{
    if (!item || !m_window)
        return false;
    // The order matters: the page settles, the item stops, it is scrolled into view, and only then
    // is its centre read, because each earlier step can move it. A true result means the click was
    // sent, not that it reached the item.
    waitForPagesToSettle();
    // Something that keeps moving still takes the tap, as it would from a person.
    waitForRest(item);
    scrollIntoView(item);
    // The centre is in scene coordinates; toPoint rounds it to whole pixels for QTest.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2.0, item->height() / 2.0));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
}

bool GuiHarness::click(const QString& objectName, QQuickItem* within)
{
    return click(find(objectName, within));
}

bool GuiHarness::chooseFile(QObject* dialog, const QString& path)
{
    // The path is resolved to an absolute one before the dialog is touched, because url is
    // compared with the dialog's selectedFile.
    const QFileInfo file(path);
    const QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
    // Visibility is polled with QTest's default time-out; a null dialog gives false at once.
    if (!dialog || !QTest::qWaitFor([dialog] { return dialog->property("visible").toBool(); }))
        return false;
    // Points the dialog at the file's folder; the row search below polls until that folder's rows
    // exist.
    dialog->setProperty("currentFolder", QUrl::fromLocalFile(file.absolutePath()));
    QQuickItem* row = nullptr;
    const auto rowShown = [&] {
        QQuickItem* list = find(QStringLiteral("fileDialogListView"));
        // Rows are the children of the list's contentItem. Each delegate's fileName is matched
        // against the file's name alone, without its folder.
        auto* rows = list ? list->property("contentItem").value<QQuickItem*>() : nullptr;
        const auto children = rows ? rows->childItems() : QList<QQuickItem*>();
        const auto named = std::find_if(children.begin(), children.end(), [&](QQuickItem* child) {
            return child->property("fileName").toString() == file.fileName();
        });
        row = named == children.end() ? nullptr : *named;
        return row != nullptr;
    };
    // Each step needs the one before it: no row, a failed click, or a selection that never matches
    // url stops before accept is invoked.
    if (!QTest::qWaitFor(rowShown) || !click(row)
        || !QTest::qWaitFor([&] { return dialog->property("selectedFile").toUrl() == url; }))
        return false;
    // True when the dialog has an invokable accept method and the call was made.
    return QMetaObject::invokeMethod(dialog, "accept");
}

void GuiHarness::press(QPointF scenePos)
{
    // Positions are the window's scene coordinates, rounded to whole pixels. Press and release use
    // the left button with no modifier.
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
    // Moves land at from + (to − from)·i/steps for i = 1..steps, so the last one is exactly at to.
    // From (0, 0) to (120, 0) in 12 steps moves 10 px per step, 16 ms apart. With steps at 0 the
    // loop is skipped and only the press happens.
    for (int i = 1; i <= steps; ++i) {
        QTest::qWait(16);
        moveTo(from + (to - from) * i / steps);
    }
}

void GuiHarness::drag(QPointF from, QPointF to)
{
    pressAndMove(from, to);
    // Gives the app time to handle the last move before the release, and the release before the
    // test goes on.
    QTest::qWait(16);
    release(to);
    QTest::qWait(50);
}

bool GuiHarness::type(QQuickItem* field, const QString& text)
{
    if (!field)
        return false;
    // A field that exposes an item through an input property has that inner item clicked and
    // focused instead of itself.
    auto* input = field->property("input").value<QQuickItem*>();
    QQuickItem* target = input ? input : field;
    // Keys go to the window and reach whatever has focus, so typing starts only once the target
    // has active focus, which is waited for up to 5 s.
    if (!click(target) || !QTest::qWaitFor([&] { return target->hasActiveFocus(); }, 5000))
        return false;
    // Each character is sent as its Latin-1 value through keyClick.
    for (const QChar character : text)
        QTest::keyClick(m_window, character.toLatin1());
    return true;
}

bool GuiHarness::type(const QString& objectName, const QString& text, QQuickItem* within)
{
    return type(find(objectName, within), text);
}

void GuiHarness::scrollIntoView(QQuickItem* item)
{
    QQuickItem* flickable = enclosingFlickable(item);
    if (!flickable)
        return;
    auto* content = flickable->property("contentItem").value<QQuickItem*>();
    // Gives the item's box in content coordinates, the same frame as contentX and contentY.
    const QRectF box = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
    // Along one axis: the least move that shows the item with a 16 px margin, kept within the content
    // and its margins (a list's header lies before its first row, at a negative origin).
    const auto scrollAxis = [&](bool vertical, double start, double end, double viewSize) {
        const auto read = [&](const char* name) { return flickable->property(name).toDouble(); };
        const char* position = vertical ? "contentY" : "contentX";
        const double current = read(position);
        double target = current;
        // For an item from 500 to 560 with contentY at 0 and a 400 px view, the item lies below,
        // so target = 560 − 400 + 16 = 176. With origin 0, a content height of 1000 and no
        // margins, last is 600 and 176 stands. When the content is shorter than the view, last
        // falls below first and max picks first.
        if (start < current)
            target = start - 16;
        else if (end > current + viewSize)
            target = end - viewSize + 16;
        else
            return false;
        const double first = read(vertical ? "originY" : "originX") - read(vertical ? "topMargin" : "leftMargin");
        const double last = read(vertical ? "originY" : "originX") + read(vertical ? "contentHeight" : "contentWidth")
                            + read(vertical ? "bottomMargin" : "rightMargin") - viewSize;
        target = std::max(first, std::min(target, last));
        if (target != current)
            flickable->setProperty(position, target);
        return target != current;
    };
    const bool movedDown = scrollAxis(true, box.top(), box.bottom(), flickable->height());
    // The vertical axis is always checked; the horizontal one only when the content is wider than
    // the flickable.
    const bool movedAside = flickable->property("contentWidth").toDouble() > flickable->width()
                            && scrollAxis(false, box.left(), box.right(), flickable->width());
    // Processing events after a move lets the new position reach the items before the caller maps
    // the item to the scene.
    if (movedDown || movedAside)
        QCoreApplication::processEvents();
}

bool GuiHarness::launchOnLogin(QSize size)
{
    setPreference(QStringLiteral("onboarding_seen_v1"), true);
    // If the card never shows, waitFor gives null after 10 s and waitForRest then returns false.
    launch(size);
    // The sign-in card is the last to end its entrance.
    return waitForRest(waitFor(QStringLiteral("glassCard")));
}

bool GuiHarness::signIn(const QString& email, const QString& password)
{
    // Short-circuits in order, so a field that cannot be typed into stops before the button is
    // pressed. Success needs homeScreen to appear within 10 s.
    return type(QStringLiteral("emailField"), email) && type(QStringLiteral("passwordField"), password)
           && click(QStringLiteral("loginButton")) && waitFor(QStringLiteral("homeScreen"));
}

bool GuiHarness::openHome(QSize size, bool frenchLight)
{
    // Both preferences are stored before the launch; with frenchLight false, the stored
    // preferences are left as they are.
    if (frenchLight) {
        setPreference(QStringLiteral("theme_mode"), QStringLiteral("light"));
        setPreference(QStringLiteral("language_code"), QStringLiteral("fr"));
    }
    launch(size);
    if (!waitFor(QStringLiteral("homeScreen")))
        return false;
    // Either card name counts, whichever of the two layouts shows. The result is kept, but the
    // settling steps below run even after a time-out.
    const bool placesShown = QTest::qWaitFor([this] {
        return find(QStringLiteral("destinationCard")) || find(QStringLiteral("desktopDestCard"));
    }, 15000);
    waitForPagesToSettle();
    // Places from the cache can show before the first frame, and views fill themselves only then
    // (the category chips, the rest of the list).
    waitForFrame();
    return placesShown;
}

bool GuiHarness::openTab(const QString& key)
{
    // The nav_ entry is tried first, then sidebar_; when neither is visible, click gets null and
    // returns false.
    QQuickItem* entry = find(QStringLiteral("nav_") + key);
    return click(entry ? entry : find(QStringLiteral("sidebar_") + key));
}

QJsonValue GuiHarness::askPage(QQuickItem* page, const QString& script, int timeoutMs)
{
    QJSEngine* engine = page ? qjsEngine(page) : nullptr;
    if (!engine)
        return {};
    // The page answers through a callback of the view's engine, which writes the answer into the name of
    // an object of ours (behind "=", so that an empty answer counts). The object lives with the page,
    // so an answer that comes after the time-out still has somewhere to go.
    auto* box = new QObject(page);
    // CppOwnership keeps the JavaScript garbage collector from deleting box when the wrapper made
    // by newQObject is dropped; the page, as its parent, owns it.
    QJSEngine::setObjectOwnership(box, QJSEngine::CppOwnership);
    // Evaluates a function that closes over the wrapped box and returns the callback, so the
    // callback needs no global name.
    const QJSValue callback = engine->evaluate(QStringLiteral(
        "(function (box) { return function (result) { box.objectName = '=' + String(result); }; })"))
                                  .call({engine->newQObject(box)});
    // runJavaScript is invoked by name; a page without it, or with other argument types, gives an
    // undefined value at once.
    if (!QMetaObject::invokeMethod(page, "runJavaScript", Q_ARG(QString, script), Q_ARG(QJSValue, callback)))
        return {};
    if (!QTest::qWaitFor([box] { return box->objectName().startsWith(QLatin1Char('=')); }, timeoutMs))
        return {};
    const QByteArray json = box->objectName().mid(1).toUtf8();
    box->deleteLater();
    // The answer is wrapped in brackets so that any JSON value parses, scalars included: an answer
    // of 42 gives "=42", then "[42]", then 42. An empty answer gives "[]", whose element 0 is
    // undefined, as is any text that is not JSON.
    return QJsonDocument::fromJson("[" + json + "]").array().at(0);
}

QColor GuiHarness::pixelAt(QQuickItem* item, QPointF pos) const
{
    if (!item || !m_window)
        return {};
    // A frame is drawn first so the grab shows the latest changes. The position is mapped from the
    // item's coordinates to the scene's.
    waitForFrame();
    return m_window->grabWindow().pixelColor(item->mapToScene(pos).toPoint());
}

void GuiHarness::screenshot(const QString& name) const
{
    const QString dir = qEnvironmentVariable("KOLAVIA_SCREENSHOT_DIR");
    // Does nothing unless KOLAVIA_SCREENSHOT_DIR is set, so runs without it write no files.
    if (!m_window || dir.isEmpty())
        return;
    QDir().mkpath(dir);
    waitForPagesToSettle();
    // After the pages settle, a further 250 ms passes before the grab.
    QTest::qWait(250);
    m_window->grabWindow().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}
