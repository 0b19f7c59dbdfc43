#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// What a Range header asks of a file of `size` bytes. Only a single range of the "bytes" unit is
// served as a part; several ranges, other units and broken syntax get the whole file (RFC 9110 lets a
// server ignore Range), so that no answer ever needs a multipart/byteranges body.
struct ByteRange
{
    enum class Kind { whole, part, unsatisfiable };

    Kind kind = Kind::whole;
    std::uint64_t first = 0;
    std::uint64_t length = 0;   // of the whole file or of the part

    static ByteRange of(std::optional<std::string_view> rangeHeader, std::uint64_t size);

    std::uint64_t last() const { return first + length - 1; }
};
