/*
 * Holds one result row as nullable text cells and converts a cell only when a typed getter asks
 * for it. A column index out of range, an unexpected null and text that does not parse all throw
 * `DatabaseError`. A caller therefore gets either a checked value or an exception, never a
 * default.
 */
#pragma once

#include "db/DatabaseError.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace db {

// A positional parameter; SQL is written with "?" placeholders in both dialects.
using Param = std::variant<std::nullptr_t, std::int64_t, double, std::string>;
using Params = std::vector<Param>;

// One result row. Both drivers deliver cells as text (or null); the typed getters convert.
class Row
{
public:
    explicit Row(std::vector<std::optional<std::string>> cells) : m_cells(std::move(cells)) {}

    std::size_t size() const { return m_cells.size(); }
    // An index out of range throws here as well; it never reads as null.
    bool isNull(std::size_t column) const { return !cell(column); }

    const std::string& text(std::size_t column) const
    {
        const auto& value = cell(column);
        if (!value)
            throw DatabaseError("unexpected null in column " + std::to_string(column));
        return *value;
    }

    std::optional<std::string> optionalText(std::size_t column) const { return cell(column); }

    std::int64_t integer(std::size_t column) const
    {
        const std::string& value = text(column);
        std::int64_t number = 0;
        // `from_chars` accepts no leading spaces or '+', and the whole text must be used: "12abc"
        // throws, and a value beyond int64 gives an error code and also throws.
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (ec != std::errc{} || end != value.data() + value.size())
            throw DatabaseError("column " + std::to_string(column) + " is not an integer");
        return number;
    }

    double real(std::size_t column) const
    {
        const std::string& value = text(column);
        double number = 0;
        // Parsing does not depend on the locale; "1e3" gives 1000.
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (ec != std::errc{} || end != value.data() + value.size())
            throw DatabaseError("column " + std::to_string(column) + " is not a number");
        return number;
    }

    std::optional<std::int64_t> optionalInteger(std::size_t column) const
    {
        // Only a null gives nothing; a non-null cell that is not an integer still throws.
        return isNull(column) ? std::nullopt : std::optional<std::int64_t>(integer(column));
    }

private:
    const std::optional<std::string>& cell(std::size_t column) const
    {
        if (column >= m_cells.size())
            throw DatabaseError("no column " + std::to_string(column));
        return m_cells[column];
    }

    std::vector<std::optional<std::string>> m_cells;
};

using Rows = std::vector<Row>;

} // namespace db
