// The QR scanner on the real server, on a machine without a camera: the page says so and reads a code
// from a picture file instead; a code naming a seed place gives way to that place's page (going back
// leaves the scanner), a code naming no place says so, in both languages and themes.

#include "QrImage.h"
#include "SignedInTestCase.h"
#include "core/ApiConstants.h"
#include "models/Destination.h"
#include "providers/DestinationProvider.h"

#include <QColor>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Each test opens the scanner on a machine without a camera and feeds it pictures through the
// page's own file dialog.
class QrScanTest : public SignedInTestCase
{
    Q_OBJECT

public:
    // The base class signs in as the named user before each test.
    QrScanTest() : SignedInTestCase(QStringLiteral("Blaise Essomba")) {}

private Q_SLOTS:
    void initTestCase()
    {
        SignedInTestCase::initTestCase();
        // Every picture is saved in this directory, so a directory that could not be created would
        // make each choosePicture fail.
        QVERIFY(m_files.isValid());
    }

    // Two French light rows at phone and desktop sizes, plus one English dark row at phone size.
    void withoutCameraOffersAPicture_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("french");
        QTest::newRow("400 fr light") << QSize(400, 800) << true;
        QTest::newRow("1280 fr light") << QSize(1280, 900) << true;
        QTest::newRow("400 en dark") << QSize(400, 800) << false;
    }

    void withoutCameraOffersAPicture()
    {
        QFETCH(QSize, size);
        QFETCH(bool, french);
        // The preferences are written before openHome, so the app starts already dark and in
        // English. French rows keep the defaults.
        if (!french) {
            GuiHarness::setPreference(QStringLiteral("theme_mode"), QStringLiteral("dark"));
            GuiHarness::setPreference(QStringLiteral("language_code"), QStringLiteral("en"));
        }
        QVERIFY(m_gui.openHome(size, french));
        // openScanner succeeds only once the no-camera notice is shown.
        QVERIFY(openScanner());
        QCOMPARE(m_gui.textOf(QStringLiteral("titleBarTitle")),
                 french ? QStringLiteral("Scanner un code QR") : QStringLiteral("Scan a QR code"));
        QCOMPARE(m_gui.textOf(QStringLiteral("qrNoCameraText")),
                 french ? QStringLiteral("Aucune caméra n'est disponible sur cet appareil.")
                        : QStringLiteral("No camera is available on this device."));
        QCOMPARE(m_gui.textOf(QStringLiteral("qrReadImage")),
                 french ? QStringLiteral("Lire un code QR depuis une image") : QStringLiteral("Read a QR code from an image"));
        QQuickItem* guide = m_gui.find(QStringLiteral("qrGuideFrame"));
        QVERIFY(guide);
        // The guide frame is a fixed 240 × 240, whatever the window size.
        QCOMPARE(guide->size(), QSizeF(240, 240));
        QQuickItem* body = guide->parentItem();
        // The guide's own centre, (120, 120), mapped into its parent must equal the parent's
        // centre, which shows the frame is centred both ways.
        QCOMPARE(guide->mapToItem(body, QPointF(120, 120)), QPointF(body->width() / 2, body->height() / 2));
        // The border must be white at 70 % opacity.
        QCOMPARE(guide->property("border").value<QObject*>()->property("color").value<QColor>(), QColor::fromRgbF(1, 1, 1, 0.7));
        // Names come out as, for example, "qrscan-400-fr-light" or "qrscan-400-en-dark".
        m_gui.screenshot(QStringLiteral("qrscan-%1-%2").arg(size.width()).arg(french ? "fr-light" : "en-dark"));
    }

    void pictureOfAPlaceCodeOpensThePlace()
    {
        QVERIFY(m_gui.openHome({400, 800}));
        // The test needs the store to hold at least one place. exploreStore is not checked for
        // null here.
        const Destination place = exploreStore()->destinations().first();
        // The depth of the home stack is kept so the scanner's push, and its replacement by the
        // place, can be measured against it.
        const int homeDepth = m_gui.stackDepth();
        QVERIFY(openScanner());
        QCOMPARE(m_gui.stackDepth(), homeDepth + 1);

        // The QR code encodes the app's link for the place id, rendered to an image and picked as
        // a file.
        QVERIFY(choosePicture(QrImage::render(ApiConstants::destinationLink(place.id)), QStringLiteral("place.png")));
        QQuickItem* detail = m_gui.waitFor(QStringLiteral("destinationDetailScreen"));
        QVERIFY(detail);
        QCOMPARE(detail->property("destination").value<Destination>().id, place.id);
        // The place took the scanner's place: back leads home.
        QCOMPARE(m_gui.stackDepth(), homeDepth + 1);
        // The scanner page must be gone entirely, not just covered by the detail page.
        QVERIFY(m_gui.waitUntilGone(QStringLiteral("qrScanScreen")));
        // Page transitions are left to finish, so the back click lands on the detail page and not
        // on one still animating.
        m_gui.waitForPagesToSettle();
        QVERIFY(m_gui.click(QStringLiteral("detailBack")));
        QVERIFY(m_gui.waitFor(QStringLiteral("exploreTab")));
        // Going back returns to the same depth as before the scanner opened.
        QCOMPARE(m_gui.stackDepth(), homeDepth);
    }

    // It covers three failure cases in turn on one open scanner: a link to an unknown place, text
    // that is no link, and an image with no code.
    void unknownOrUnreadableCodesSaySo()
    {
        QVERIFY(m_gui.openHome({1280, 900}));
        QVERIFY(openScanner());

        QVERIFY(choosePicture(QrImage::render(ApiConstants::destinationLink(QStringLiteral("no-such-place"))),
                              QStringLiteral("unknown.png")));
        QTRY_COMPARE(m_gui.textOf(QStringLiteral("qrMessage")), QStringLiteral("Destination introuvable."));
        // The resolving indicator must be gone once the message shows, so the lookup has ended.
        QVERIFY(!m_gui.find(QStringLiteral("qrResolving")));
        m_gui.screenshot(QStringLiteral("qrscan-unknown-1280-fr-light"));

        QVERIFY(choosePicture(QrImage::render(QStringLiteral("hello world")), QStringLiteral("words.png")));
        QTRY_COMPARE(m_gui.textOf(QStringLiteral("qrMessage")), QStringLiteral("QR code non reconnu."));

        // A plain white image holds no code at all.
        QImage blank(300, 300, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QVERIFY(choosePicture(blank, QStringLiteral("blank.png")));
        QTRY_COMPARE(m_gui.textOf(QStringLiteral("qrMessage")), QStringLiteral("Aucun code QR lisible dans cette image."));
        // After each failure the scanner stays open for another try.
        QVERIFY(m_gui.find(QStringLiteral("qrScanScreen")));
        m_gui.screenshot(QStringLiteral("qrscan-no-code-1280-fr-light"));
    }

private:
    // Holds the pictures. A repeated name overwrites the earlier file.
    QTemporaryDir m_files;

    // Returns nullptr when the explore tab is not found or its store is not a DestinationProvider.
    DestinationProvider* exploreStore() const
    {
        QQuickItem* tab = m_gui.find(QStringLiteral("exploreTab"));
        return tab ? qobject_cast<DestinationProvider*>(tab->property("store").value<QObject*>()) : nullptr;
    }

    bool openScanner()
    {
        // The no-camera notice marks the scanner as ready, since the test machine has no camera.
        if (!m_gui.click(QStringLiteral("qrButton")) || !m_gui.waitFor(QStringLiteral("qrNoCamera")))
            return false;
        // Transitions are left to finish, so the first click on the page does not land
        // mid-animation.
        m_gui.waitForPagesToSettle();
        return true;
    }

    // Saves the picture and picks it in the page's file dialog, as a person would.
    bool choosePicture(const QImage& picture, const QString& name)
    {
        // The file goes into the temporary directory under the given name.
        const QString path = m_files.filePath(name);
        QQuickItem* page = m_gui.find(QStringLiteral("qrScanScreen"));
        // Cheap checks come first: a null image or a failed save returns false before anything is
        // clicked.
        if (picture.isNull() || !picture.save(path) || !page || !m_gui.click(QStringLiteral("qrReadImage")))
            return false;
        // The dialog is looked up by object name among the scanner page's children and handed the
        // saved file's path.
        return m_gui.chooseFile(page->findChild<QObject*>(QStringLiteral("qrImageDialog")), path);
    }
};

QTEST_MAIN(QrScanTest)
#include "tst_gui_qrscan.moc"
