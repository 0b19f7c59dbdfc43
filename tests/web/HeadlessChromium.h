#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Debian's chromium without a window, as a reader of the public web page: the DOM its scripts left and
// a picture of it. Each call is one browser run with a profile of its own, so no run sees another's
// cache or storage.
class HeadlessChromium
{
public:
    struct Reader
    {
        std::string acceptLanguage = "fr";   // what navigator.languages holds
        bool dark = false;                    // prefers-color-scheme: dark
        int width = 1280;                     // the window, in CSS pixels
        int height = 900;
    };

    // The browser named by KOLAVIA_CHROMIUM, else chromium on the PATH; nothing when there is none.
    static std::optional<std::filesystem::path> find();

    HeadlessChromium(std::filesystem::path binary, std::filesystem::path workFolder);

    // The page's DOM once its scripts and their requests are done, and a PNG of the window into
    // `screenshot` when one is named.
    std::string open(const std::string& url, const Reader& reader,
                     const std::optional<std::filesystem::path>& screenshot = std::nullopt) const;

private:
    // The browser's standard output; throws when it does not end within the time-out.
    std::string run(std::vector<std::string> arguments) const;

    std::filesystem::path m_binary;
    std::filesystem::path m_workFolder;
    mutable int m_runs = 0;
};
