#include "services/ShareService.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QJSEngine>
#include <QUrl>

ShareService::ShareService(QObject* parent) : QObject(parent)
{
}

ShareService& ShareService::instance()
{
    static ShareService* const service = new ShareService(QCoreApplication::instance());
    return *service;
}

ShareService* ShareService::create(QQmlEngine*, QJSEngine*)
{
    ShareService* service = &instance();
    // Every engine shares the one instance, which the application owns.
    QJSEngine::setObjectOwnership(service, QJSEngine::CppOwnership);
    return service;
}

void ShareService::shareText(const QString& text)
{
    Q_EMIT shareRequested(text);
}

void ShareService::copyText(const QString& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

bool ShareService::emailText(const QString& text)
{
    return QDesktopServices::openUrl(mailtoUrl(text));
}

QUrl ShareService::mailtoUrl(const QString& text)
{
    // Fully percent-encoded, so that "&", "?" or "#" in the text stay part of the body.
    return QUrl(QStringLiteral("mailto:?body=") + QString::fromLatin1(QUrl::toPercentEncoding(text)),
                QUrl::StrictMode);
}
