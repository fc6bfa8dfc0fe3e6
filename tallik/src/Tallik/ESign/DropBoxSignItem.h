#pragma once
// Tallik::ESign::DropBoxSignItem: what the chat item of an e-signature request offers the user:
// "Review and sign" while the user still has to sign (not once completed), "Download document"
// once a document exists and no error holds it back, else a status text ("Processing...", "Sign
// error", "Insufficient funds").
#include "TKD/Zaz/ZazDropBoxSignInfo.h"

#include <QString>

namespace Tallik::ESign {

struct DropBoxSignItem {
    enum class Action { sign, download, status };
    struct Offer {
        Action action = Action::status;
        QString label;
    };
    static Offer offer(const TKD::Zaz::ZazDropBoxSignInfo& info, uint64_t userId);
    // The second line: "Error" for an error or balance error, else the signers' count.
    static QString statusLine(const TKD::Zaz::ZazDropBoxSignInfo& info);
};

} // namespace Tallik::ESign
