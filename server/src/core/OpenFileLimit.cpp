/*
 * Lifts the soft open-descriptor limit to the hard one. Returns errno's text on failure, and empty
 * on success or when both limits already match.
 */
#include "core/OpenFileLimit.h"

#include <sys/resource.h>

#include <cerrno>
#include <cstring>

std::string raiseOpenFileLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return std::strerror(errno);
    if (limit.rlim_cur == limit.rlim_max)
        return {};
    limit.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
        return std::strerror(errno);
    return {};
}
