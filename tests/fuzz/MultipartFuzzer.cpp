// libFuzzer target for the multipart parser, built by clang++ from the parser's own sources only.
// The first input byte picks the chunk size, so that boundaries fall at every place in a chunk.

#include "core/FileType.h"
#include "http/MultipartParser.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view boundary = "fuzzBoundary";
constexpr MultipartLimits limits{256, 512, 2048, 8};

// Checks the order of the calls and the limits the parser promises.
class CheckingSink : public MultipartSink
{
public:
    void partBegins(const MultipartPart& part) override
    {
        if (m_inPart || part.name.empty() || ++m_parts > limits.parts)
            std::abort();
        m_inPart = true;
        m_limit = part.isFile() ? limits.fileBytes : limits.fieldBytes;
        m_bytes = 0;
        m_head.clear();
    }

    void partData(std::string_view bytes) override
    {
        m_bytes += bytes.size();
        if (!m_inPart || bytes.empty() || m_bytes > m_limit)
            std::abort();
        if (m_head.size() < file_types::signatureBytes)
            m_head.append(bytes.substr(0, file_types::signatureBytes - m_head.size()));
    }

    void partEnds() override
    {
        if (!m_inPart)
            std::abort();
        m_inPart = false;
        file_types::detect(m_head);
    }

private:
    bool m_inPart = false;
    std::size_t m_parts = 0;
    std::size_t m_limit = 0;
    std::size_t m_bytes = 0;
    std::string m_head;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t chunk = 1 + data[0] % 64;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

    MultipartParser::boundaryOf(input.substr(0, 128));
    CheckingSink sink;
    MultipartParser parser(boundary, limits, sink);
    try {
        for (std::size_t at = 0; at < input.size(); at += chunk)
            parser.feed(input.substr(at, chunk));
        parser.finish();
    } catch (const MultipartError&) {
    }
    return 0;
}
