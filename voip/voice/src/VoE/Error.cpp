#include "VoE/Error.h"

namespace qv::VoE {

const char* toString(Error error)
{
    switch (error) {
    case Error::CodecOutOfRange: return "is out of range";
    case Error::UnsupportedInputRate: return "unsupported input frame rate";
    case Error::UnsupportedOutputRate: return "unsopported output frame rate";
    case Error::UnsupportedInputChannels: return "unsupported input channels";
    case Error::UnsupportedOutputChannels: return "unsupported output channels";
    }
    return "unknown voice engine error";
}

} // namespace qv::VoE
