#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QRect>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

// Gives the app window the size, position and maximised state it had when it was last closed, or a
// first size that suits the screen, and keeps them in the preferences while the window changes (half a
// second after the last change) and when it closes. Declared inside the window it places
// (`WindowGeometry { window: window }`): it places the window as its declaration completes, before the
// window is first shown.
class WindowGeometry : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_MOC_INCLUDE(<QQuickWindow>)

public:
    explicit WindowGeometry(QObject* parent = nullptr);

    QQuickWindow* window() const;
    void setWindow(QQuickWindow* window);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void windowChanged();

protected:
    // The window's close event: its place is written at once.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restore();
    void maximizeOnceShown();
    // Takes the window's place once it has settled: the normal rectangle only while it is neither
    // maximised, full screen nor minimised, so a maximised window still remembers where it came from.
    void takeWindowPlace();
    void save() const;

    QPointer<QQuickWindow> m_window;
    QTimer m_settle;
    QRect m_normalGeometry;
    bool m_maximized = false;
};
