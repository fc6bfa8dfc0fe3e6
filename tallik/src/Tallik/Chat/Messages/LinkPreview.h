#pragma once
// Tallik::Chat::Messages::LinkPreview: what a main text shows of its message's first ordinary
// link: the text, a grey rule, the link's title and its picture (defaultUrlPreview), or for a
// service user link the text and a centred card (title, "Tallik user public card", picture) whose
// tap performs the link (tallikUrlPreview). Both are columns as wide as their widest child; the
// picture (PreviewPicture) takes no room until it has loaded.
#include "TKD/Zaz/ZazMessage.h"
#include "Tallik/Chat/Elements/Element.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <memory>

namespace Tallik::Chat::Messages {

class GroupMessage;

class LinkPreview {
public:
    static constexpr QRgb kRuleColor = Widgets::KitColors::grey;
    static constexpr double kGap = 10;

    static std::unique_ptr<Elements::Element> _defaultUrlPreview(const GroupMessage& item,
                                                                 std::unique_ptr<Elements::Element> text,
                                                                 const TKD::Zaz::ZazUrlInfo& preview);
    static std::unique_ptr<Elements::Element> _tallikUrlPreview(const GroupMessage& item,
                                                                std::unique_ptr<Elements::Element> text,
                                                                const TKD::Zaz::ZazUrlInfo& preview);
};

} // namespace Tallik::Chat::Messages
