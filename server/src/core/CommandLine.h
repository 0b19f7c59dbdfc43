#pragma once

#include "core/Settings.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// kolavia-server [--listen HOST:PORT] [--db sqlite:PATH | --db postgresql://...] [--data-dir DIR]
//                [--seed FILE] [--threads N] [--help] [--version]
// Each value may also come from KOLAVIA_LISTEN, KOLAVIA_DB, KOLAVIA_DATA_DIR,
// KOLAVIA_SEED; a flag wins over its variable.
class CommandLine
{
public:
    enum class Action { Run, Help, Version };

    using Environment = std::function<const char*(const char*)>;

    // Throws CommandLine::Error naming the flag or variable at fault.
    static CommandLine parse(const std::vector<std::string>& arguments, const Environment& environment);

    static std::string usage();

    struct Error : std::runtime_error
    {
        using std::runtime_error::runtime_error;
    };

    Action action = Action::Run;
    Settings settings;

private:
    void apply(const std::string& name, const std::string& value, const std::string& source);
};
