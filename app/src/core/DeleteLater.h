#pragma once

#include <QObject>

// The deleter of a std::unique_ptr to a QObject that may still have events queued, such as a network
// reply or a position source whose signal is being delivered: it is deleted once control returns to
// the event loop.
struct DeleteLater
{
    void operator()(QObject* object) const { object->deleteLater(); }
};
