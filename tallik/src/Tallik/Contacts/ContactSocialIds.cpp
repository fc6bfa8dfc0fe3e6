/*
 * Turns a contact's social ids into a grid of tappable tiles. build() filters the ids through
 * shown() and makes one tile for each that is left; a tap goes through openSocialProfile() to
 * profileUrl(), and an address is opened only if that returns one. A network needs an entry both
 * in kNetworks, to get a tile, and in profileUrl(), for its tap to work.
 */
#include "Tallik/Contacts/ContactSocialIds.h"

#include "Tallik/Utils/UrlCheck.h"
#include "Tallik/Contacts/ContactCardItemContainer.h"
#include "Tallik/Contacts/ContactItemLinkIndicator.h"
#include "Tallik/Contacts/ContactUtils.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Controls/HoverBg.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Controls/Link.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QUrl>

#include <map>

namespace Tallik::Contacts {

using namespace Widgets;
using TKD::Zaz::ZazSocialIdInfo;

namespace {

// This order is the tile order, and a protocol must match one of these strings exactly, case
// included, to be shown.
const char* const kNetworks[] = {"facebook", "instagram", "linkedin", "twitter"};

QWidget* tile(TKD::UiContext& ctx, const ZazSocialIdInfo& id)
{
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    row->addWidget(new AssetIcon(ctx, "assets/img/" + id.protocol + ".svg", {24, 24}));
    auto* caption =
        new FadeText(ContactUtils::socialNetworkName(id.protocol), TextLook{15, QFont::Medium, KitColors::darkText});
    caption->setObjectName("socialCaption");
    row->addWidget(caption, 1);
    row->addWidget(ContactItemLinkIndicator::build(ctx, false, true));
    HoverBg::Options look;
    look.hover = QColor::fromRgba(KitColors::lightGreyFill);
    look.radius = 12;
    auto* hover = new HoverBg(inner, look);
    // The tap handler keeps its own copies of the strings, because id refers to an element of a
    // vector local to build(), which is gone by the time of a tap. ctx is held by reference and
    // must outlive the tile.
    const QString protocol = id.protocol;
    const QString value = id.value;
    Link::Options link;
    link.onTap = [&ctx, protocol, value] { ContactSocialIds::openSocialProfile(ctx, protocol, value); };
    Link::attach(hover, std::move(link));
    auto* card = new ContactCardItemContainer(false, hover);
    card->setObjectName("social." + id.protocol);
    return card;
}

} // namespace

std::vector<ZazSocialIdInfo> ContactSocialIds::shown(const std::vector<ZazSocialIdInfo>& ids)
{
    // A later id overwrites an earlier one of the same protocol: twitter/a, facebook/b, twitter/c
    // gives facebook/b, twitter/c.
    std::map<QString, ZazSocialIdInfo> last;
    for (const ZazSocialIdInfo& id : ids) last[id.protocol] = id;
    std::vector<ZazSocialIdInfo> out;
    for (const char* network : kNetworks)
        if (auto it = last.find(QString::fromLatin1(network)); it != last.end()) out.push_back(it->second);
    return out;
}

QString ContactSocialIds::profileUrl(const QString& protocol, const QString& identifier)
{
    QString root;
    if (protocol == "facebook") root = "https://www.facebook.com/";
    if (protocol == "instagram") root = "https://www.instagram.com/";
    if (protocol == "linkedin") root = "https://www.linkedin.com/in/";
    if (protocol == "twitter") root = "https://twitter.com/";
    // An empty identifier gives no address either, so a tap on such a tile does nothing.
    if (root.isEmpty() || identifier.isEmpty()) return {};
    // A slash in the identifier is encoded too: "a/b" becomes "a%2Fb". The encoded bytes are plain
    // ASCII, so fromLatin1 loses nothing.
    return root + QString::fromLatin1(QUrl::toPercentEncoding(identifier));
}

QWidget* ContactSocialIds::build(TKD::UiContext& ctx, const std::vector<ZazSocialIdInfo>& ids)
{
    auto* box = new QWidget;
    box->setObjectName("socialIds");
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(4, 4, 4, 16);
    grid->setSpacing(12);
    const std::vector<ZazSocialIdInfo> tiles = shown(ids);
    for (size_t i = 0; i < tiles.size(); ++i) {
        const int r = static_cast<int>(i / 2);
        const int c = static_cast<int>(i % 2);
        // With three tiles the last has i = 2, so row 1, column 0, and spans both columns; with
        // four, the last is in column 1 and spans one.
        const bool lastOdd = i + 1 == tiles.size() && c == 0;
        grid->addWidget(tile(ctx, tiles[i]), r, c, 1, lastOdd ? 2 : 1);
    }
    return box;
}

void ContactSocialIds::openSocialProfile(TKD::UiContext& ctx, const QString& protocol, const QString& identifier)
{
    const QString url = profileUrl(protocol, identifier);
    if (!url.isEmpty()) Utils::UrlCheck::open(ctx, url);
}

} // namespace Tallik::Contacts
