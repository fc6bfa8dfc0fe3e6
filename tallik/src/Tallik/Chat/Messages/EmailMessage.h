#pragma once
// Tallik::Chat::Messages::EmailMessage: the bubble item of an e-mail: "From: " and the sender's
// address (a mailto link while links are active), "Subject: " and the subject, each line only when
// it has a value, then an 8 px gap and the message text with its edited mark.
#include "Tallik/Chat/Messages/GroupMessage.h"

namespace Tallik::Chat::Messages {

class EmailMessage : public GroupMessage {
public:
    using GroupMessage::GroupMessage;
    std::unique_ptr<Elements::Element> createContent() override;

    // "mailto:" and the address, or "" when it is no single plain address (no spaces, controls,
    // query or second "@"), so that a sender text cannot add headers or a body to the mail.
    static QString mailtoUrl(const QString& address);
    // Opens the sender's mailto address through the links' check (logs show its domain only); an
    // address refused is logged without its text.
    static void openMail(TKD::UiContext& ctx, const QString& address);

private:
    std::unique_ptr<Elements::Element> _buildFrom(const QString& from) const;
};

} // namespace Tallik::Chat::Messages
