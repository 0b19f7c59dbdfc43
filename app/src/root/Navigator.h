#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class DestinationProvider;

// Where the screens ask to go: each destination of the app is opened by the id of what it shows, never
// by a copy handed to the page. The window turns each request into a page on its stack. Trips,
// conversations and notifications join here as they come.
class Navigator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Navigator is owned by App")

public:
    explicit Navigator(DestinationProvider* destinations, QObject* parent = nullptr);

    // The page of one place. A place the catalogue store does not hold yet is read first; one the
    // backend does not know opens nothing.
    Q_INVOKABLE void openPlace(const QString& id);
    // The same, in place of the page on top (the scanner gives way to the place it read).
    Q_INVOKABLE void replaceTopWithPlace(const QString& id);

Q_SIGNALS:
    // The window shows the place page of `id`, pushed or in place of the top page.
    void placeRequested(const QString& id, bool replaceTop);

private:
    QCoro::Task<> showPlace(QString id, bool replaceTop);

    QPointer<DestinationProvider> m_destinations;
};
