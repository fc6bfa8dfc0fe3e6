#pragma once
// TKD::UxSettings: deployment settings of the C interface that the engine's settings do not hold.
// Defaults come from the build (CMake cache variable TK_GIPHY_KEY); set before the application
// starts, read from any thread afterwards.
#include <string>

namespace TKD {

struct UxSettings {
    // API key of the GIF search service (32 letters and digits), used only by the UI.
    std::string giphyKey;

    static UxSettings defaults();
    static UxSettings& current();
};

} // namespace TKD
