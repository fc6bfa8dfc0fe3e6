#pragma once
// Tallik::Chat::Messages::SignDocumentDownload: an e-signature document saved where the user
// chooses and opened: the request runs under the progress "Downloading document...", its bytes are
// written to the chosen path and opened; a file that cannot be written, or a failed request, is
// shown to the user.
#include <QString>

#include <functional>
#include <memory>

namespace TKD {
class UiContext;
}

namespace TKL {
class TallikServerRequest;
}

namespace Tallik::Chat::Messages {

struct SignDocumentDownload {
    // The request that fetches the document's bytes, made once a path was chosen.
    using MakeRequest = std::function<std::shared_ptr<TKL::TallikServerRequest>()>;
    static void run(TKD::UiContext& ctx, const QString& fileName, MakeRequest make);
};

} // namespace Tallik::Chat::Messages
