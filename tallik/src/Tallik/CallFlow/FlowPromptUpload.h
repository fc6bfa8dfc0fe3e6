#pragma once
// Tallik::CallFlow::FlowPromptUpload: uploads a prompt's pending audio files (the recording, then
// the chosen file) behind the upload progress dialog and puts their addresses into the prompt. A
// failed or cancelled upload stops there: done gets false and the files not yet uploaded, so the
// page keeps them for another try.
#include "TKL/Ivr/IvrPrompt.h"

#include <QString>

#include <functional>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

class FlowPromptUpload {
public:
    struct Pending {
        std::optional<QString> recording;
        std::optional<QString> audio;
        bool any() const { return recording || audio; }
    };
    using Done = std::function<void(bool ok, const TKL::Ivr::IvrPrompt& prompt, const Pending& left)>;

    static void run(TKD::UiContext& ctx, TKL::Ivr::IvrPrompt prompt, Pending pending, int resourceType, Done done);
    // Whether the prompt's audio kind has its audio (uploaded or pending).
    static bool audioComplete(const TKL::Ivr::IvrPrompt& prompt, const Pending& pending);
};

} // namespace Tallik::CallFlow
