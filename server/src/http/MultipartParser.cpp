/*
 * Streams a multipart/form-data body through a state machine. feed appends each chunk to a pending
 * buffer, then steps from the first boundary through each part's header block and data to the
 * closing boundary. Parts are reported to a sink as partBegins, partData and partEnds. Part data
 * goes out as soon as it can no longer be the start of a boundary, so no part has to sit whole in
 * memory. Limits on header size, part count and part size are checked as bytes arrive. Any error
 * is thrown as a MultipartError and leaves the parser failed, and finish tells whether the closing
 * boundary was seen.
 */
#include "http/MultipartParser.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using Problem = MultipartError::Problem;

constexpr std::string_view crlf = "\r\n";
constexpr std::string_view closeMark = "--";
// Longest boundary that boundaryOf accepts.
constexpr std::size_t maxBoundaryLength = 70;
constexpr std::size_t maxPaddingBytes = 64;   // spaces and tabs allowed after a boundary

// ASCII-only lower-casing, independent of the C locale.
char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return lower(x) == lower(y);
    });
}

bool isWhitespace(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isWhitespace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isWhitespace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Characters allowed in a header token; used for media types, parameter names and unquoted values.
bool isTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isToken(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

// A space is allowed here, but boundaryOf refuses one at the end of the boundary.
bool isBoundaryChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return std::string_view("'()+_,-./:=? ").find(c) != std::string_view::npos;
}

// "type/subtype; a=b; c="d"": the lower-cased type and its parameters (names lower-cased), or nothing
// when the syntax is broken. Quoted values may hold any character but CR, LF and NUL.
struct HeaderValue
{
    std::string type;
    std::vector<std::pair<std::string, std::string>> parameters;

    // Linear search. parseHeaderValue refuses repeated names, so the first match is the only one.
    const std::string* parameter(std::string_view name) const
    {
        for (const auto& [key, value] : parameters) {
            if (key == name)
                return &value;
        }
        return nullptr;
    }
};

// Expects text to start at the opening quote and advances it past the closing one: `"a\"b"; x`
// gives a"b and leaves `; x`. A backslash takes the next character literally, and an unterminated
// string gives nothing.
std::optional<std::string> quotedString(std::string_view& text)
{
    std::string value;
    text.remove_prefix(1);
    while (!text.empty()) {
        char c = text.front();
        text.remove_prefix(1);
        if (c == '"')
            return value;
        if (c == '\\') {
            if (text.empty())
                return std::nullopt;
            c = text.front();
            text.remove_prefix(1);
        }
        if (c == '\r' || c == '\n' || c == '\0')
            return std::nullopt;
        value.push_back(c);
    }
    return std::nullopt;
}

std::optional<HeaderValue> parseHeaderValue(std::string_view text)
{
    HeaderValue result;
    const auto semicolon = text.find(';');
    const std::string_view type = trimmed(text.substr(0, semicolon));
    const auto slash = type.find('/');
    // A type without a slash, such as "form-data", is accepted; with a slash, both sides must be
    // tokens.
    if (!isToken(type.substr(0, slash)) || (slash != std::string_view::npos && !isToken(type.substr(slash + 1))))
        return std::nullopt;
    std::transform(type.begin(), type.end(), std::back_inserter(result.type), lower);
    // Keeps the leading semicolon so the loop below handles every parameter the same way.
    text = semicolon == std::string_view::npos ? std::string_view{} : text.substr(semicolon);

    for (;;) {
        text = trimmed(text);
        if (text.empty())
            return result;
        if (text.front() != ';')
            return std::nullopt;
        text = trimmed(text.substr(1));
        // A trailing ";" with nothing after it is tolerated.
        if (text.empty())
            return result;
        const auto equals = text.find('=');
        if (equals == std::string_view::npos)
            return std::nullopt;
        const std::string_view name = trimmed(text.substr(0, equals));
        if (!isToken(name))
            return std::nullopt;
        text = trimmed(text.substr(equals + 1));
        std::string value;
        if (!text.empty() && text.front() == '"') {
            auto quoted = quotedString(text);
            if (!quoted)
                return std::nullopt;
            value = std::move(*quoted);
        } else {
            // An unquoted value stops at the first non-token character. The loop then demands ';'
            // or the end, so "a=b c" fails.
            const auto end = std::find_if(text.begin(), text.end(), [](char c) { return !isTokenChar(c); });
            value.assign(text.begin(), end);
            if (value.empty())
                return std::nullopt;
            text.remove_prefix(static_cast<std::size_t>(end - text.begin()));
        }
        std::string key;
        std::transform(name.begin(), name.end(), std::back_inserter(key), lower);
        // Repeated names fail even when they differ only in case, since keys are already
        // lower-cased.
        if (result.parameter(key))
            return std::nullopt;
        result.parameters.emplace_back(std::move(key), std::move(value));
    }
}

// Takes the header block without its closing blank line. Headers other than Content-Disposition
// and Content-Type are checked for syntax and then ignored.
MultipartPart parsePartHeaders(std::string_view block)
{
    MultipartPart part;
    bool hasDisposition = false;
    while (!block.empty()) {
        const auto end = block.find(crlf);
        const std::string_view line = block.substr(0, end);
        block = end == std::string_view::npos ? std::string_view{} : block.substr(end + crlf.size());
        const auto colon = line.find(':');
        // Splitting on CRLF leaves only a lone CR or LF, or a NUL, to catch here. An empty line
        // fails for lack of a colon.
        if (colon == std::string_view::npos || !isToken(line.substr(0, colon))
            || line.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
            throw MultipartError(Problem::badPartHeader);
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = trimmed(line.substr(colon + 1));

        if (equalsIgnoringCase(name, "Content-Disposition")) {
            const auto disposition = parseHeaderValue(value);
            // A second Content-Disposition is refused, as is one whose type is not form-data.
            if (hasDisposition || !disposition || disposition->type != "form-data")
                throw MultipartError(Problem::notFormData);
            hasDisposition = true;
            if (const auto* fieldName = disposition->parameter("name"))
                part.name = *fieldName;
            // A plain filename wins over filename*, whose value is kept as written.
            if (const auto* fileName = disposition->parameter("filename"))
                part.fileName = *fileName;
            else if (const auto* extended = disposition->parameter("filename*"))
                part.fileName = *extended;
        } else if (equalsIgnoringCase(name, "Content-Type")) {
            const auto type = parseHeaderValue(value);
            if (!type)
                throw MultipartError(Problem::badPartHeader);
            if (type->type.starts_with("multipart/"))
                throw MultipartError(Problem::nestedMultipart);
            // The original header text is stored, not the lower-cased parse.
            part.contentType = std::string(value);
        }
    }
    if (!hasDisposition)
        throw MultipartError(Problem::notFormData);
    if (part.name.empty())
        throw MultipartError(Problem::missingName);
    return part;
}

} // namespace

// The what() text is the same for every problem; callers read the problem code instead.
MultipartError::MultipartError(Problem problem)
    : std::runtime_error("malformed multipart body")
    , m_problem(problem)
{
}

// With boundary "xyz", m_delimiter is "\r\n--xyz", so the line end before a boundary belongs to
// the delimiter, not to the part's data.
MultipartParser::MultipartParser(std::string_view boundary, const MultipartLimits& limits, MultipartSink& sink)
    : m_delimiter(std::string(crlf) + std::string(closeMark) + std::string(boundary))
    , m_limits(limits)
    , m_sink(sink)
    // The first boundary has no line end before it: one is assumed, so every boundary looks alike.
    , m_pending(crlf)
{
}

std::optional<std::string> MultipartParser::boundaryOf(std::string_view contentType)
{
    // The type is compared lower-cased, so "Multipart/Form-Data; boundary=xyz" gives "xyz"; a
    // quoted boundary comes back without its quotes.
    const auto value = parseHeaderValue(contentType);
    if (!value || value->type != "multipart/form-data")
        return std::nullopt;
    const std::string* boundary = value->parameter("boundary");
    if (!boundary || boundary->empty() || boundary->size() > maxBoundaryLength || boundary->back() == ' '
        || !std::all_of(boundary->begin(), boundary->end(), isBoundaryChar))
        return std::nullopt;
    return *boundary;
}

void MultipartParser::feed(std::string_view bytes)
{
    // After a failure every further chunk throws; after the closing boundary, chunks are ignored.
    if (m_state == State::failed)
        throw MultipartError(Problem::truncated);
    if (m_state == State::epilogue)
        return;
    m_pending.append(bytes);
    try {
        // Steps until one of them reports that it needs more input.
        while (step()) {
        }
    } catch (...) {
        m_state = State::failed;
        m_pending.clear();
        throw;
    }
}

void MultipartParser::finish() const
{
    // Only a body that reached its closing boundary counts as complete.
    if (m_state != State::epilogue)
        throw MultipartError(Problem::truncated);
}

// One move forward; false when more input is needed.
bool MultipartParser::step()
{
    switch (m_state) {
    case State::firstDelimiter:
        return readFirstDelimiter();
    case State::afterDelimiter:
        return readAfterDelimiter();
    case State::headers:
        return readHeaders();
    case State::data:
        return readData();
    case State::epilogue:
        // Bytes after the closing boundary are discarded.
        m_pending.clear();
        return false;
    case State::failed:
        break;
    }
    return false;
}

bool MultipartParser::readFirstDelimiter()
{
    // Checks whatever prefix has arrived, so a body that does not begin with the boundary fails at
    // once and no preamble is accepted. For example, pending "\r\n--x" against "\r\n--xyz" matches
    // so far and waits for more.
    const std::size_t compared = std::min(m_pending.size(), m_delimiter.size());
    if (std::string_view(m_pending).substr(0, compared) != std::string_view(m_delimiter).substr(0, compared))
        fail(Problem::badStart);
    if (compared < m_delimiter.size())
        return false;
    m_pending.erase(0, m_delimiter.size());
    m_state = State::afterDelimiter;
    return true;
}

bool MultipartParser::readAfterDelimiter()
{
    // Two bytes are enough to tell the close mark "--" from a line end.
    if (m_pending.size() < closeMark.size())
        return false;
    if (m_pending.starts_with(closeMark)) {
        // Whatever follows the close mark is the epilogue and is dropped.
        m_state = State::epilogue;
        m_pending.clear();
        return false;
    }
    const auto content = std::find_if(m_pending.begin(), m_pending.end(), [](char c) { return !isWhitespace(c); });
    const auto padding = static_cast<std::size_t>(content - m_pending.begin());
    // More than 64 spaces or tabs fail even before the line end arrives, which keeps the buffer
    // bounded.
    if (padding > maxPaddingBytes)
        fail(Problem::badDelimiter);
    if (m_pending.size() < padding + crlf.size())
        return false;
    if (std::string_view(m_pending).substr(padding, crlf.size()) != crlf)
        fail(Problem::badDelimiter);
    m_pending.erase(0, padding + crlf.size());
    m_state = State::headers;
    return true;
}

bool MultipartParser::readHeaders()
{
    // An empty header block is a bare line end; it names no field and is refused when parsed.
    const auto end = m_pending.starts_with(crlf) ? 0 : m_pending.find("\r\n\r\n");
    // Until the blank line arrives, the whole buffer is held to the header limit, so a header
    // block cannot grow past it while waiting.
    if (end == std::string::npos) {
        if (m_pending.size() > m_limits.headerBytes)
            fail(Problem::partHeaderTooLarge);
        return false;
    }
    if (end > m_limits.headerBytes)
        fail(Problem::partHeaderTooLarge);
    // Checked before parsing: with a limit of 2 parts, the third header block fails.
    if (m_parts == m_limits.parts)
        fail(Problem::tooManyParts);

    const MultipartPart part = parsePartHeaders(std::string_view(m_pending).substr(0, end));
    // Drops the header block together with its CRLFCRLF.
    m_pending.erase(0, end == 0 ? crlf.size() : end + 2 * crlf.size());
    ++m_parts;
    m_partBytes = 0;
    // Resetting m_partBytes under a fresh m_partLimit keeps m_partBytes at or below m_partLimit,
    // which emit relies on.
    m_partLimit = part.isFile() ? m_limits.fileBytes : m_limits.fieldBytes;
    m_state = State::data;
    m_sink.partBegins(part);
    return true;
}

bool MultipartParser::readData()
{
    const auto delimiter = m_pending.find(m_delimiter);
    if (delimiter == std::string::npos) {
        // The tail may be the start of a boundary split across chunks: keep it for the next one.
        const std::size_t kept = std::min(m_pending.size(), m_delimiter.size() - 1);
        emit(m_pending.size() - kept);
        return false;
    }
    // The data before the delimiter is sent first; then the delimiter is dropped and partEnds is
    // called.
    emit(delimiter);
    m_pending.erase(0, m_delimiter.size());
    m_state = State::afterDelimiter;
    m_sink.partEnds();
    return true;
}

void MultipartParser::emit(std::size_t count)
{
    // Nothing to send, so the sink never gets an empty call.
    if (count == 0)
        return;
    // Written as a subtraction so the sum cannot overflow. With limit 10 and 8 bytes already sent,
    // 3 more gives 3 > 2 and fails.
    if (count > m_partLimit - m_partBytes)
        fail(Problem::partTooLarge);
    m_partBytes += count;
    m_sink.partData(std::string_view(m_pending).substr(0, count));
    m_pending.erase(0, count);
}

// Always throws; callers continue as if it does not return.
void MultipartParser::fail(MultipartError::Problem problem)
{
    throw MultipartError(problem);
}
