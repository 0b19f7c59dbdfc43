#pragma once

#include "core/FileType.h"
#include "core/Problem.h"
#include "http/MultipartParser.h"
#include "http/UploadForm.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Receives the parts of an upload: fields are kept as text, file parts are written to temporary files in
// `folder` and refused (415) as soon as their first bytes show a type the route does not accept.
class UploadCollector : public MultipartSink
{
public:
    UploadCollector(std::filesystem::path folder, const std::vector<FileType>& accepted);

    void partBegins(const MultipartPart& part) override;
    void partData(std::string_view bytes) override;
    void partEnds() override;

    // What was collected, once the parser is done.
    UploadForm take() { return std::move(m_form); }

    // The answer owed for a body the parser refused.
    static Problem refusal(const MultipartError& error);

private:
    void checkType();

    std::filesystem::path m_folder;
    const std::vector<FileType>& m_accepted;
    UploadForm m_form;
    std::string m_name;
    std::string m_value;   // a field's text, or the first bytes of a file until its type is known
    std::optional<TemporaryFile> m_file;
    std::optional<FileType> m_type;
};
