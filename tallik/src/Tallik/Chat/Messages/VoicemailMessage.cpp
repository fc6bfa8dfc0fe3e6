/*
 * Ties a voicemail row to a player that outlives the row's view. The item owns the player and the
 * kept view state, createContent lends both to a new widget, and the player's change callback
 * comes back through the item to whichever widget is current.
 */
#include "Tallik/Chat/Messages/VoicemailMessage.h"

#include "Tallik/Chat/Messages/MessageContextWithChat.h"
#include "Tallik/Chat/Messages/VoicemailWidget.h"
#include "Tallik/Utils/OpenFileDialog.h"
#include "TallikUtils/DateTimeUtils.h"

#include "TKD/TkdVMPlayer.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazMessage.h"

namespace Tallik::Chat::Messages {

using Elements::Element;

VoicemailMessage::VoicemailMessage(MessagePtr message, ContextPtr context)
    : GroupMessage(std::move(message), std::move(context)), m_player(std::make_unique<TKD::TkdVMPlayer>(ui()))
{
    // Looks the view up at each report, because the widget may have been replaced or dropped since
    // the last one.
    m_player->setOnChanged([this] {
        if (VoicemailWidget* v = view()) v->rebuild();
    });
}

VoicemailMessage::~VoicemailMessage()
{
    // The row goes first: its view uses the player.
    cachedWidget.reset();
    // The callback captures this item, so it is detached before the player is destroyed.
    m_player->setOnChanged(nullptr);
    m_player->destroy();
}

bool VoicemailMessage::isTranscriptRemoved() const
{
    return message->impl && ui().zaz.chat_getVmTranscriptRemoved(message->impl) != 0;
}

std::unique_ptr<Element> VoicemailMessage::createContent()
{
    // Whether the transcript shows is decided here, once per view; removing it later therefore
    // needs a new row.
    auto view = std::make_unique<VoicemailWidget>(*this, *m_player, !isTranscriptRemoved(), m_kept);
    m_view = view.get();
    return view;
}

void VoicemailMessage::addContextMenuItemsGroup1(std::vector<Widgets::CMItem>& items)
{
    items.emplace_back(QStringLiteral("Save as ..."), [this] { _saveAs(); });
    // The entry is offered only outside search results, with a chat at hand, and while there is
    // still a transcript to remove.
    if (!isSearchContext() && context && context->chat && !isTranscriptRemoved())
        items.emplace_back(QStringLiteral("Remove transcript"), [this] {
            ui().zaz.chat_setVmTranscriptRemoved(context->chat->handle(), message->impl);
            // The present view was built with the transcript on, so a rebuild is requested to
            // build one without it.
            requestWidgetRebuild();
        });
    GroupMessage::addContextMenuItemsGroup1(items);
}

QString VoicemailMessage::suggestedName() const
{
    using TallikUtils::DateTimeUtils;
    // A numeric date holds separators such as "/" that a file name cannot: the save dialog would
    // read them as folders and drop what comes before.
    QString day = date.toString(DateTimeUtils::dateFormatter());
    // A date such as 3/14/2025 becomes 3-14-2025.
    day.replace(u'/', u'-').replace(u'\\', u'-');
    return QStringLiteral("voicemail_") + day + QStringLiteral("_") + date.toString(DateTimeUtils::timeFormatter()) +
           QStringLiteral(".mp3");
}

void VoicemailMessage::_saveAs()
{
    const auto* info = message->metaAs<TKD::Zaz::ZazVoicemailInfo>();
    const QString url = info ? info->url : QString();
    TKD::UiContext& ctx = ui();
    const uint64_t ts = message->ts;
    // The callback carries the id and address by value and does not refer to the item.
    Utils::OpenFileDialog::saveAs(ctx, suggestedName(), [&ctx, ts, url](const QString& path) {
        ctx.main.vmp_saveAs(ts, ctx.tkd.tmpStr1(path), ctx.tkd.tmpStr2(url));
    });
}

} // namespace Tallik::Chat::Messages
