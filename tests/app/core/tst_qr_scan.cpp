// The QR scanner: which texts name a place, codes read from pictures, camera frames and files, and the
// handling of detections against the real kolavia-server (found, unknown, ignored while one is looked up).
#include "CoreTest.h"

#include "QrImage.h"
#include "TestServer.h"
#include "core/ApiConstants.h"
#include "providers/AuthProvider.h"
#include "providers/DestinationProvider.h"
#include "screens/QrScanState.h"
#include "services/QrCameraService.h"
#include "services/QrCodeReader.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>

#include <cstring>

namespace {

// A camera frame of the picture: its luminance in plane 0 and neutral colour planes.
QVideoFrame yuvFrame(const QImage& image)
{
    // Each grey pixel is one byte, the same size as a luminance sample, so rows copy across
    // unchanged.
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    QVideoFrame frame(QVideoFrameFormat(gray.size(), QVideoFrameFormat::Format_YUV420P));
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    // Rows are copied one by one because bytesPerLine(0) may be wider than the image width. One
    // block copy would shift every row after the first.
    for (int y = 0; y < gray.height(); ++y)
        std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), gray.constScanLine(y), size_t(gray.width()));
    // Chroma at 128 means no colour, so the frame decodes to exactly the grey picture.
    for (int plane : {1, 2})
        std::memset(frame.bits(plane), 128, size_t(frame.mappedBytes(plane)));
    frame.unmap();
    return frame;
}

QVideoFrame rgbFrame(const QImage& image)
{
    // RGB32 pixels lie in memory as blue, green, red, padding on little-endian machines, which
    // matches the BGRX8888 layout. That is why four bytes per pixel copy straight across.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QVideoFrame frame(QVideoFrameFormat(rgb.size(), QVideoFrameFormat::Format_BGRX8888));
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), rgb.constScanLine(y), size_t(rgb.width()) * 4);
    frame.unmap();
    return frame;
}

}   // namespace

class TestQrScan : public QObject
{
    Q_OBJECT

    TestServer m_server;
    // A place taken from the server's own list, used wherever a detection must name a place that
    // exists.
    Destination m_seedPlace;
    // Holds the picture files the tests save; it is removed with the test object.
    QTemporaryDir m_files;

private Q_SLOTS:
    void initTestCase()
    {
        // The failure text is the server's own, shown when it could not start.
        QVERIFY2(CoreTest::startCleanOn(m_server), qPrintable(m_server.errorText()));
        // A user is registered before any store is used, so the lookups below run with a session
        // in place.
        AuthProvider auth;
        QVERIFY(CoreTest::await(auth.registerUser(QStringLiteral("Ruth Ngono"), CoreTest::uniqueEmail("ruth"),
                                                 QStringLiteral("secret pass"), {QStringLiteral("culture")})));
        DestinationProvider store;
        // A search with default arguments; its first result becomes the known place.
        CoreTest::await(store.search(SearchArgs{}));
        QVERIFY(!store.destinations().isEmpty());
        m_seedPlace = store.destinations().first();
        QVERIFY(m_files.isValid());
    }

