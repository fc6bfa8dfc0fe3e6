#pragma once
// Tallik::Contacts::ContactItemLinkIndicator: the small rounded box with the up-right arrow at the
// end of a link item: white or tinted, the arrow in the accent colour when active, grey otherwise.
class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Contacts {

class ContactItemLinkIndicator {
public:
    static constexpr int kSize = 28;
    static QWidget* build(TKD::UiContext& ctx, bool whiteBackground, bool active);
};

} // namespace Tallik::Contacts
