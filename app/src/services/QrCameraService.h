#pragma once

#include <QCoroTask>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QCamera;
class QMediaCaptureSession;

// The device camera as a QR code scanner: while active it films into `videoSink` (a VideoOutput's) and
// reads the frames that sink receives, one at a time on a worker thread and a few times a second at most,
// so the picture stays smooth. The back camera is preferred. Frames given to the sink by anything else
// are read the same way.
class QrCameraService : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool available READ available CONSTANT)
    Q_PROPERTY(QVideoSink* videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    explicit QrCameraService(QObject* parent = nullptr);
    ~QrCameraService() override;

    // The device has a camera.
    static bool available();
    QVideoSink* videoSink() const { return m_sink; }
    void setVideoSink(QVideoSink* sink);
    bool active() const { return m_active; }
    void setActive(bool active);

Q_SIGNALS:
    void videoSinkChanged();
    void activeChanged();
    // The text of the first QR code seen in a frame.
    void codeDetected(const QString& text);

private:
    void updateCamera();
    void onFrame(const QVideoFrame& frame);
    QCoro::Task<> readFrame(QVideoFrame frame);

    QPointer<QVideoSink> m_sink;
    bool m_active = false;
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QCamera> m_camera;
    bool m_reading = false;
    QElapsedTimer m_sinceLastRead;
};
