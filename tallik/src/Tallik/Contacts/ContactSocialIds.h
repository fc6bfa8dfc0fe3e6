#pragma once
// Tallik::Contacts::ContactSocialIds: the social-profile links of a contact card: of the given ids
// the last of each network (Facebook, Instagram, LinkedIn, Twitter; others are dropped), in that
// order, two tiles a row (a last odd one the full width); a tap opens the profile in the browser.
#include "TKD/Zaz/ZazContactInfo.h"

#include <QString>

#include <vector>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Contacts {

class ContactSocialIds {
public:
    // The ids that get a tile, in tile order.
    static std::vector<TKD::Zaz::ZazSocialIdInfo> shown(const std::vector<TKD::Zaz::ZazSocialIdInfo>& ids);
    // The profile's https address; the identifier is one percent-encoded path segment. Empty for
    // another network.
    static QString profileUrl(const QString& protocol, const QString& identifier);
    static QWidget* build(TKD::UiContext& ctx, const std::vector<TKD::Zaz::ZazSocialIdInfo>& ids);
    static void openSocialProfile(TKD::UiContext& ctx, const QString& protocol, const QString& identifier);
};

} // namespace Tallik::Contacts
