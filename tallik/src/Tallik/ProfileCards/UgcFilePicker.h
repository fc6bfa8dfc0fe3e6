#pragma once
// Tallik::ProfileCards::UgcFilePicker: the platform's file-open dialog for several files (any
// files, or images), shown without a nested event loop, behind a per-window picker that tests
// replace. done gets the chosen paths, empty after a cancel.
#include <QStringList>

#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::ProfileCards {

class UgcFilePicker {
public:
    using Done = std::function<void(const QStringList& paths)>;
    using Picker = std::function<void(bool images, Done done)>;

    explicit UgcFilePicker(TKD::UiContext& ctx);
    static void pick(TKD::UiContext& ctx, bool images, Done done);

    Picker picker;
};

} // namespace Tallik::ProfileCards
