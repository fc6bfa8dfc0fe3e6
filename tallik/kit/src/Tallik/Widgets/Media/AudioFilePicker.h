#pragma once
// Tallik::Widgets::AudioFilePicker: the system's file-open dialog for one audio file (mp3, aac,
// ogg, wav, m4a, mp4), shown without a nested event loop, behind a per-window picker that tests
// replace.
#include <QString>

#include <functional>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class AudioFilePicker {
public:
    using Done = std::function<void(std::optional<QString> path)>;
    using Picker = std::function<void(Done done)>;

    static constexpr const char* kNameFilter = "Audio (*.mp3 *.aac *.ogg *.wav *.m4a *.mp4)";

    explicit AudioFilePicker(TKD::UiContext&);

    static void pick(TKD::UiContext& ctx, Done done);

    Picker picker;
};

} // namespace Tallik::Widgets