    void idIsExtractedFromLinksAndBareIds_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("id");   // null: none
        const QString link = ApiConstants::destinationLink(QStringLiteral("musee-national"), QStringLiteral("https://kolavia.example"));
        QTest::newRow("place link") << link << QStringLiteral("musee-national");
        QTest::newRow("further segment") << link + QStringLiteral("/photos") << QStringLiteral("musee-national");
        QTest::newRow("no leading slash") << QStringLiteral("#d/abc") << QStringLiteral("abc");
        QTest::newRow("bare id") << QStringLiteral("abc123") << QStringLiteral("abc123");
        QTest::newRow("path without #") << QStringLiteral("/d/abc") << QStringLiteral("abc");
        // Empty pieces between slashes are skipped, so "#//d//abc/" still reads as the segments
        // "d" and "abc".
        QTest::newRow("empty pieces dropped") << QStringLiteral("#//d//abc/") << QStringLiteral("abc");
        // Only the first # splits the text. Everything after "/d/", including a later #, stays in
        // the id "a#b".
        QTest::newRow("first # counts") << QStringLiteral("x#/d/a#b") << QStringLiteral("a#b");
        // A full link without # yields nothing, though "/d/abc" alone does. Only the part after #
        // or a leading path is read.
        QTest::newRow("web link without #") << QStringLiteral("https://kolavia.example/d/abc") << QString();
        QTest::newRow("space") << QStringLiteral("hello world") << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("no id after d") << QStringLiteral("https://kolavia.example/app/#/d/") << QString();
        QTest::newRow("other link") << QStringLiteral("https://kolavia.example/app/#/i/trip-1") << QString();
        // "D" is not "d", so this route is unknown and yields nothing.
        QTest::newRow("d is case-sensitive") << QStringLiteral("#/D/abc") << QString();
        // With no route after the #, the whole text, # included, passes as a bare id.
        QTest::newRow("bare text after #") << QStringLiteral("#abc") << QStringLiteral("#abc");
    }

    void idIsExtractedFromLinksAndBareIds()
    {
        QFETCH(QString, raw);
        QFETCH(QString, id);
        const std::optional<QString> extracted = QrScanState::extractDestinationId(raw);
        // A null expected id stands for no result, so presence is compared first. The value is
        // only checked when there is one.
        QCOMPARE(extracted.has_value(), !id.isNull());
        if (extracted)
            QCOMPARE(*extracted, id);
    }

    void codesAreReadFromPicturesAndFrames()
    {
        const QString link = ApiConstants::destinationLink(QStringLiteral("marche-mokolo"));
        const QImage code = QrImage::render(link);
        // The same link must come back from a picture, a YUV frame and a BGRX frame alike.
        QCOMPARE(QrCodeReader::read(code), std::optional(link));
        QCOMPARE(QrCodeReader::read(yuvFrame(code)), std::optional(link));
        QCOMPARE(QrCodeReader::read(rgbFrame(code)), std::optional(link));

        QImage blank(400, 400, QImage::Format_RGB32);
        blank.fill(Qt::white);
        // A picture with no code, a null image and an invalid frame all give no result rather than
        // an error.
        QVERIFY(!QrCodeReader::read(blank));
        QVERIFY(!QrCodeReader::read(QImage()));
        QVERIFY(!QrCodeReader::read(QVideoFrame()));

        const QString png = m_files.filePath(QStringLiteral("code.png"));
        QVERIFY(code.save(png));
        // Reading a file is asynchronous, so the test awaits it.
        QCOMPARE(CoreTest::await(QrCodeReader::readFile(png)), std::optional(link));
        const QString text = m_files.filePath(QStringLiteral("not-an-image.png"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Only the start of this file looks like a PNG; the picture cannot be decoded, so the read
        // gives nothing.
        file.write("\x89PNG but not really");
        file.close();
        QVERIFY(!CoreTest::await(QrCodeReader::readFile(text)));
        // A file that does not exist also gives nothing.
        QVERIFY(!CoreTest::await(QrCodeReader::readFile(m_files.filePath(QStringLiteral("missing.png")))));
    }

    // No camera here: the frames a camera would give the sink are given by hand.
    void cameraServiceReadsTheSinksFramesWhileActive()
    {
        QVideoSink sink;
        QrCameraService camera;
        camera.setVideoSink(&sink);
        QSignalSpy detected(&camera, &QrCameraService::codeDetected);
        const QString link = ApiConstants::destinationLink(QStringLiteral("abc"));
        const QImage code = QrImage::render(link);

        sink.setVideoFrame(yuvFrame(code));
        // The service is not yet active, so this frame must go unread for the whole pause.
        QTest::qWait(300);
        QCOMPARE(detected.count(), 0);

        // A new frame: the sink passes on only frames that differ from the last.
        // The read may end before the sink's call returns, when the worker is quicker than this thread:
        // the signal is counted, not waited for.
        camera.setActive(true);
        sink.setVideoFrame(yuvFrame(code));
        QTRY_COMPARE(detected.size(), 1);
        // The signal's first argument is the decoded text itself.
        QCOMPARE(detected.takeFirst().at(0).toString(), link);

        // A frame with no code says nothing.
        QImage blank(320, 240, QImage::Format_RGB32);
        blank.fill(Qt::white);
        // The pauses leave room for a read to happen. No signal after them means the blank frame
        // produced none.
        QTest::qWait(250);
        sink.setVideoFrame(yuvFrame(blank));
        QTest::qWait(500);
        // takeFirst emptied the spy above, so any new signal would show here.
        QVERIFY(detected.isEmpty());
    }

    void knownPlaceIsHandedOn()
    {
        DestinationProvider store;
        QrScanState scan;
        scan.setDestinations(&store);
        scan.setLanguageCode(QStringLiteral("fr"));
        QSignalSpy found(&scan, &QrScanState::destinationFound);

        scan.detect(ApiConstants::destinationLink(m_seedPlace.id));
        // Both flags are set at once by detect, before the server answers.
        QVERIFY(scan.handling());
        QVERIFY(scan.resolving());
        // wait returns false if the signal does not arrive within its default timeout.
        QVERIFY(found.wait());
        QCOMPARE(found.takeFirst().at(0).value<Destination>(), m_seedPlace);
        QVERIFY(scan.message().isEmpty());
        // The page gives way to the place: nothing else is read meanwhile.
        QVERIFY(scan.handling());
        // Readable or not, text detected after a found place leaves no message.
        scan.detect(QStringLiteral("hello world"));
        QVERIFY(scan.message().isEmpty());
    }

    void failedCodesCanBeScannedAgain()
    {
        DestinationProvider store;
        QrScanState scan;
        scan.setDestinations(&store);
        scan.setLanguageCode(QStringLiteral("fr"));
        QSignalSpy found(&scan, &QrScanState::destinationFound);

        scan.detect(QString());
        // Empty text is dropped silently, with no "not recognised" message.
        QVERIFY(scan.message().isEmpty());
        scan.detect(QStringLiteral("hello world"));
        QCOMPARE(scan.message(), QStringLiteral("QR code non reconnu."));
        // An unreadable text shows its message but does not hold the scanner, so the next
        // detection is handled.
        QVERIFY(!scan.handling());

        // An id-shaped link starts a lookup at once, even though no such place exists.
        scan.detect(QStringLiteral("#/d/no-such-place"));
        QVERIFY(scan.handling());
        QVERIFY(scan.message().isEmpty());
        // Ignored while the first is looked up, however readable.
        scan.detect(QStringLiteral("hello world"));
        // Even the known place is dropped here; the zero count of found further down proves it.
        scan.detect(m_seedPlace.id);
        QVERIFY(scan.message().isEmpty());
        QTRY_VERIFY(!scan.handling());
        QVERIFY(!scan.resolving());
        QCOMPARE(scan.message(), QStringLiteral("Destination introuvable."));
        QCOMPARE(found.count(), 0);
        // The message follows the language set afterwards, so it is kept as a kind of message, not
        // as fixed text.
        scan.setLanguageCode(QStringLiteral("en"));
        QCOMPARE(scan.message(), QStringLiteral("Place not found."));

        // Handled again at once.
        scan.detect(m_seedPlace.id);
        QVERIFY(found.wait());
        QCOMPARE(found.takeFirst().at(0).value<Destination>().id, m_seedPlace.id);
    }

    void unreachableBackendIsNotFound()
    {
        // With the server stopped, the lookup fails and is reported the same way as an unknown
        // place.
        m_server.stop();
        DestinationProvider store;
        QrScanState scan;
        scan.setDestinations(&store);
        scan.setLanguageCode(QStringLiteral("fr"));
        scan.detect(m_seedPlace.id);
        QTRY_VERIFY(!scan.handling());
        QCOMPARE(scan.message(), QStringLiteral("Destination introuvable."));
        // Later tests need the server again, so it is restarted before this one ends.
        QVERIFY2(CoreTest::keepRunning(m_server), qPrintable(m_server.errorText()));
    }

    void imageFilesAreHandledAsDetections()
    {
        DestinationProvider store;
        QrScanState scan;
        scan.setDestinations(&store);
        scan.setLanguageCode(QStringLiteral("fr"));
        QSignalSpy found(&scan, &QrScanState::destinationFound);

        const QString blankFile = m_files.filePath(QStringLiteral("blank.png"));
        QImage blank(200, 200, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QVERIFY(blank.save(blankFile));
        // readImage returns an awaitable task; a picture with no code gets its own message.
        CoreTest::await(scan.readImage(blankFile));
        QCOMPARE(scan.message(), QStringLiteral("Aucun code QR lisible dans cette image."));

        const QString wordsFile = m_files.filePath(QStringLiteral("words.png"));
        QVERIFY(QrImage::render(QStringLiteral("hello world")).save(wordsFile));
        // readImageFile takes a URL and is not awaited, so the message is polled for until it
        // appears.
        scan.readImageFile(QUrl::fromLocalFile(wordsFile));
        QTRY_COMPARE(scan.message(), QStringLiteral("QR code non reconnu."));

        const QString placeFile = m_files.filePath(QStringLiteral("place.png"));
        QVERIFY(QrImage::render(ApiConstants::destinationLink(m_seedPlace.id)).save(placeFile));
        scan.readImageFile(QUrl::fromLocalFile(placeFile));
        // A file showing a place link goes through to the same destinationFound signal as a camera
        // detection.
        QVERIFY(found.wait());
        QCOMPARE(found.takeFirst().at(0).value<Destination>().id, m_seedPlace.id);
    }
};

QTEST_GUILESS_MAIN(TestQrScan)
#include "tst_qr_scan.moc"
