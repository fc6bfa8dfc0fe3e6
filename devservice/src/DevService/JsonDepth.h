#pragma once
// DevService::jsonWithinDepth: whether a JSON text nests its arrays and objects no deeper than
// maxDepth (the outermost one is level 1), read in one flat pass. A document the service keeps or
// echoes is written out by a recursive writer: the client's text is checked before it is parsed.
// parseClientJson parses a text that passes and gives a discarded value for one that does not.
#include <cstddef>
#include <string_view>

namespace DevService {

// Half of what the program's own JSON reader takes: an echo's envelope still fits.
constexpr size_t kMaxJsonDepth = 256;

bool jsonWithinDepth(std::string_view text, size_t maxDepth = kMaxJsonDepth);

template <class Json>
Json parseClientJson(std::string_view text)
{
    if (!jsonWithinDepth(text)) return Json(Json::value_t::discarded);
    return Json::parse(text, nullptr, false);
}

} // namespace DevService
