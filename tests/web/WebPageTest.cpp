/*
 * Checks the public web page end to end. A suite-wide kolavia-server starts on a seed made of the
 * shipped catalogue plus two test places, extra photo rows go into its SQLite database, and each
 * test loads a page in headless chromium and looks for strings in the DOM it printed. WebPageTest
 * keeps the temporary folder, server, port and browser in static members set in SetUpTestSuite;
 * without chromium they stay empty and every test skips. The failure test opens the page from a
 * BrokenCatalogueServer instead, whose data requests fail.
 */
#include "BrokenCatalogueServer.h"
#include "HeadlessChromium.h"
#include "support/ServerProcess.h"

#include <gmock/gmock.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

using testing::HasSubstr;
using testing::Not;

namespace fs = std::filesystem;

namespace {

constexpr auto museumId = "web-page-museum";
constexpr auto markupId = "web-page-markup";
// The markup would set the document title to "pwned" if it ran; the tests check that it appears
// escaped instead.
constexpr auto markupName = R"(<img src=x onerror="document.title='pwned'"><b>Chez Tonton</b>)";

// A place with every field the page shows (its texts in both languages), and one whose texts are markup,
// in French only, and whose map link is a script.
boost::json::array pagePlaces()
{
    // The second place's price of 0 is what the page shows as Gratuit, and its lat and lng feed
    // the coordinates link that replaces its maps_url.
    return {
        boost::json::object{
            {"id", museumId},
            {"name", "Musée de la Page"},
            {"quartier", "Centre administratif"},
            {"category", "museum"},
            {"description", "Masques, tissus et instruments des peuples du Cameroun."},
            {"tags", boost::json::array{"culture"}},
            {"image", "/media/seed/museum.svg"},
            {"avg_price_fcfa", 2500},
            {"best_time", "Le matin"},
            {"popularity", 10},
            {"lat", 3.8667},
            {"lng", 11.5167},
            {"founded_year", 1988},
            {"history", "Installé dans l'ancien palais présidentiel."},
            {"maps_url", "https://www.openstreetmap.org/node/1"},
            {"description_en", "Masks, fabrics and instruments of the peoples of Cameroon."},
            {"best_time_en", "In the morning"},
            {"history_en", "Housed in the former presidential palace."},
        },
        boost::json::object{
            {"id", markupId},
            {"name", markupName},
            {"quartier", "<i>Bastos</i>"},
            {"category", "bar"},
            {"description", "<script>document.title='pwned'</script>Grillades"},
            {"avg_price_fcfa", 0},
            {"best_time", "Soir"},
            {"lat", 3.89},
            {"lng", 11.51},
            {"history", R"html(<a href="javascript:alert(1)">lien</a>)html"},
            {"maps_url", "javascript:alert(1)"},
        },
    };
}

std::string readFile(const fs::path& file)
{
    // Binary mode keeps the bytes as stored, so the JSON text reaches the parser unchanged.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped catalogue lies beside the server binary, where the server itself finds it.
fs::path shippedData()
{
    const char* server = std::getenv("KOLAVIA_SERVER_BIN");
    // Without KOLAVIA_SERVER_BIN the path is empty and this gives the relative path "data".
    return fs::path(server ? server : "").parent_path() / "data";
}

// The shipped catalogue and the page's places, with the shipped pictures beside it.
fs::path writeSeed(const fs::path& folder)
{
    fs::create_directories(folder);
    // The shipped places come first and the two test places follow; the result is the seed the
    // server is started with.
    boost::json::array places = boost::json::parse(readFile(shippedData() / "destinations.json")).as_array();
    for (boost::json::value& place : pagePlaces())
        places.push_back(std::move(place));
    std::ofstream(folder / "destinations.json") << boost::json::serialize(places);
    // The link targets an absolute path so it resolves from inside the temporary folder;
    // create_directory_symlink throws if the link already exists.
    fs::create_directory_symlink(fs::absolute(shippedData() / "media"), folder / "media");
    return folder / "destinations.json";
}

// Photos added to a place the way uploads add them: rows of the server's own database, which the
// catalogue shows after the main picture, oldest first.
void addPhotos(const fs::path& database, const std::string& placeId, const std::vector<std::string>& paths)
{
    sqlite3* connection = nullptr;
    // An ASSERT_ inside a void helper only returns from this helper on failure; the caller goes on
    // running.
    ASSERT_EQ(sqlite3_open(database.c_str(), &connection), SQLITE_OK);
    // The 5-second busy timeout lets inserts wait while the running server holds a lock on the
    // same file.
    sqlite3_busy_timeout(connection, 5000);
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(connection,
                                 "INSERT INTO destination_photos (id, destination_id, path, uploaded_by, created_at) "
                                 "VALUES (?, ?, ?, NULL, ?)",
                                 -1, &insert, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(connection);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Ids are the place id with -photo-0, -photo-1 and so on; created_at is 1, 2, ... in list
        // order, so the rows sort in the order given.
        const std::string id = placeId + "-photo-" + std::to_string(i);
        sqlite3_bind_text(insert, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, placeId.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, paths[i].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 4, static_cast<sqlite3_int64>(i + 1));
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE) << sqlite3_errmsg(connection);
        // reset lets the one prepared statement take the next row's bindings; SQLITE_TRANSIENT
        // made SQLite copy each text, so the temporary id may go out of scope.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(connection);
}

fs::path screenshotFolder()
{
    const char* named = std::getenv("KOLAVIA_SCREENSHOT_DIR");
    // KOLAVIA_SCREENSHOT_DIR when set and not empty, else screenshots under the current folder;
    // created on each call if missing.
    const fs::path folder = named && *named ? fs::path(named) : fs::current_path() / "screenshots";
    fs::create_directories(folder);
    return folder;
}

// The text inside the first <tag ...> of the DOM, as serialized (markup in text stays escaped).
std::string elementText(const std::string& dom, const std::string& tag)
{
    // In <h1 class="x">Kolavia</h1> the text between the first '>' after <h1 and </h1> is Kolavia;
    // a missing opening or closing tag gives an empty string.
    const auto open = dom.find("<" + tag);
    if (open == std::string::npos)
        return {};
    const auto start = dom.find('>', open);
    const auto end = dom.find("</" + tag + ">", start);
    return start == std::string::npos || end == std::string::npos ? std::string() : dom.substr(start + 1, end - start - 1);
}

} // namespace

// One server and one work folder for the suite; each test opens the page in its own browser run.
class WebPageTest : public testing::Test
{
public:
    static void SetUpTestSuite()
    {
        // Without a browser the suite returns before starting anything, leaving s_browser null so
        // that SetUp skips each test and TearDownTestSuite finds s_folder empty.
        const auto browser = HeadlessChromium::find();
        if (!browser)
            return;
        char pattern[] = "/tmp/kolavia-web-page.XXXXXX";
        // mkdtemp replaces the XXXXXX of pattern in place, which is why pattern is a writable
        // array.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        s_folder = pattern;
        const fs::path seed = writeSeed(s_folder / "seed");
        // Port 0 leaves the port to the system; waitUntilListening reads it from the server's
        // first line, or gives 0 if that line never comes.
        s_server = std::make_unique<ServerProcess>(std::vector<std::string>{
            "--listen", "127.0.0.1:0", "--db", "sqlite:" + (s_folder / "kolavia.db").string(), "--data-dir",
            (s_folder / "data").string(), "--seed", seed.string()});
        s_port = s_server->waitUntilListening();
        // The main picture again among the others: the page shows it once.
        addPhotos(s_folder / "kolavia.db", museumId, {"/media/seed/attraction.svg", "/media/seed/museum.svg"});
        // The browser's profiles go in the same temporary folder, so TearDownTestSuite removes
        // them with it.
        s_browser = std::make_unique<HeadlessChromium>(*browser, s_folder);
    }

