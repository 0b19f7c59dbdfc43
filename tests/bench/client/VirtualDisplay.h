#pragma once

#include <QProcess>
#include <QString>

// An Xvfb display for the app when none is set; the display already set is used as it is.
class VirtualDisplay
{
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // The DISPLAY value the app should use; empty (with errorText()) when Xvfb could not start.
    QString name() const { return m_name; }
    QString errorText() const { return m_error; }

private:
    QProcess m_xvfb;
    QString m_name;
    QString m_error;
};
