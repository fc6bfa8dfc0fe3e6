#pragma once
// Names of the XFL frame envelope, set up once at start and never changed.
#include <string>

namespace XFL::Names {

extern const std::string frameEnd; // "</frame>"
extern const std::string ack, id, lrfId, frame;

} // namespace XFL::Names
