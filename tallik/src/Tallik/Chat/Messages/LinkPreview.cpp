/*
 * Places a link's preview under an already built text element. Both builders take ownership of
 * that text, put it first in a new column and then add what the link record holds, so an empty
 * title or an empty picture address simply drops its part. The default form adds its parts to the
 * column itself and sets no click handler; the other gathers them in a card that carries a single
 * one.
 */
#include "Tallik/Chat/Messages/LinkPreview.h"

#include "Tallik/Chat/Elements/Spacer.h"
#include "Tallik/Chat/HistoryCore/SelectionKey.h"
#include "Tallik/Chat/Links/ServiceLinkActions.h"
#include "Tallik/Chat/Messages/FlexElement.h"
#include "Tallik/Chat/Messages/GroupMessage.h"
#include "Tallik/Chat/Messages/MsgColors.h"
#include "Tallik/Chat/Messages/MsgText.h"
#include "Tallik/Chat/Messages/PaintElement.h"
#include "Tallik/Chat/Messages/PreviewPicture.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include "TKD/UiContext.h"

namespace Tallik::Chat::Messages {

using Elements::Element;
using Align = FlexElement::Align;
namespace KitFont = Widgets::KitFont;

namespace {

// A text of the preview that the selection leaves alone.
std::unique_ptr<Element> previewText(const GroupMessage& item, const QString& text, QFont font)
{
    // The title and the caption are built under the same selection key, so the key cannot tell
    // them apart.
    auto t = History::ChatText::text(text, MsgText::style(std::move(font), QColor(MsgColors::text)));
    t.selectable = false;
    return MsgText::build(item, History::SelectionKey::kMainText, std::move(t));
}

} // namespace

std::unique_ptr<Element> LinkPreview::_defaultUrlPreview(const GroupMessage& item, std::unique_ptr<Element> text,
                                                         const TKD::Zaz::ZazUrlInfo& preview)
{
    auto column = FlexElement::column();
    column->add(std::move(text));
    // The height is 1 + 2 * 10 = 21: a line of 1 with a gap of 10 above and below it. Stretch
    // makes it span the column, whose width comes from the other children.
    column->add(PaintElement::rule(1 + 2 * kGap, kGap, QColor::fromRgba(kRuleColor)), Align::stretch);
    if (!preview.title.isEmpty()) {
        column->add(previewText(item, preview.title, KitFont::semibold(16)));
        // The gap belongs to the title: without one, the picture directly follows the rule's own
        // lower gap.
        column->add(std::make_unique<Elements::Spacer>(0, kGap));
    }
    if (!preview.img.isEmpty()) column->add(std::make_unique<PreviewPicture>(item.ui(), preview.img));
    return column;
}

std::unique_ptr<Element> LinkPreview::_tallikUrlPreview(const GroupMessage& item, std::unique_ptr<Element> text,
                                                        const TKD::Zaz::ZazUrlInfo& preview)
{
    auto column = FlexElement::column();
    column->add(std::move(text));
    column->add(std::make_unique<Elements::Spacer>(0, kGap));
    auto card = FlexElement::column();
    // The caption depends on the title as well, so a link without a title shows at most its
    // picture.
    if (!preview.title.isEmpty()) {
        card->add(previewText(item, preview.title, KitFont::semibold(16)), Align::center);
        card->add(previewText(item, QStringLiteral("Tallik user public card"), KitFont::regular(14)), Align::center);
        card->add(std::make_unique<Elements::Spacer>(0, kGap));
    }
    if (!preview.img.isEmpty()) card->add(std::make_unique<PreviewPicture>(item.ui(), preview.img), Align::center);
    Elements::Interaction act;
    act.cursor = Qt::PointingHandCursor;
    // The handler runs after this function has returned, so it keeps its own url and search flag
    // instead of referring to preview or item. The context is held by reference and must outlive
    // the card.
    act.onClick = [&ctx = item.ui(), url = preview.url, search = item.isSearchContext()] {
        Links::ServiceLinkActions::applyTallikLinkAction(ctx, url, search);
    };
    // Set on the card and not on the column, so a click on the message text above does not perform
    // the link.
    card->setInteraction(std::move(act));
    column->add(std::move(card), Align::center);
    return column;
}

} // namespace Tallik::Chat::Messages