    static void TearDownTestSuite()
    {
        // The browser goes first, then the server, whose destructor kills it unless waitForExit
        // saw it end; the folder is removed last, errors ignored.
        s_browser.reset();
        s_server.reset();
        std::error_code ec;
        if (!s_folder.empty())
            fs::remove_all(s_folder, ec);
    }

protected:
    void SetUp() override
    {
        if (!s_browser)
            GTEST_SKIP() << "chromium is not installed: the page is not opened";
        // Port 0 means the server's first line was not the listening line.
        ASSERT_NE(s_port, 0) << "kolavia-server did not start";
    }

    // The page at `address` (after /app/) as `reader` sees it; with `picture`, also <picture>.png.
    std::string open(const std::string& address, const HeadlessChromium::Reader& reader,
                     const std::string& picture = {}, unsigned short port = s_port) const
    {
        const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/app/" + address;
        if (picture.empty())
            return s_browser->open(url, reader);
        // A picture named place_fr_400 is saved as web_page_place_fr_400.png in the screenshot
        // folder; an empty picture takes no screenshot at all.
        const fs::path file = screenshotFolder() / ("web_page_" + picture + ".png");
        std::string dom = s_browser->open(url, reader, file);
        EXPECT_TRUE(fs::exists(file)) << "no screenshot " << file;
        return dom;
    }

