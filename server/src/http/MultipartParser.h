#pragma once

// Kept free of Boost and of the rest of the server: the fuzz target compiles this parser alone.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// The head of one part of a multipart/form-data body.
struct MultipartPart
{
    std::string name;                       // the form field, never empty
    std::optional<std::string> fileName;    // present on file parts; only a marker, never a name on disk
    std::string contentType;                // as the client states it, "" when absent; never trusted
    bool isFile() const { return fileName.has_value(); }
};

// Receives the parts as they are parsed: partBegins, any number of partData, partEnds. A sink may throw
// to stop the parse (a refused file, a full disk); the exception leaves feed() unchanged.
class MultipartSink
{
public:
    virtual ~MultipartSink() = default;
    virtual void partBegins(const MultipartPart& part) = 0;
    virtual void partData(std::string_view bytes) = 0;
    virtual void partEnds() = 0;
};

class MultipartError : public std::runtime_error
{
public:
    enum class Problem {
        badStart,           // the body does not open with the boundary of its Content-Type
        badDelimiter,       // something other than "--" or a line end follows a boundary
        badPartHeader,      // a header line that is no "Name: value", folded, or with stray line breaks
        partHeaderTooLarge,
        notFormData,        // no Content-Disposition: form-data, or two of them
        missingName,
        nestedMultipart,    // a part that is itself multipart
        partTooLarge,
        tooManyParts,
        truncated,          // the body ended before the closing boundary
    };

    explicit MultipartError(Problem problem);
    Problem problem() const { return m_problem; }

private:
    Problem m_problem;
};

struct MultipartLimits
{
    std::size_t headerBytes;   // the header block of one part
    std::size_t fieldBytes;    // the value of a part without a file name
    std::size_t fileBytes;     // the bytes of one file part
    std::size_t parts;
};

// A strict, incremental multipart/form-data parser: fed the body in chunks of any size as they arrive,
// it hands parts to the sink and keeps at most one part header block, or one boundary's length of bytes,
// beside the chunk it is given. The body must open with its boundary (no preamble); what follows the
// closing boundary is ignored.
class MultipartParser
{
public:
    MultipartParser(std::string_view boundary, const MultipartLimits& limits, MultipartSink& sink);

    // Throws MultipartError, or what the sink throws; after a throw the parser takes no more input.
    void feed(std::string_view bytes);
    // Throws MultipartError(truncated) unless the closing boundary was seen.
    void finish() const;

    // The boundary of a "multipart/form-data; boundary=..." content type; nothing for any other type or
    // for a missing or invalid boundary (1 to 70 characters of the set RFC 2046 allows).
    static std::optional<std::string> boundaryOf(std::string_view contentType);

private:
    enum class State { firstDelimiter, afterDelimiter, headers, data, epilogue, failed };

    bool step();
    bool readFirstDelimiter();
    bool readAfterDelimiter();
    bool readHeaders();
    bool readData();
    void emit(std::size_t count);
    [[noreturn]] void fail(MultipartError::Problem problem);

    std::string m_delimiter;   // CR LF "--" boundary
    MultipartLimits m_limits;
    MultipartSink& m_sink;
    std::string m_pending;
    State m_state = State::firstDelimiter;
    std::size_t m_parts = 0;
    std::size_t m_partBytes = 0;
    std::size_t m_partLimit = 0;
};
