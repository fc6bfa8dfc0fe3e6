#pragma once
// Tallik::Settings::BackgroundImage: one tile of the virtual-background selector: its thumbnail (an
// asset name for a built-in tile, else the user's picture file), the effect text a pick passes on,
// an optional caption, and what choosing it does (pick the effect, or add pictures).
#include <QString>

#include <optional>

namespace Tallik::Settings {

struct BackgroundImage {
    enum class Tap { chooseVb, addFile };
    bool builtIn = true;
    QString imagePath;
    QString effect;
    std::optional<QString> title;
    Tap onTap = Tap::chooseVb;
    bool operator==(const BackgroundImage&) const = default;
};

} // namespace Tallik::Settings
