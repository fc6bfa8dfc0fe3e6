#include "JSON/Text.h"

#include <ostream>

namespace JSON {

std::ostream& operator<<(std::ostream& out, const Text& text)
{
    return out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

} // namespace JSON
