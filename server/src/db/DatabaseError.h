#pragma once

#include <stdexcept>

namespace db {

// A storage failure: the driver's message, never the statement's parameter values.
class DatabaseError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace db
