#pragma once
// Tallik::ESign::SignRequestDefaults: what a new e-signature request of a message takes from the
// requests already in its editor: the payment choice of the first one (none: ask again) and the
// signers of the first one that has them, so one message's requests share both. Also the document
// types a request accepts, by the path's extension in any case.
#include "TKL/DropboxSign/DropBoxSignPayment.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace TKD::Zaz {
class ZazMsgEditorAttachment;
}

namespace Tallik::ESign {

struct SignRequestDefaults {
    TKL::DropboxSign::DropBoxSignPayment payment = TKL::DropboxSign::DropBoxSignPayment::none;
    std::optional<std::map<QString, int64_t>> signers;

    static SignRequestDefaults of(const std::vector<std::shared_ptr<TKD::Zaz::ZazMsgEditorAttachment>>& attachments);
    bool asksPayment() const { return payment == TKL::DropboxSign::DropBoxSignPayment::none; }
    bool asksSigners() const { return !signers || signers->empty(); }

    static const QStringList& documentTypes();
    static bool isSignDocument(const QString& path);
};

} // namespace Tallik::ESign
