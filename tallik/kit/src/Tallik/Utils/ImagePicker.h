#pragma once
// Tallik::Utils::ImagePicker: the system's file-open dialog for one image file, shown without a
// nested event loop, behind a per-window picker that tests replace.
#include <QString>

#include <functional>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Utils {

class ImagePicker {
public:
    // Shows the dialog and calls done with the chosen file's path, or none after a cancel.
    using Picker = std::function<void(std::function<void(std::optional<QString> path)> done)>;

    explicit ImagePicker(TKD::UiContext&);

    // title names the dialog (the platform's own title when empty).
    static void pick(TKD::UiContext& ctx, std::function<void(std::optional<QString> path)> done,
                     const QString& title = {});
    // The platform's dialog for one existing file matching nameFilter ("Audio (*.mp3 *.wav)"),
    // opened in the window's file-dialog folder.
    static void openDialog(TKD::UiContext& ctx, const QString& nameFilter,
                           std::function<void(std::optional<QString> path)> done, const QString& title = {});

    Picker picker;
    // The title of the dialog last asked for.
    QString title;
};

} // namespace Tallik::Utils