    static unsigned short port() { return s_port; }

    static HeadlessChromium::Reader french(int width, bool dark = false)
    {
        // Both readers keep a height of 900 and list a regional tag before the plain one.
        return {"fr-FR,fr", dark, width, 900};
    }

    static HeadlessChromium::Reader english(int width, bool dark = false)
    {
        return {"en-GB,en", dark, width, 900};
    }

private:
    static inline fs::path s_folder;
    static inline std::unique_ptr<ServerProcess> s_server;
    static inline unsigned short s_port = 0;
    static inline std::unique_ptr<HeadlessChromium> s_browser;
};

TEST_F(WebPageTest, APlaceShowsItsNameCategoryPricePhotosAndHistoryInFrench)
{
    const std::string dom = open(std::string("#/d/") + museumId, french(400), "place_fr_400");

    EXPECT_THAT(dom, HasSubstr(R"(<html lang="fr")"));
    EXPECT_EQ(elementText(dom, "h1"), "Musée de la Page");
    EXPECT_EQ(elementText(dom, "title"), "Musée de la Page · Kolavia");
    EXPECT_THAT(dom, HasSubstr("</span>Musées</p>"));
    EXPECT_THAT(dom, HasSubstr("</span>Centre administratif</p>"));
    EXPECT_THAT(dom, HasSubstr("<dt>Budget moyen</dt>"));
    // avg_price_fcfa 2500 is shown with a space between thousands: 2 500 FCFA.
    EXPECT_THAT(dom, HasSubstr("</svg>2 500 FCFA</dd>"));
    EXPECT_THAT(dom, HasSubstr("</svg>Le matin</dd>"));
    EXPECT_THAT(dom, HasSubstr("Masques, tissus et instruments des peuples du Cameroun."));
    EXPECT_THAT(dom, HasSubstr("Fondé en 1988"));
    EXPECT_THAT(dom, HasSubstr("Installé dans l'ancien palais présidentiel."));
    EXPECT_THAT(dom, Not(HasSubstr("Masks, fabrics")));
    // The main photo and the other one, the repeated path shown once, each under the server's address.
    EXPECT_THAT(dom, HasSubstr(R"(/media/seed/museum.svg" alt="Musée de la Page — photo 1 sur 2")"));
    EXPECT_THAT(dom, HasSubstr(R"(/media/seed/attraction.svg" alt="Musée de la Page — photo 2 sur 2")"));
    EXPECT_THAT(dom, Not(HasSubstr("sur 3")));
    EXPECT_THAT(dom, HasSubstr(R"(href="https://www.openstreetmap.org/node/1")"));
}

TEST_F(WebPageTest, APlaceIsInEnglishWhenTheBrowserPrefersEnglish)
{
    const std::string dom = open(std::string("#/d/") + museumId, english(1280), "place_en_1280");

    EXPECT_THAT(dom, HasSubstr(R"(<html lang="en")"));
    // The name has no English version, so the h1 is the same in both languages.
    EXPECT_EQ(elementText(dom, "h1"), "Musée de la Page");
    EXPECT_THAT(dom, HasSubstr("</span>Museums</p>"));
    EXPECT_THAT(dom, HasSubstr("<dt>Average budget</dt>"));
    EXPECT_THAT(dom, HasSubstr("</svg>2 500 FCFA</dd>"));
    EXPECT_THAT(dom, HasSubstr("Founded in 1988"));
    EXPECT_THAT(dom, HasSubstr(R"(alt="Musée de la Page — photo 1 of 2")"));
    // The place's own texts come in English from the server, asked in the browser's languages.
    EXPECT_THAT(dom, HasSubstr("Masks, fabrics and instruments of the peoples of Cameroon."));
    EXPECT_THAT(dom, HasSubstr("<dt>Best time</dt>"));
    EXPECT_THAT(dom, HasSubstr("</svg>In the morning</dd>"));
    EXPECT_THAT(dom, HasSubstr("Housed in the former presidential palace."));
    EXPECT_THAT(dom, Not(HasSubstr("Masques, tissus")));
    EXPECT_THAT(dom, Not(HasSubstr("Le matin")));
}

// The page's headings and the place's texts are in one language: the one of the browser's list that the
// page and the server speak, French when it lists neither. A place without English texts shows its French.
TEST_F(WebPageTest, ThePlacesTextsAreInTheLanguageOfThePage)
{
    struct Case
    {
        std::string name;
        HeadlessChromium::Reader reader;
        std::string id;
        std::vector<std::string> shown;
        std::vector<std::string> notShown;
    };
    // Each case names a reader, a place and strings that must and must not be in its DOM;
    // marche-mokolo is a place of the shipped catalogue.
    const std::vector<Case> cases{
        {"a shipped place to an American browser", {"en-US", false, 1280, 900}, "marche-mokolo",
         {R"(<html lang="en")", "<dt>Best time</dt>", "</svg>During the day, ideally in the morning</dd>",
          "The largest and liveliest of Yaoundé's markets."},
         {"Le plus grand", "En journée"}},
        {"a place in French only to an English browser", english(400), markupId,
         {R"(<html lang="en")", "<dt>Best time</dt>", "</svg>Soir</dd>", "&lt;/script&gt;Grillades"},
         {"<dt>Meilleur moment</dt>"}},
        {"a browser listing neither language", {"de-DE,de", false, 400, 900}, museumId,
         {R"(<html lang="fr")", "<dt>Meilleur moment</dt>", "</svg>Le matin</dd>", "Masques, tissus"},
         {"Masks, fabrics", "Best time"}},
        {"English listed after another language", {"de-DE,en-US", false, 400, 900}, museumId,
         {R"(<html lang="en")", "<dt>Best time</dt>", "</svg>In the morning</dd>", "Masks, fabrics"},
         {"Masques, tissus", "Meilleur moment"}},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the case's name to every failure reported in this iteration.
        SCOPED_TRACE(c.name);
        const std::string dom = open("#/d/" + c.id, c.reader);
        for (const std::string& text : c.shown)
            EXPECT_THAT(dom, HasSubstr(text));
        for (const std::string& text : c.notShown)
            EXPECT_THAT(dom, Not(HasSubstr(text)));
    }
}

TEST_F(WebPageTest, MarkupInAPlaceIsShownAsText)
{
    const std::string dom = open(std::string("#/d/") + markupId, french(400, true), "markup_dark_400");

    // The serialized DOM escapes < and > in text, so markup inserted as text shows up as &lt; and
    // &gt;.
    EXPECT_EQ(elementText(dom, "h1"),
              R"(&lt;img src=x onerror="document.title='pwned'"&gt;&lt;b&gt;Chez Tonton&lt;/b&gt;)");
    EXPECT_THAT(dom, HasSubstr("&lt;i&gt;Bastos&lt;/i&gt;"));
    EXPECT_THAT(dom, HasSubstr("&lt;script&gt;document.title='pwned'&lt;/script&gt;Grillades"));
    EXPECT_THAT(dom, Not(HasSubstr("<b>Chez Tonton")));
    EXPECT_THAT(dom, Not(HasSubstr("<i>Bastos")));
    EXPECT_THAT(dom, Not(HasSubstr("pwned</title>")));
    // The title carries the name as plain text; the check above shows no script replaced it with
    // pwned.
    EXPECT_THAT(elementText(dom, "title"), HasSubstr("Chez Tonton"));
    EXPECT_THAT(dom, Not(testing::ContainsRegex(R"(<a [^>]*href="javascript:)")));
    // A map link that is no web address gives way to the place's coordinates.
    EXPECT_THAT(dom, HasSubstr(R"(href="https://www.openstreetmap.org/?mlat=3.890000&amp;mlon=11.510000#map=17/3.890000/11.510000")"));
    EXPECT_THAT(dom, HasSubstr("</svg>Gratuit</dd>"));
}

TEST_F(WebPageTest, AnUnknownPlaceSaysSoAndLeadsBackToThePage)
{
    const std::string dom = open("#/d/no-such-place", french(400), "not_found_400");

    EXPECT_EQ(elementText(dom, "h1"), "Lieu introuvable");
    EXPECT_THAT(dom, HasSubstr(R"(<a class="button" href="/app/">)"));
    EXPECT_EQ(elementText(open("#/d/no-such-place", english(400)), "h1"), "Place not found");
}

TEST_F(WebPageTest, ATripLinkIsNotAvailableYet)
{
    // A trip link such as #/i/42 leads to a placeholder page with a way back to /app/.
    const std::string dom = open("#/i/42", french(1280), "trip_1280");

    EXPECT_EQ(elementText(dom, "h1"), "Pas encore disponible");
    EXPECT_THAT(dom, HasSubstr(R"(<a class="button" href="/app/">)"));
}

TEST_F(WebPageTest, WithoutALinkThePageIntroducesTheApp)
{
    // An empty address opens /app/ itself, the landing page.
    const std::string french400 = open("", french(400), "landing_400");
    EXPECT_EQ(elementText(french400, "h1"), "Kolavia");
    EXPECT_THAT(french400, HasSubstr("Votre compagnon de voyage à Yaoundé"));

    // The first language of the browser's list that the page speaks wins.
    const std::string english1280 = open("", {"de-DE,en-US", true, 1280, 900}, "landing_en_dark_1280");
    EXPECT_THAT(english1280, HasSubstr(R"(<html lang="en")"));
    EXPECT_THAT(english1280, HasSubstr("Your travel companion in Yaoundé"));
}

TEST_F(WebPageTest, ACatalogueThatFailsGivesAMessageNotABlankPage)
{
    struct Case
    {
        BrokenCatalogueServer::Failure failure;
        const char* message;
        const char* picture;
    };
    // The second case has no picture, so only the first takes a screenshot.
    const Case cases[] = {
        {BrokenCatalogueServer::Failure::serviceUnavailable, "Une erreur est survenue. Réessayez.", "error_400"},
        {BrokenCatalogueServer::Failure::connectionClosed,
         "Impossible de contacter le serveur. Vérifiez votre connexion.", ""},
    };
    for (const Case& failing : cases) {
        SCOPED_TRACE(failing.message);
        // port() is the real server, from which the page's files are copied; the page is then
        // opened on the broken server's port, where every data request fails. The broken server
        // stops at the end of each iteration.
        const BrokenCatalogueServer broken(port(), failing.failure);
        const std::string dom = open(std::string("#/d/") + museumId, french(400), failing.picture, broken.port());

        // Both failures give the same heading and retry button; only the message tells a 503 from
        // a closed connection.
        EXPECT_EQ(elementText(dom, "h1"), "Impossible d’afficher ce lieu");
        EXPECT_THAT(dom, HasSubstr(failing.message));
        EXPECT_THAT(dom, HasSubstr(R"(<button class="button" type="button">Réessayer</button>)"));
    }
}
