#pragma once

#include "core/Language.h"

#include <string>
#include <string_view>

// One text of the table in both languages, known when the server is built.
struct TextPair
{
    std::string_view french;
    std::string_view english;

    constexpr std::string_view in(Language language) const { return language == Language::english ? english : french; }
};

// One text for people in both languages, made before the language of its answer is known; the answer
// picks its column.
class LocalizedText
{
public:
    LocalizedText(TextPair text) : m_french(text.french), m_english(text.english) {}
    LocalizedText(std::string french, std::string english) : m_french(std::move(french)), m_english(std::move(english)) {}

    const std::string& in(Language language) const { return language == Language::english ? m_english : m_french; }

private:
    std::string m_french;
    std::string m_english;
};
