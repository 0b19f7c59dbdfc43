#pragma once

#include <QObject>

#include <utility>

// Stores `value` in `field` and emits the property's NOTIFY signal, only when the value really changes:
// a binding or a list that reads the property is not disturbed by an assignment of the same value.
// Returns whether it changed.
template <typename Owner, typename Field, typename Value>
bool assignAndNotify(Owner* owner, Field& field, Value&& value, void (Owner::*notify)())
{
    if (field == value)
        return false;
    field = std::forward<Value>(value);
    Q_EMIT (owner->*notify)();
    return true;
}
