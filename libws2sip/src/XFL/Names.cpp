/*
 * Defines the envelope's tag and attribute names shared by parser and writer.
 */
#include "XFL/Names.h"

namespace XFL::Names {

const std::string frameEnd = "</frame>";
const std::string ack = "ack";
const std::string id = "id";
const std::string lrfId = "lrfId";
const std::string frame = "frame";

} // namespace XFL::Names
