#include "services/QrCodeReader.h"

#include <QCoroFuture>
#include <QImage>
#include <QImageReader>
#include <QPromise>
#include <QThreadPool>
#include <QVideoFrame>

// Results give their text as UTF-8.
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <functional>
#include <memory>

namespace {

// A bigger picture would only cost memory: a QR code stays readable far below this.
constexpr int largestSide = 4096;

std::optional<QString> readView(const ZXing::ImageView& view)
{
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    const ZXing::Results results = ZXing::ReadBarcodes(view, hints);
    if (results.empty())
        return std::nullopt;
    return QString::fromStdString(results.front().text());
}

// How the luminance of a frame's first plane is read; none for the formats a camera does not give.
std::optional<ZXing::ImageView> luminanceView(const QVideoFrame& frame)
{
    const uchar* bits = frame.bits(0);
    const int width = frame.width();
    const int height = frame.height();
    const int stride = frame.bytesPerLine(0);
    using Format = QVideoFrameFormat;
    switch (frame.pixelFormat()) {
    case Format::Format_YUV420P:
    case Format::Format_YUV422P:
    case Format::Format_YV12:
    case Format::Format_NV12:
    case Format::Format_NV21:
    case Format::Format_IMC1:
    case Format::Format_IMC2:
    case Format::Format_IMC3:
    case Format::Format_IMC4:
    case Format::Format_Y8:
        return ZXing::ImageView(bits, width, height, ZXing::ImageFormat::Lum, stride);
    // Packed 4:2:2: every second byte is a luminance sample.
    case Format::Format_YUYV:
        return ZXing::ImageView(bits, width, height, ZXing::ImageFormat::Lum, stride, 2);
    case Format::Format_UYVY:
        return ZXing::ImageView(bits + 1, width, height, ZXing::ImageFormat::Lum, stride, 2);
    // Byte order in memory, the alpha byte skipped.
    case Format::Format_ARGB8888:
    case Format::Format_ARGB8888_Premultiplied:
    case Format::Format_XRGB8888:
        return ZXing::ImageView(bits, width, height, ZXing::ImageFormat::XRGB, stride);
    case Format::Format_BGRA8888:
    case Format::Format_BGRA8888_Premultiplied:
    case Format::Format_BGRX8888:
        return ZXing::ImageView(bits, width, height, ZXing::ImageFormat::BGRX, stride);
    case Format::Format_ABGR8888:
    case Format::Format_XBGR8888:
        return ZXing::ImageView(bits, width, height, ZXing::ImageFormat::XBGR, stride);
    case Format::Format_RGBA8888:
    case Format::Format_RGBX8888:
        return ZXing::ImageView(bits, width, height, ZXing::ImageFormat::RGBX, stride);
    default:
        return std::nullopt;
    }
}

// Runs `work` on the shared worker pool and resumes the caller on its own thread with the result.
QCoro::Task<std::optional<QString>> inBackground(std::function<std::optional<QString>()> work)
{
    auto promise = std::make_shared<QPromise<std::optional<QString>>>();
    QFuture<std::optional<QString>> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, work = std::move(work)] {
        promise->addResult(work());
        promise->finish();
    });
    co_return co_await future;
}

}   // namespace

std::optional<QString> QrCodeReader::read(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    return readView({gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                     int(gray.bytesPerLine())});
}

// Not QVideoFrame::toImage(): it needs the GPU context of a window, which a worker thread has not.
std::optional<QString> QrCodeReader::read(const QVideoFrame& frame)
{
    QVideoFrame mapped = frame;
    if (!mapped.isValid() || !mapped.map(QVideoFrame::ReadOnly))
        return std::nullopt;
    const std::optional<ZXing::ImageView> view = luminanceView(mapped);
    std::optional<QString> text = view ? readView(*view) : std::nullopt;
    mapped.unmap();
    return text;
}

QCoro::Task<std::optional<QString>> QrCodeReader::readFile(QString path)
{
    return inBackground([path] {
        QImageReader reader(path);
        const QSize size = reader.size();
        if (size.isValid() && std::max(size.width(), size.height()) > largestSide)
            reader.setScaledSize(size.scaled(largestSide, largestSide, Qt::KeepAspectRatio));
        return read(reader.read());
    });
}

QCoro::Task<std::optional<QString>> QrCodeReader::readFrame(QVideoFrame frame)
{
    return inBackground([frame] { return read(frame); });
}
