#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

class QImage;
class QVideoFrame;

// Finds QR codes (and only QR codes) in a picture: the text of the first one seen, or none when the
// picture holds no readable QR code. The readers work on the picture's luminance and may run on any thread.
class QrCodeReader
{
public:
    static std::optional<QString> read(const QImage& image);
    // A camera frame, read straight from its luminance plane when it has one.
    static std::optional<QString> read(const QVideoFrame& frame);
    // An image file, decoded and read on a worker thread; none also when the file is not an image.
    static QCoro::Task<std::optional<QString>> readFile(QString path);
    static QCoro::Task<std::optional<QString>> readFrame(QVideoFrame frame);
};
