#pragma once

// Records the NOTIFY signals of every property of one object, to check that a change announces exactly
// the properties it changed, each once.

#include <QMap>
#include <QMetaProperty>
#include <QObject>
#include <QSignalSpy>
#include <QStringList>

#include <memory>
#include <vector>

class PropertySignals
{
public:
    explicit PropertySignals(const QObject* object)
    {
        const QMetaObject* meta = object->metaObject();
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (!property.hasNotifySignal())
                continue;
            const QByteArray signal = QByteArray::number(QSIGNAL_CODE) + property.notifySignal().methodSignature();
            m_spies.push_back({QString::fromLatin1(property.name()), std::make_unique<QSignalSpy>(object, signal.constData())});
        }
    }

    // How many times each property was announced; properties never announced are left out.
    QMap<QString, int> counts() const
    {
        QMap<QString, int> counts;
        for (const auto& [name, spy] : m_spies) {
            if (spy->count() > 0)
                counts.insert(name, int(spy->count()));
        }
        return counts;
    }

    // The properties announced, by name.
    QStringList names() const { return counts().keys(); }

    void clear()
    {
        for (auto& entry : m_spies)
            entry.spy->clear();
    }

private:
    struct Entry
    {
        QString name;
        std::unique_ptr<QSignalSpy> spy;
    };
    std::vector<Entry> m_spies;
};
