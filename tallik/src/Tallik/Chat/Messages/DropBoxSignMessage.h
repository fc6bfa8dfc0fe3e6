#pragma once
// Tallik::Chat::Messages::DropBoxSignMessage: the bubble item of a Dropbox Sign request:
// DropBoxSignItem's row, then (when the message has text and the record says it carries text) a
// 10 px gap and the message text.
// Tallik::Chat::Messages::DropBoxSignItem: the request's row: the e-signature tile with its done,
// failed or waiting badge; the document name (two lines at most), the signers' state or "Error",
// and the one action that fits ("Review and sign", "Download document") or the status text.
#include "Tallik/Chat/Messages/GroupMessage.h"

#include "TKD/Zaz/ZazDropBoxSignInfo.h"

namespace Tallik::Chat::Messages {

class DropBoxSignItem {
public:
    static std::unique_ptr<Elements::Element> getChatItem(const UIMessage& item,
                                                          const TKD::Zaz::ZazDropBoxSignInfo& info);
};

class DropBoxSignMessage : public GroupMessage {
public:
    using GroupMessage::GroupMessage;
    std::unique_ptr<Elements::Element> createContent() override;
};

} // namespace Tallik::Chat::Messages
