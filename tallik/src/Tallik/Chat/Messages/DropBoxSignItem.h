#pragma once
// Tallik::Chat::DropBoxSignItem: what the chat item of an e-signature request offers the user:
// "Review and sign" while the user still has to sign (not once completed), "Download document"
// once a document exists and no error holds it back, else a status text ("Processing...", "Sign
// error", "Insufficient funds").
#include "TKD/Zaz/ZazDropBoxSignInfo.h"

#include <QString>

#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Chat {

struct DropBoxSignItem {
    enum class Action { sign, download, status };
    struct Offer {
        Action action = Action::status;
        QString label;
    };
    static Offer offer(const TKD::Zaz::ZazDropBoxSignInfo& info, uint64_t userId);
    // The second line: "Error" for an error or balance error, else the signers' count.
    static QString statusLine(const TKD::Zaz::ZazDropBoxSignInfo& info);
    enum class Badge { done, failed, waiting };
    // Done when completed or all signed; failed on an error or a balance error; else waiting.
    static Badge badge(const TKD::Zaz::ZazDropBoxSignInfo& info);
    // "Sign request" without a document name.
    static QString name(const TKD::Zaz::ZazDropBoxSignInfo& info);
    // The user's signing page when it is a web address.
    static std::optional<QString> signPage(const TKD::Zaz::ZazDropBoxSignInfo& info, uint64_t userId);
    // Asks where to save the document, fetches it (https from the e-signature host only), writes
    // and opens it; the progress shows meanwhile, a failure shows "Failed to download document.".
    static void download(TKD::UiContext& ctx, const TKD::Zaz::ZazDropBoxSignInfo& info);
};

} // namespace Tallik::Chat
