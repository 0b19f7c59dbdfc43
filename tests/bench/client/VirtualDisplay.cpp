/*
 * Gives the benchmark an X display: when DISPLAY is already set, that value is used and nothing is
 * started; otherwise Xvfb is launched and reports the display number it picked on its standard
 * output. The destructor stops Xvfb only if it is still running.
 */
#include "VirtualDisplay.h"

#include "BenchSettings.h"

VirtualDisplay::VirtualDisplay()
{
    // An existing DISPLAY wins, and m_xvfb is never started, which the destructor detects by its
    // NotRunning state.
    m_name = qEnvironmentVariable("DISPLAY");
    if (!m_name.isEmpty())
        return;
    // Xvfb picks a free display number and writes it to standard output (-displayfd 1).
    m_xvfb.setProgram(QStringLiteral("Xvfb"));
    m_xvfb.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"), QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp")});
    m_xvfb.start();
    if (!m_xvfb.waitForStarted(bench::processStartMs)) {
        m_error = QStringLiteral("Xvfb did not start: ") + m_xvfb.errorString();
        return;
    }
    // Reads until a full line is available; each wait may last up to processStartMs, so a partial
    // line does not end the wait early.
    while (!m_xvfb.canReadLine()) {
        if (!m_xvfb.waitForReadyRead(bench::processStartMs)) {
            m_error = QStringLiteral("Xvfb did not report its display");
            return;
        }
    }
    // The reported number becomes a DISPLAY value, e.g. "5\n" gives ":5".
    m_name = QLatin1Char(':') + QString::fromLatin1(m_xvfb.readLine()).trimmed();
}

VirtualDisplay::~VirtualDisplay()
{
    // Returns at once when DISPLAY was inherited or Xvfb never started.
    if (m_xvfb.state() == QProcess::NotRunning)
        return;
    m_xvfb.terminate();
    m_xvfb.waitForFinished(bench::processStopMs);
}
