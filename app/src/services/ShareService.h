#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// Hands a text to the share sheet. This desktop has no system share sheet: shareText() emits
// shareRequested, the app's own sheet (ShareSheet.qml, in the home shell) shows the text and offers
// copying it (copyText) or sending it by e-mail (emailText). One instance for the whole app, the QML
// singleton `Share`.
class ShareService : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Share)
    QML_SINGLETON

public:
    static ShareService& instance();
    static ShareService* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // Complete once the sheet has been handed the text.
    Q_INVOKABLE void shareText(const QString& text);
    Q_INVOKABLE void copyText(const QString& text);
    // Opens the mail program with a new message whose body is the text; false when none could be opened.
    Q_INVOKABLE bool emailText(const QString& text);

    // The mailto: link emailText opens.
    static QUrl mailtoUrl(const QString& text);

Q_SIGNALS:
    void shareRequested(const QString& text);

private:
    explicit ShareService(QObject* parent);
};
