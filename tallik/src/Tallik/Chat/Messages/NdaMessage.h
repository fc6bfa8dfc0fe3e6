#pragma once
// Tallik::Chat::Messages::NdaMessage: the bubble item of a document to sign: NdaItem's row, then
// (when the record says the message carries text) a 10 px gap and the message text.
// Tallik::Chat::Messages::NdaItem: that row, and the document tile it shares with the Dropbox
// Sign request: a document icon on a white tile with a status badge, the title line and the
// "View doc" / "Review and sign" link.
#include "Tallik/Chat/Messages/GroupMessage.h"

#include "TKD/Zaz/ZazNdaInfo.h"
#include "Tallik/Widgets/Theme/KitColors.h"

namespace Tallik::Chat::Messages {

class NdaItem {
public:
    static constexpr QRgb kCompleted = Widgets::KitColors::green;
    static constexpr QRgb kWaiting = Widgets::KitColors::grey;

    // The row of the document for the user uid.
    static std::unique_ptr<Elements::Element> getChatItem(const UIMessage& item, const TKD::Zaz::ZazNdaInfo& info,
                                                          uint64_t uid);
    // The 40 x 40 tile with the green check badge when completed, else the grey clock.
    static std::unique_ptr<Elements::Element> tile(TKD::UiContext& ctx, bool completed);
    // "<template name> (<signed>/<signers>)".
    static QString title(const TKD::Zaz::ZazNdaInfo& info);
    static bool hasSigned(const TKD::Zaz::ZazNdaInfo& info, uint64_t uid);
    // The link's text ("" without signers) and the address it opens.
    static QString linkText(const TKD::Zaz::ZazNdaInfo& info, uint64_t uid);
    static QString linkUrl(const TKD::Zaz::ZazNdaInfo& info, uint64_t uid);
};

class NdaMessage : public GroupMessage {
public:
    using GroupMessage::GroupMessage;
    std::unique_ptr<Elements::Element> createContent() override;
};

} // namespace Tallik::Chat::Messages
