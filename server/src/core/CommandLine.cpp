/*
 * Turns program arguments and environment variables into a CommandLine. parse() first gathers each
 * option's environment value and then lets any flag overwrite it, recording beside each value the
 * flag or variable it came from so that an error can name it. Only after everything is gathered
 * does apply() check each value and store it in Settings, with the data folder default already in
 * place. The database URL falls back to a file under the final data folder only once all values
 * are applied. --help and --version end parsing at once, and nothing gathered so far is checked.
 */
#include "core/CommandLine.h"

#include <boost/asio/ip/address.hpp>

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>

namespace {

// Pairs a flag with the environment variable that may supply it.
struct Option
{
    const char* flag;
    const char* variable;   // nullptr when only the flag exists
};

// The accepted flags: parse() rejects every other argument and reads the variable of each row that
// names one. --help, -h and --version are matched before this table is consulted.
const Option options[] = {
    {"--listen", "KOLAVIA_LISTEN"},
    {"--db", "KOLAVIA_DB"},
    {"--data-dir", "KOLAVIA_DATA_DIR"},
    {"--seed", "KOLAVIA_SEED"},
    {"--threads", nullptr},
    {"--max-failed-logins", "KOLAVIA_MAX_FAILED_LOGINS"},
    {"--max-registrations", "KOLAVIA_MAX_REGISTRATIONS"},
    {"--max-connections-per-address", "KOLAVIA_MAX_CONNECTIONS_PER_ADDRESS"},
    {"--trusted-proxy", "KOLAVIA_TRUSTED_PROXY"},
    // Flag only: a variable left set in a real deployment would weaken every new password hash.
    {"--password-hash-cost", nullptr},
};

bool startsWith(std::string_view text, std::string_view prefix)
{
    // substr clamps to the text's length, so a text shorter than the prefix just compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

std::optional<int> parseInt(std::string_view text)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "12x" stops early and fails the end check, "" and "+5" fail
    // to parse, and values beyond int give result_out_of_range. A leading '-' parses, and callers
    // refuse negatives themselves.
    if (ec != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// `invalid` is apply()'s lambda, so the thrown Error names the flag or variable. "0" and "-3" are
// refused as well as non-numbers.
template <typename Invalid>
int positiveLimit(std::string_view text, const Invalid& invalid)
{
    const auto value = parseInt(text);
    if (!value || *value < 1)
        throw invalid("a whole number of at least 1");
    return *value;
}

// Comma-separated IP addresses in the spelling peer addresses are compared in (IPv4-mapped IPv6 as IPv4).
template <typename Invalid>
std::vector<std::string> addressList(std::string_view text, const Invalid& invalid)
{
    std::vector<std::string> addresses;
    while (!text.empty()) {
        const auto comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        // With no comma left, the rest becomes empty and the loop ends. A trailing comma ends it
        // the same way, but ",," yields an empty item, which make_address refuses.
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        // Only spaces are trimmed; a tab stays part of the item and makes it invalid.
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ')
            item.remove_suffix(1);
        boost::system::error_code ec;
        auto address = boost::asio::ip::make_address(std::string(item), ec);
        if (ec)
            throw invalid("IP addresses separated by commas");
        if (address.is_v6() && address.to_v6().is_v4_mapped())
            address = boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, address.to_v6());
        addresses.push_back(address.to_string());
    }
    // Reached only for an empty value, such as "--trusted-proxy=", since an empty variable is
    // skipped before this point.
    if (addresses.empty())
        throw invalid("IP addresses separated by commas");
    return addresses;
}

// An empty variable counts as unset. With neither variable set, the result is a relative folder
// under the working directory.
std::string defaultDataDir(const CommandLine::Environment& environment)
{
    const char* xdg = environment("XDG_DATA_HOME");
    if (xdg && *xdg)
        return std::string(xdg) + "/kolavia-server";
    const char* home = environment("HOME");
    if (home && *home)
        return std::string(home) + "/.local/share/kolavia-server";
    return "kolavia-server-data";
}

} // namespace

std::string CommandLine::usage()
{
    return "Usage: kolavia-server [options]\n"
           "\n"
           "  --listen HOST:PORT   address to serve on (default 127.0.0.1:8000; port 0 picks a free one)\n"
           "  --db URL             sqlite:PATH or postgresql://... (default sqlite:<data dir>/kolavia.db)\n"
           "  --data-dir DIR       folder for the database and uploads\n"
           "                       (default $XDG_DATA_HOME/kolavia-server, or ~/.local/share/kolavia-server)\n"
           "  --seed FILE          catalogue loaded into an empty database; its pictures are read from\n"
           "                       media/seed/ beside it (default data/destinations.json beside this\n"
           "                       program, else ../share/kolavia-server/destinations.json)\n"
           "  --threads N          worker threads (default: one per core)\n"
           "  --max-failed-logins N\n"
           "                       wrong passwords per client address in 15 minutes before sign-in\n"
           "                       is refused for a while (default 10)\n"
           "  --max-registrations N\n"
           "                       new accounts per client address per hour (default 10)\n"
           "  --max-connections-per-address N\n"
           "                       connections open at once from one client address (default 256)\n"
           "  --trusted-proxy ADDRESS[,ADDRESS...]\n"
           "                       load balancers whose X-Forwarded-For header names the client address\n"
           "                       (default none: the header is ignored)\n"
           "  --password-hash-cost interactive|test\n"
           "                       work of each new password hash (default interactive); test is\n"
           "                       libsodium's minimum, for test servers only, and said so at start\n"
           "  --help               show this text\n"
           "  --version            show the version\n"
           "\n"
           "Environment: KOLAVIA_LISTEN, KOLAVIA_DB, KOLAVIA_DATA_DIR, KOLAVIA_SEED,\n"
           "KOLAVIA_MAX_FAILED_LOGINS, KOLAVIA_MAX_REGISTRATIONS, KOLAVIA_MAX_CONNECTIONS_PER_ADDRESS,\n"
           "KOLAVIA_TRUSTED_PROXY (flags win).\n";
}

CommandLine CommandLine::parse(const std::vector<std::string>& arguments, const Environment& environment)
{
    // Keyed by flag, so a later write for the same flag replaces an earlier one: variables are
    // stored first, then flags in order, and the last of a repeated flag wins.
    std::map<std::string, std::pair<std::string, std::string>> values;   // flag -> (value, source)
    for (const Option& option : options) {
        if (!option.variable)
            continue;
        const char* value = environment(option.variable);
        // An empty variable is ignored, as if it were unset.
        if (value && *value)
            values[option.flag] = {value, option.variable};
    }

    CommandLine result;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string argument = arguments[i];
        // Returns before any gathered value is checked, so a bad KOLAVIA_ variable does not stop
        // --help or --version.
        if (argument == "--help" || argument == "-h") {
            result.action = Action::Help;
            return result;
        }
        if (argument == "--version") {
            result.action = Action::Version;
            return result;
        }
        std::optional<std::string> inlineValue;
        // Only a "--name=value" argument is split, at its first '=', so the value may itself
        // contain '='. "--seed=" gives an empty value, which apply() then refuses.
        if (const auto equals = argument.find('='); startsWith(argument, "--") && equals != std::string::npos) {
            inlineValue = argument.substr(equals + 1);
            argument.resize(equals);
        }
        const bool known = std::any_of(std::begin(options), std::end(options),
                                       [&](const Option& option) { return argument == option.flag; });
        // Single-dash spellings other than -h land here.
        if (!known)
            throw Error("unknown option '" + argument + "'");
        if (!inlineValue) {
            // A flag given as the last argument has no value. Otherwise the next argument is taken
            // as it stands, even one starting with "--": "--seed --threads" sets the seed to
            // "--threads".
            if (i + 1 >= arguments.size())
                throw Error("option " + argument + " needs a value");
            inlineValue = arguments[++i];
        }
        values[argument] = {*inlineValue, argument};
    }

