#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace db {

// A list of texts stored in one text column as a JSON array, as shown to clients.
std::string stringListText(const std::vector<std::string>& values);
// The strings of the stored array (other elements are skipped); throws DatabaseError, naming `what`,
// when the column does not hold an array.
std::vector<std::string> stringListFrom(const std::string& text, std::string_view what);

} // namespace db
