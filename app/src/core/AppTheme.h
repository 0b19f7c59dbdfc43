#pragma once

#include <QColor>
#include <QObject>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

// The app's two palettes (light and dark, generated from the flag green) and the colours, sizes and
// durations the screens share. `mode` follows the theme setting; "system" follows the platform's colour
// scheme. Switching palettes blends every scheme colour over `themeAnimationMs`, so anything bound to
// them animates with it.
class AppTheme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY changed)
    Q_PROPERTY(bool dark READ dark NOTIFY changed)

    // Colour scheme of the current palette.
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY changed)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer NOTIFY changed)
    Q_PROPERTY(QColor onPrimaryContainer READ onPrimaryContainer NOTIFY changed)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY changed)
    Q_PROPERTY(QColor secondaryContainer READ secondaryContainer NOTIFY changed)
    Q_PROPERTY(QColor onSecondaryContainer READ onSecondaryContainer NOTIFY changed)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY changed)
    Q_PROPERTY(QColor error READ error NOTIFY changed)
    Q_PROPERTY(QColor background READ background NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainer READ surfaceContainer NOTIFY changed)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY changed)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant NOTIFY changed)
    Q_PROPERTY(QColor outline READ outline NOTIFY changed)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant NOTIFY changed)
    Q_PROPERTY(QColor inverseSurface READ inverseSurface NOTIFY changed)
    Q_PROPERTY(QColor onInverseSurface READ onInverseSurface NOTIFY changed)

    // Component colours of the current palette.
    Q_PROPERTY(QColor card READ card NOTIFY changed)
    Q_PROPERTY(QColor cardBorder READ cardBorder NOTIFY changed)
    Q_PROPERTY(QColor navigationBar READ navigationBar NOTIFY changed)
    Q_PROPERTY(QColor navigationIndicator READ navigationIndicator NOTIFY changed)
    Q_PROPERTY(QColor titleBar READ titleBar NOTIFY changed)
    Q_PROPERTY(QColor titleBarForeground READ titleBarForeground NOTIFY changed)
    Q_PROPERTY(QColor headerStart READ headerStart NOTIFY changed)
    Q_PROPERTY(QColor headerEnd READ headerEnd NOTIFY changed)
    Q_PROPERTY(QColor heroStart READ heroStart NOTIFY changed)
    Q_PROPERTY(QColor heroEnd READ heroEnd NOTIFY changed)
    Q_PROPERTY(QColor sideBar READ sideBar NOTIFY changed)
    Q_PROPERTY(QColor sideBarText READ sideBarText NOTIFY changed)
    Q_PROPERTY(QColor sideBarAccent READ sideBarAccent NOTIFY changed)

    // Brand colours, the same in both palettes.
    Q_PROPERTY(QColor green READ green CONSTANT)
    Q_PROPERTY(QColor yellow READ yellow CONSTANT)
    Q_PROPERTY(QColor red READ red CONSTANT)
    Q_PROPERTY(QColor amber READ amber CONSTANT)
    Q_PROPERTY(QColor darkestGreen READ darkestGreen CONSTANT)
    Q_PROPERTY(QColor failure READ failure CONSTANT)
    Q_PROPERTY(QColor badge READ badge CONSTANT)

    // The sign-in frame, the same in both palettes.
    Q_PROPERTY(QColor backdropTop READ backdropTop CONSTANT)
    Q_PROPERTY(QColor backdropMiddle READ backdropMiddle CONSTANT)
    Q_PROPERTY(QColor backdropBottom READ backdropBottom CONSTANT)
    Q_PROPERTY(QColor fieldErrorBorder READ fieldErrorBorder CONSTANT)
    Q_PROPERTY(QColor fieldErrorText READ fieldErrorText CONSTANT)
    Q_PROPERTY(QColor chipIdle READ chipIdle CONSTANT)
    Q_PROPERTY(QColor chipIdleBorder READ chipIdleBorder CONSTANT)

    // Shapes and timing shared by the screens.
    Q_PROPERTY(int cardRadius READ cardRadius CONSTANT)
    Q_PROPERTY(int inputRadius READ inputRadius CONSTANT)
    Q_PROPERTY(int buttonRadius READ buttonRadius CONSTANT)
    Q_PROPERTY(int buttonMinWidth READ buttonMinWidth CONSTANT)
    Q_PROPERTY(int buttonHeight READ buttonHeight CONSTANT)
    Q_PROPERTY(int buttonFontSize READ buttonFontSize CONSTANT)
    Q_PROPERTY(int chipRadius READ chipRadius CONSTANT)
    Q_PROPERTY(int actionRadius READ actionRadius CONSTANT)
    Q_PROPERTY(int entryRadius READ entryRadius CONSTANT)
    Q_PROPERTY(int themeAnimationMs READ themeAnimationMs CONSTANT)
    Q_PROPERTY(int messageMs READ messageMs CONSTANT)
    Q_PROPERTY(int navBarHeight READ navBarHeight CONSTANT)
    // Spacing scale: gaps between items, margins and paddings.
    Q_PROPERTY(int spacing2xs READ spacing2xs CONSTANT)
    Q_PROPERTY(int spacingXs READ spacingXs CONSTANT)
    Q_PROPERTY(int spacingS READ spacingS CONSTANT)
    Q_PROPERTY(int spacingM READ spacingM CONSTANT)
    Q_PROPERTY(int spacingL READ spacingL CONSTANT)
    Q_PROPERTY(int spacingXl READ spacingXl CONSTANT)
    Q_PROPERTY(int spacing2xl READ spacing2xl CONSTANT)
    Q_PROPERTY(int spacing3xl READ spacing3xl CONSTANT)
    Q_PROPERTY(int spacing4xl READ spacing4xl CONSTANT)
    Q_PROPERTY(int spacing5xl READ spacing5xl CONSTANT)
    // Font sizes by role.
    Q_PROPERTY(int badgeFontSize READ badgeFontSize CONSTANT)
    Q_PROPERTY(int smallLabelFontSize READ smallLabelFontSize CONSTANT)
    Q_PROPERTY(int captionFontSize READ captionFontSize CONSTANT)
    Q_PROPERTY(int smallBodyFontSize READ smallBodyFontSize CONSTANT)
    Q_PROPERTY(int bodyFontSize READ bodyFontSize CONSTANT)
    Q_PROPERTY(int largeBodyFontSize READ largeBodyFontSize CONSTANT)
    Q_PROPERTY(int subheadingFontSize READ subheadingFontSize CONSTANT)
    Q_PROPERTY(int smallTitleFontSize READ smallTitleFontSize CONSTANT)
    Q_PROPERTY(int titleFontSize READ titleFontSize CONSTANT)
    Q_PROPERTY(int sheetTitleFontSize READ sheetTitleFontSize CONSTANT)
    Q_PROPERTY(int largeTitleFontSize READ largeTitleFontSize CONSTANT)
    Q_PROPERTY(int smallHeadlineFontSize READ smallHeadlineFontSize CONSTANT)
    Q_PROPERTY(int tabTitleFontSize READ tabTitleFontSize CONSTANT)
    Q_PROPERTY(int headlineFontSize READ headlineFontSize CONSTANT)
    Q_PROPERTY(int largeHeadlineFontSize READ largeHeadlineFontSize CONSTANT)
    Q_PROPERTY(int displayFontSize READ displayFontSize CONSTANT)
    Q_PROPERTY(int largeDisplayFontSize READ largeDisplayFontSize CONSTANT)
    // Icon sizes.
    Q_PROPERTY(int tinyIconSize READ tinyIconSize CONSTANT)
    Q_PROPERTY(int smallIconSize READ smallIconSize CONSTANT)
    Q_PROPERTY(int inlineIconSize READ inlineIconSize CONSTANT)
    Q_PROPERTY(int compactIconSize READ compactIconSize CONSTANT)
    Q_PROPERTY(int toolIconSize READ toolIconSize CONSTANT)
    Q_PROPERTY(int iconSize READ iconSize CONSTANT)
    Q_PROPERTY(int largeIconSize READ largeIconSize CONSTANT)
    Q_PROPERTY(int placeholderIconSize READ placeholderIconSize CONSTANT)
    Q_PROPERTY(int pageIconSize READ pageIconSize CONSTANT)
    // Corner radii beside the control radii above.
    Q_PROPERTY(int snackBarRadius READ snackBarRadius CONSTANT)
    Q_PROPERTY(int noticeRadius READ noticeRadius CONSTANT)
    Q_PROPERTY(int filterChipRadius READ filterChipRadius CONSTANT)
    Q_PROPERTY(int thumbnailRadius READ thumbnailRadius CONSTANT)
    Q_PROPERTY(int boxRadius READ boxRadius CONSTANT)
    Q_PROPERTY(int frameRadius READ frameRadius CONSTANT)
    Q_PROPERTY(int tileRadius READ tileRadius CONSTANT)
    Q_PROPERTY(int heroRadius READ heroRadius CONSTANT)
    // Blur of the soft shadows under floating things.
    Q_PROPERTY(int shadowBlurS READ shadowBlurS CONSTANT)
    Q_PROPERTY(int shadowBlurM READ shadowBlurM CONSTANT)
    Q_PROPERTY(int shadowBlurL READ shadowBlurL CONSTANT)
    Q_PROPERTY(int shadowBlurXl READ shadowBlurXl CONSTANT)
    // Animation durations.
    Q_PROPERTY(int shortAnimationMs READ shortAnimationMs CONSTANT)
    Q_PROPERTY(int chipAnimationMs READ chipAnimationMs CONSTANT)
    Q_PROPERTY(int pageDotsAnimationMs READ pageDotsAnimationMs CONSTANT)
    Q_PROPERTY(int navBarAnimationMs READ navBarAnimationMs CONSTANT)
    Q_PROPERTY(int pageTurnMs READ pageTurnMs CONSTANT)
    Q_PROPERTY(int menuGlideMs READ menuGlideMs CONSTANT)
    Q_PROPERTY(int compassTurnMs READ compassTurnMs CONSTANT)
    Q_PROPERTY(int galleryTurnMs READ galleryTurnMs CONSTANT)
    Q_PROPERTY(int brandPanelEntranceMs READ brandPanelEntranceMs CONSTANT)
    Q_PROPERTY(int glassCardEntranceMs READ glassCardEntranceMs CONSTANT)
    Q_PROPERTY(int loaderLapMs READ loaderLapMs CONSTANT)
    // Place collections and page margins.
    Q_PROPERTY(int cardGap READ cardGap CONSTANT)
    Q_PROPERTY(double cardAspect READ cardAspect CONSTANT)
    Q_PROPERTY(int pageMargin READ pageMargin CONSTANT)
    Q_PROPERTY(int compactMargin READ compactMargin CONSTANT)
    Q_PROPERTY(int listSideMargin READ listSideMargin CONSTANT)
    Q_PROPERTY(int listBottomInset READ listBottomInset CONSTANT)
    Q_PROPERTY(int emptyMessageGap READ emptyMessageGap CONSTANT)
    Q_PROPERTY(int wheelStep READ wheelStep CONSTANT)
    Q_PROPERTY(int toolTipDelay READ toolTipDelay CONSTANT)
    Q_PROPERTY(QColor scrim READ scrim CONSTANT)
    Q_PROPERTY(int minWindowWidth READ minWindowWidth CONSTANT)
    Q_PROPERTY(int minWindowHeight READ minWindowHeight CONSTANT)