    // Set before applying, so --data-dir or KOLAVIA_DATA_DIR replaces it.
    result.settings.dataDir = defaultDataDir(environment);
    // std::map walks flags in alphabetical order, not command-line order, so of several bad values
    // the first in that order is the one reported.
    for (const auto& [flag, value] : values)
        result.apply(flag, value.first, value.second);
    // Done after every value is applied so that it uses the final folder: "--data-dir /srv/k"
    // gives "sqlite:/srv/k/kolavia.db".
    if (result.settings.database.empty())
        result.settings.database = "sqlite:" + result.settings.dataDir + "/kolavia.db";
    return result;
}

// `name` is always a flag from the options table; a name matching no branch is ignored. `source`
// is the flag or variable the value came from.
void CommandLine::apply(const std::string& name, const std::string& value, const std::string& source)
{
    // Builds, for example, "invalid value for KOLAVIA_LISTEN: expected HOST:PORT".
    const auto invalid = [&](const std::string& expected) {
        return Error("invalid value for " + source + ": expected " + expected);
    };

    if (name == "--listen") {
        // The last colon splits host from port, so "[::1]:8080" gives host "[::1]" and port
        // "8080". ":8000" has no host and is refused.
        const auto colon = value.rfind(':');
        if (colon == std::string::npos || colon == 0)
            throw invalid("HOST:PORT");
        std::string host = value.substr(0, colon);
        // The brackets of an IPv6 host are dropped: "[::1]" becomes "::1".
        if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
            host = host.substr(1, host.size() - 2);
        const auto port = parseInt(std::string_view(value).substr(colon + 1));
        // An empty port such as "host:" fails parseInt. Port 0 is allowed.
        if (host.empty() || !port || *port < 0 || *port > 65535)
            throw invalid("HOST:PORT with a port from 0 to 65535");
        settings.listenHost = host;
        settings.listenPort = static_cast<unsigned short>(*port);
    } else if (name == "--db") {
        // "sqlite:" alone is refused. For the PostgreSQL schemes only the prefix is checked.
        const bool sqlite = startsWith(value, "sqlite:") && value.size() > std::string_view("sqlite:").size();
        if (!sqlite && !startsWith(value, "postgresql://") && !startsWith(value, "postgres://"))
            throw invalid("sqlite:PATH or postgresql://...");
        settings.database = value;
    } else if (name == "--data-dir") {
        if (value.empty())
            throw invalid("a folder");
        settings.dataDir = value;
    } else if (name == "--seed") {
        if (value.empty())
            throw invalid("a file");
        settings.seedFile = value;
    } else if (name == "--threads") {
        const auto threads = parseInt(value);
        if (!threads || *threads < 1 || *threads > constants::maxThreads)
            throw invalid("a number from 1 to " + std::to_string(constants::maxThreads));
        settings.threads = *threads;
    } else if (name == "--max-failed-logins") {
        settings.auth.maxFailedLogins = positiveLimit(value, invalid);
    } else if (name == "--max-registrations") {
        settings.auth.maxRegistrations = positiveLimit(value, invalid);
    } else if (name == "--max-connections-per-address") {
        // positiveLimit returns at least 1, so the cast to size_t cannot wrap.
        settings.http.connectionsPerAddress = static_cast<std::size_t>(positiveLimit(value, invalid));
    } else if (name == "--trusted-proxy") {
        settings.trustedProxies = addressList(value, invalid);
    } else if (name == "--password-hash-cost") {
        // Matching is exact and case-sensitive: "Test" is refused.
        if (value == "interactive")
            settings.password.hashCost = PasswordHashCost::interactive;
        else if (value == "test")
            settings.password.hashCost = PasswordHashCost::test;
        else
            throw invalid("interactive or test");
    }
}
