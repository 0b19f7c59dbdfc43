#pragma once

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The three welcome slides shown once, before the first sign-in, and the flag that remembers them.
class OnboardingScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int page READ page WRITE setPage NOTIFY changed)
    Q_PROPERTY(int pageCount READ pageCount CONSTANT)
    // The language of the slides' texts, "fr" until the view binds the setting.
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY slidesChanged)
    // {icon, title, body} per slide, in that language; icons are Material Icons names.
    Q_PROPERTY(QVariantList slides READ slides NOTIFY slidesChanged)

public:
    explicit OnboardingScreenState(QObject* parent = nullptr);

    int page() const { return m_page; }
    void setPage(int page);
    int pageCount() const;
    QString languageCode() const { return m_languageCode; }
    void setLanguageCode(const QString& languageCode);
    QVariantList slides() const;

    // Stores the flag, then emits finished(); the slides stay when the flag cannot be stored.
    Q_INVOKABLE void finish();
    QCoro::Task<> finishAsync();

    // The stored flag, false when absent.
    static QCoro::Task<bool> hasBeenSeen();
    // Stores the flag; false when it could not be written.
    static QCoro::Task<bool> markSeen();

Q_SIGNALS:
    void changed();
    void slidesChanged();
    void finished();

private:
    int m_page = 0;
    QString m_languageCode = QStringLiteral("fr");
};