public:
    // One palette: every colour that differs between light and dark.
    struct Palette
    {
        QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
        QColor secondary, secondaryContainer, onSecondaryContainer, tertiary, error;
        QColor background, surface, surfaceContainer, onSurface, onSurfaceVariant;
        QColor outline, outlineVariant, inverseSurface, onInverseSurface;
        QColor card, cardBorder, navigationBar, navigationIndicator, titleBar, titleBarForeground;
        // White text sits on the tab header and the welcome banner (diagonal gradients, start to end).
        QColor headerStart, headerEnd, heroStart, heroEnd;
        // The wide layout's side bar: its fill, the rows not chosen, and the chosen row and city name.
        QColor sideBar, sideBarText, sideBarAccent;
    };

    // The text font of the app, with colour emoji wherever it has no glyph. Called before the first
    // window is created.
    static void installFonts();

    static Palette lightPalette();
    static Palette darkPalette();
    static Palette blend(const Palette& from, const Palette& to, double progress);

    explicit AppTheme(QObject* parent = nullptr);

    QString mode() const { return m_mode; }
    void setMode(const QString& mode);
    bool dark() const { return m_dark; }

    QColor primary() const { return m_now.primary; }
    QColor onPrimary() const { return m_now.onPrimary; }
    QColor primaryContainer() const { return m_now.primaryContainer; }
    QColor onPrimaryContainer() const { return m_now.onPrimaryContainer; }
    QColor secondary() const { return m_now.secondary; }
    QColor secondaryContainer() const { return m_now.secondaryContainer; }
    QColor onSecondaryContainer() const { return m_now.onSecondaryContainer; }
    QColor tertiary() const { return m_now.tertiary; }
    QColor error() const { return m_now.error; }
    QColor background() const { return m_now.background; }
    QColor surface() const { return m_now.surface; }
    QColor surfaceContainer() const { return m_now.surfaceContainer; }
    QColor onSurface() const { return m_now.onSurface; }
    QColor onSurfaceVariant() const { return m_now.onSurfaceVariant; }
    QColor outline() const { return m_now.outline; }
    QColor outlineVariant() const { return m_now.outlineVariant; }
    QColor inverseSurface() const { return m_now.inverseSurface; }
    QColor onInverseSurface() const { return m_now.onInverseSurface; }
    QColor card() const { return m_now.card; }
    QColor cardBorder() const { return m_now.cardBorder; }
    QColor navigationBar() const { return m_now.navigationBar; }
    QColor navigationIndicator() const { return m_now.navigationIndicator; }
    QColor titleBar() const { return m_now.titleBar; }
    QColor titleBarForeground() const { return m_now.titleBarForeground; }
    QColor headerStart() const { return m_now.headerStart; }
    QColor headerEnd() const { return m_now.headerEnd; }
    QColor heroStart() const { return m_now.heroStart; }
    QColor heroEnd() const { return m_now.heroEnd; }
    QColor sideBar() const { return m_now.sideBar; }
    QColor sideBarText() const { return m_now.sideBarText; }
    QColor sideBarAccent() const { return m_now.sideBarAccent; }

    static QColor green() { return QColor(0x1B, 0x7A, 0x3D); }
    static QColor yellow() { return QColor(0xFC, 0xD1, 0x16); }
    static QColor red() { return QColor(0xCE, 0x11, 0x26); }
    static QColor amber() { return QColor(0xF0, 0xA5, 0x00); }
    static QColor darkestGreen() { return QColor(0x0F, 0x24, 0x18); }
    static QColor failure() { return QColor(0xB3, 0x26, 0x1E); }
    // The red of unread counts, a little deeper than #E53935 so that its small white figures stay legible.
    static QColor badge() { return QColor(0xDC, 0x30, 0x2F); }
    static QColor backdropTop() { return QColor(0x0E, 0x54, 0x28); }
    static QColor backdropMiddle() { return QColor(0x12, 0x3B, 0x24); }
    static QColor backdropBottom() { return QColor(0x0F, 0x24, 0x18); }
    static QColor fieldErrorBorder() { return QColor(0xFF, 0x8A, 0x80); }
    static QColor fieldErrorText() { return QColor(0xFF, 0xB4, 0xAB); }
    static QColor chipIdle() { return QColor(0x0D, 0x25, 0x57); }
    static QColor chipIdleBorder() { return QColor(0x8F, 0xB8, 0xFF); }

    static int cardRadius() { return 20; }
    static int inputRadius() { return 14; }
    static int buttonRadius() { return 14; }
    static int buttonMinWidth() { return 64; }
    static int buttonHeight() { return 50; }
    static int buttonFontSize() { return 15; }
    static int chipRadius() { return 30; }
    static int actionRadius() { return 16; }           // sign-in fields and buttons, floating action buttons
    static int entryRadius() { return 12; }            // drawer and side bar entries
    static int themeAnimationMs() { return 200; }
    static int messageMs() { return 4000; }            // how long a short message stays
    static int navBarHeight() { return 80; }           // the narrow home screen's bottom bar

    // Spacing scale, from the tightest gap to the widest margin; pageMargin and the other named margins
    // below stand for their own roles.
    static int spacing2xs() { return 2; }
    static int spacingXs() { return 4; }
    static int spacingS() { return 6; }
    static int spacingM() { return 8; }
    static int spacingL() { return 10; }
    static int spacingXl() { return 12; }
    static int spacing2xl() { return 14; }
    static int spacing3xl() { return 16; }
    static int spacing4xl() { return 20; }
    static int spacing5xl() { return 24; }

    // Font sizes by role, in pixels; buttonFontSize above is the buttons' label.
    static int badgeFontSize() { return 10; }          // counts and tags on badges
    static int smallLabelFontSize() { return 11; }     // chip labels, captions under figures
    static int captionFontSize() { return 12; }        // hints, helper and secondary lines
    static int smallBodyFontSize() { return 13; }      // card details, notes, small chips
    static int bodyFontSize() { return 14; }           // body text, the app's default font
    static int largeBodyFontSize() { return 15; }      // messages in the middle of a page, tile names
    static int subheadingFontSize() { return 16; }     // section headings, list rows, fields, summaries
    static int smallTitleFontSize() { return 17; }     // card titles, drawer entries
    static int titleFontSize() { return 18; }          // the title of an empty page
    static int sheetTitleFontSize() { return 20; }     // sheets and dialogs
    static int largeTitleFontSize() { return 22; }     // title bars, the drawer's brand, figures
    static int smallHeadlineFontSize() { return 24; }  // the headline of a page
    static int tabTitleFontSize() { return 25; }       // the title in a home tab's header
    static int headlineFontSize() { return 26; }       // greetings, the user's name
    static int largeHeadlineFontSize() { return 28; }  // the app's name on its about page
    static int displayFontSize() { return 32; }        // onboarding titles, the compact brand title
    static int largeDisplayFontSize() { return 44; }   // the large brand title

    // Icon sizes; iconSize is the Material icons' own.
    static int tinyIconSize() { return 14; }           // in small chips and a tile's details
    static int smallIconSize() { return 16; }          // in a card's details
    static int inlineIconSize() { return 18; }         // beside a button's or a chip's label
    static int compactIconSize() { return 20; }        // round buttons over pictures, banners, list marks
    static int toolIconSize() { return 22; }           // tool buttons, side bar rows, sign-in fields
    static int iconSize() { return 24; }
    static int largeIconSize() { return 40; }          // a grid tile without picture, the compass arrow
    static int placeholderIconSize() { return 48; }    // a card without picture, a failure
    static int pageIconSize() { return 64; }           // heading a page or an empty list

    // Corner radii of the other surfaces; the controls' own are above.
    static int snackBarRadius() { return 4; }
    static int noticeRadius() { return 8; }            // a message inside a sheet
    static int filterChipRadius() { return 10; }
    static int thumbnailRadius() { return 10; }        // small pictures and the side bar's logo
    static int boxRadius() { return 12; }              // tinted boxes and banners inside a page
    static int frameRadius() { return 16; }            // maps, the scan guide, a card over a map
    static int tileRadius() { return 18; }             // a place in a grid
    static int heroRadius() { return 24; }             // the welcome banner

    // Blur radius of a soft shadow, from a thing lying just above the page to one floating high.
    static int shadowBlurS() { return 6; }
    static int shadowBlurM() { return 8; }
    static int shadowBlurL() { return 10; }
    static int shadowBlurXl() { return 12; }

    // Animation durations.
    static int shortAnimationMs() { return 150; }      // a floating field label, the snack bar
    static int chipAnimationMs() { return 160; }       // an interest chip chosen or dropped
    static int pageDotsAnimationMs() { return 200; }   // the current page's dot growing
    static int navBarAnimationMs() { return 220; }     // the bottom bar hiding or showing
    static int pageTurnMs() { return 250; }            // onboarding, to the next slide
    static int menuGlideMs() { return 300; }           // the menu button gliding to a side
    static int compassTurnMs() { return 300; }         // the direction arrow turning
    static int galleryTurnMs() { return 500; }         // a place's photos turning
    static int brandPanelEntranceMs() { return 700; }  // fading in while rising
    static int glassCardEntranceMs() { return 800; }   // fading in while rising
    static int loaderLapMs() { return 2200; }          // the car's lap round the globe

    static int cardGap() { return 14; }                // between cards, in lists and grids
    static double cardAspect() { return 0.68; }        // width / height of a grid card
    static int pageMargin() { return 24; }             // side margin of wide pages
    static int compactMargin() { return 12; }          // side margin of narrow pages
    static int listSideMargin() { return 16; }         // cards of a one-column list
    static int listBottomInset() { return 96; }        // room below a list for the floating buttons
    static int emptyMessageGap() { return 60; }        // above the text that stands for an empty list
    static int wheelStep() { return 60; }              // one notch of a mouse wheel on a sideways row
    // A pointer that rests this long on a button shows its tooltip; one that taps at once (a page then
    // slides over the button) shows none.
    static int toolTipDelay() { return 600; }
    // Behind a drawer or a sheet, in both themes (the dark style's own dim lightened the page).
    static QColor scrim() { return QColor::fromRgbF(0, 0, 0, 0.54f); }
    // The narrowest phone layout in which every screen still works.
    static int minWindowWidth() { return 360; }
    static int minWindowHeight() { return 560; }

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool platformPrefersDark();
    void updateDark();

    QString m_mode = QStringLiteral("system");
    bool m_dark = false;
    Palette m_from;
    Palette m_to;
    Palette m_now;
    QVariantAnimation m_transition;
};
