#pragma once

#include <QColor>
#include <QJsonValue>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <memory>
#include <optional>

class AuthProvider;
class KolaviaApp;
class QQmlApplicationEngine;
class QQuickItem;
class QQuickWindow;
class SettingsProvider;
class TestServer;

// Drives the real app window under a display: a fresh QML engine per launch (so the stores start
// clean), lookups by objectName among the visible items, mouse and keyboard input as a person gives
// it, and PNGs of what is on screen. Input aimed at an item that is not there returns false at once
// (wrap it in QVERIFY, which then names the item), instead of letting a later wait run out.
class GuiHarness
{
public:
    GuiHarness();
    ~GuiHarness();

    // Starts the backend and points the app at it; call once, before any engine exists.
    static bool startBackend(TestServer& server);
    // Creates an account on the backend directly, as another device would; its session token, or
    // nothing when the backend refused.
    static std::optional<QString> registerAccount(const QString& baseUrl, const QString& name,
                                                  const QString& email, const QString& password);
    // Stores a session token where the app looks for it at start, as a sign-in would.
    static bool storeSession(const QString& token);

    // Forgets everything the app stored on this device: preferences, the session token and its record.
    static void resetDevice();
    static void setPreference(const QString& key, const QVariant& value);
    static QVariant preference(const QString& key);

    void launch(QSize size = {400, 800});
    // Shows the window without waiting for the window manager to activate it, for tests that read
    // what the first frames show: on a loaded machine activation can take longer than those frames last.
    void launchWithoutWaiting(QSize size);
    // Milliseconds since the current window drew its first frame; -1 before that.
    qint64 msSinceFirstFrame() const;
    // Opens the window as it opens for a person: at its first or its remembered size.
    void launchAtOwnSize();
    void close();
    void resize(QSize size);

    QQuickWindow* window() const { return m_window; }
    // The engine's App singleton.
    KolaviaApp* app() const;
    AuthProvider* auth() const;
    SettingsProvider* settings() const;
    QObject* theme() const;

    // The first visible item with this objectName in `root`'s visible tree, or null.
    static QQuickItem* findVisible(QQuickItem* root, const QString& objectName);
    // The first visible item with this objectName (inside `within` when given), or null.
    QQuickItem* find(const QString& objectName, QQuickItem* within = nullptr) const;
    // The `text` of the first visible item with this objectName; empty when there is none.
    QString textOf(const QString& objectName) const;
    int countVisible(const QString& objectName) const;
    // The `text` of every visible item (inside `within` when given, popups included), without mnemonic
    // marks, in tree order.
    QStringList visibleTexts(QQuickItem* within = nullptr) const;
    // Waits until `find` succeeds; null after the time-out.
    QQuickItem* waitFor(const QString& objectName, int timeoutMs = 10000) const;
    bool waitUntilGone(const QString& objectName, int timeoutMs = 10000) const;
    int stackDepth() const;

    // Pages slide in and out; a person taps once they have come to rest.
    void waitForPagesToSettle() const;
    void waitForFrame() const;
    // Waits until every map on screen has drawn what it was last given and its camera has eased into
    // place, so a screenshot shows the drawing; false when one has not drawn in time.
    bool waitForMapsDrawn(int timeoutMs = 60000) const;
    // Runs `script`, whose value is a JSON text, in a browser page (a WebEngineView, such as the map's
    // "mapPage") and gives back the parsed value; undefined when the page did not answer in time.
    static QJsonValue askPage(QQuickItem* page, const QString& script, int timeoutMs = 10000);
    // Waits until `item` stands still on screen (a sheet, drawer or menu done sliding in); false when
    // there is no such item or it kept moving.
    bool waitForRest(QQuickItem* item) const;
    [[nodiscard]] bool click(QQuickItem* item);
    [[nodiscard]] bool click(const QString& objectName, QQuickItem* within = nullptr);
    // Picks a file in an open file dialog (Qt's own, as on a desktop without a native one): goes to its
    // folder, taps its row and accepts. False when the row never showed or the tap did not select it.
    [[nodiscard]] bool chooseFile(QObject* dialog, const QString& path);
    void press(QPointF scenePos);
    void moveTo(QPointF scenePos);
    void release(QPointF scenePos);
    // Presses at `from` and moves to `to` in small steps, as a hand does, without letting go.
    void pressAndMove(QPointF from, QPointF to, int steps = 12);
    // A whole drag: pressAndMove, then release at `to`.
    void drag(QPointF from, QPointF to);
    // Focuses the text field of a GlassField (or any text input) and types into it.
    [[nodiscard]] bool type(QQuickItem* field, const QString& text);
    [[nodiscard]] bool type(const QString& objectName, const QString& text, QQuickItem* within = nullptr);
    // Scrolls the enclosing Flickable so that `item` is fully on screen.
    void scrollIntoView(QQuickItem* item);

    // Waits for the start-up sequence to end on the login screen (the onboarding marked as seen before
    // the launch), then for its entrance animations.
    [[nodiscard]] bool launchOnLogin(QSize size = {400, 800});
    [[nodiscard]] bool signIn(const QString& email, const QString& password);
    // Launches on the home screen of the stored session, in French and the light theme unless told
    // otherwise, and waits until the places of the explore tab show.
    [[nodiscard]] bool openHome(QSize size, bool frenchLight = true);
    // Switches the home screen to a tab ("explore", "forYou", "trips", "chat", "profile") with the bottom
    // bar or the side bar, whichever is shown.
    [[nodiscard]] bool openTab(const QString& key);

    // The colour the window shows at `pos` of `item`, as drawn by the next frame: where a look matters,
    // tests check it here.
    QColor pixelAt(QQuickItem* item, QPointF pos) const;
    // Writes <name>.png into $KOLAVIA_SCREENSHOT_DIR for people to look at; never a verdict.
    void screenshot(const QString& name) const;

private:
    void open(std::optional<QSize> size, bool waitUntilActive = true);

    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;
    // Written on the render thread, in milliseconds of the monotonic clock.
    std::atomic<qint64> m_firstFrameAt{-1};
};
