#pragma once

#include <stdexcept>

// A record of the backend that does not have the shape its model expects.
class ParseError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
