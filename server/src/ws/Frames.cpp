/*
 * Builds the serialized JSON error frame from a Problem's code name and its text in the given
 * language, adding `ref` only when one is passed.
 */
#include "ws/Frames.h"

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

namespace json = boost::json;

namespace frames {

std::string error(const Problem& problem, Language language, const std::optional<json::value>& ref)
{
    json::object frame{{"type", "error"}, {"code", codeName(problem.code())}, {"detail", problem.text().in(language)}};
    if (ref)
        frame["ref"] = *ref;
    return json::serialize(frame);
}

} // namespace frames
