/*
 * Draws a centred notice of two texts, the heading and the recording's address. The address is
 * worked out once per build, and the click handler and the context menu get that same string, so
 * what is shown, opened and copied agree.
 */
#include "Tallik/Chat/Messages/RecordingMessage.h"

#include "Tallik/Chat/Messages/BoxElement.h"
#include "Tallik/Chat/Messages/ElementPopup.h"
#include "Tallik/Chat/Messages/FlexElement.h"
#include "Tallik/Chat/Messages/MsgColors.h"
#include "Tallik/Chat/Messages/MsgText.h"
#include "Tallik/Chat/Messages/MsgUrl.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazMessage.h"

#include <QClipboard>
#include <QGuiApplication>

namespace Tallik::Chat::Messages {

using Elements::Element;
using TKD::Zaz::ZazMsgType;
namespace KitFont = Widgets::KitFont;
namespace H = History;

QString RecordingMessage::recordingUrl() const
{
    const auto* rec = message->metaAs<TKD::Zaz::ZazRecording>();
    // The base address comes from the window's own settings object. Without a recording record the
    // id is empty and the address ends in "?v=".
    return ui().tkd.recordingURL() + QStringLiteral("?v=") + (rec ? rec->sid : QString());
}

QString RecordingMessage::title() const
{
    // Every type other than confRecording is titled as a call recording.
    return message->type == ZazMsgType::confRecording ? QStringLiteral("Conference recording")
                                                      : QStringLiteral("Call recording");
}

std::vector<Widgets::CMItem> RecordingMessage::menuItems(const QString& url)
{
    TKD::UiContext& ctx = ui();
    std::vector<Widgets::CMItem> items;
    // Both entries copy the address, so they do not depend on the item once the menu is open.
    items.emplace_back(QStringLiteral("Open"), [&ctx, url] { MsgUrl::open(ctx, url); });
    items.emplace_back(QStringLiteral("Copy"), [url] {
        if (QClipboard* c = QGuiApplication::clipboard()) c->setText(url);
    });
    return items;
}

std::unique_ptr<Element> RecordingMessage::createWidget()
{
    const QColor grey(MsgColors::grey);
    H::ChatText head;
    // Two spans in one text let the title be semibold and the rest regular while they wrap and
    // centre as one sentence.
    head.spans.push_back(MsgText::span(title(), KitFont::semibold(16), grey));
    head.spans.push_back(MsgText::span(QStringLiteral(" is ready!"), KitFont::regular(16), grey));
    head.textAlign = Qt::AlignHCenter;
    auto column = FlexElement::column();
    column->fill();
    column->add(MsgText::build(*this, H::SelectionKey::kMainText, std::move(head)), FlexElement::Align::center);

    const QString url = recordingUrl();
    H::ChatText address;
    address.spans.push_back(MsgText::span(url, KitFont::regular(16), QColor(MsgColors::accent)));
    address.textAlign = Qt::AlignHCenter;
    address.selectionCursor = false;
    // The address has a part key of its own, apart from the heading's. The box around it carries
    // the interaction, so the text itself needs no link span.
    auto link = std::make_unique<BoxElement>(MsgText::build(*this, H::SelectionKey::kAltText, std::move(address)));
    Elements::Interaction act;
    act.cursor = Qt::PointingHandCursor;
    // The state belongs to the item, so a rebuild does not lose the press.
    act.pointerState = linkState;
    TKD::UiContext& ctx = ui();
    act.onClick = [&ctx, url] { MsgUrl::open(ctx, url); };
    act.onContextMenu = [this, &ctx, url](QPointF global) {
        // The pointer position arrives in global coordinates and is converted to the window's
        // before the menu is placed.
        Widgets::ContextMenu::showAt(ctx, menuItems(url), ElementPopup::toWindow(ctx, global));
    };
    link->setInteraction(std::move(act));
    column->add(std::move(link), FlexElement::Align::center);

    auto box = std::make_unique<BoxElement>(std::move(column));
    box->padding({16, 8, 16, 8}).fillWidth(Qt::AlignHCenter);
    return box;
}

} // namespace Tallik::Chat::Messages
