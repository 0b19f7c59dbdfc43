/*
 * Keeps a camera and a capture session only while the service is active, has a sink and the device
 * has a camera; updateCamera() makes or drops them on every change of these. Frames arrive in
 * onFrame() from the sink's signal. onFrame() lets at most one read run at a time and starts reads
 * no closer together than qrFrameReadInterval. readFrame() hands each frame to a worker and emits
 * codeDetected for a non-empty text.
 */
#include "services/QrCameraService.h"

#include "core/AppConstants.h"
#include "services/QrCodeReader.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoSink>

namespace {

// The first back-facing camera in the list wins; without one, the system's default camera.
QCameraDevice preferredCamera()
{
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    for (const QCameraDevice& camera : cameras) {
        if (camera.position() == QCameraDevice::BackFace)
            return camera;
    }
    return QMediaDevices::defaultVideoInput();
}

}   // namespace

QrCameraService::QrCameraService(QObject* parent) : QObject(parent)
{
}

QrCameraService::~QrCameraService() = default;

bool QrCameraService::available()
{
    return !QMediaDevices::videoInputs().isEmpty();
}

void QrCameraService::setVideoSink(QVideoSink* sink)
{
    if (m_sink == sink)
        return;
    if (m_sink)
        disconnect(m_sink, nullptr, this, nullptr);
    m_sink = sink;
    if (sink)
        connect(sink, &QVideoSink::videoFrameChanged, this, &QrCameraService::onFrame);
    Q_EMIT videoSinkChanged();
    updateCamera();
}

void QrCameraService::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
    updateCamera();
}

void QrCameraService::updateCamera()
{
    const bool filming = m_active && m_sink && available();
    if (!filming) {
        m_camera.reset();
        m_session.reset();
        return;
    }
    // The session and camera are made once and kept while filming; only the sink is set again,
    // since setVideoSink may have swapped it.
    if (!m_session) {
        m_session = std::make_unique<QMediaCaptureSession>();
        m_camera = std::make_unique<QCamera>(preferredCamera());
        m_session->setCamera(m_camera.get());
    }
    m_session->setVideoSink(m_sink);
    m_camera->start();
}

void QrCameraService::onFrame(const QVideoFrame& frame)
{
    if (!m_active || m_reading || !frame.isValid())
        return;
    if (m_sinceLastRead.isValid() && m_sinceLastRead.elapsed() < AppConstants::qrFrameReadInterval.count())
        return;
    readFrame(frame);
}

QCoro::Task<> QrCameraService::readFrame(QVideoFrame frame)
{
    QPointer<QrCameraService> self(this);
    m_reading = true;
    m_sinceLastRead.start();
    const std::optional<QString> text = co_await QrCodeReader::readFrame(std::move(frame));
    // The read may finish after the service is gone; the flag is cleared only while the service
    // still exists.
    if (!self)
        co_return;
    m_reading = false;
    if (text && !text->isEmpty())
        Q_EMIT codeDetected(*text);
}
