// Exports of messages, their attachment views and the uploader's local files.
#include "tkd_api.h"

#include "Log/Log.h"
#include "TKD/ExportGuard.h"
#include "TKD/Handle.h"
#include "TKD/RefOps.h"
#include "TKD/Text.h"
#include "ZAZ/UI/Attachments/AttachmentMessage.h"
#include "ZAZ/UI/Attachments/UploaderAppData.h"
#include "ZAZ/UxHandles.h"
#include "ZAZ/UxMessage.h"

using TKD::guarded;
using TKD::view;
using ZAZ::UxMessage;
using ZAZ::UI::AMessage;
using ZAZ::UI::AttachmentItem;
using ZAZ::UI::AttachmentMessage;
using ZAZ::UI::UploaderAppData;
using ZAZ::UxHandles::messageOf;

namespace {

const tkd_zaz_TextPiece* first(const std::vector<tkd_zaz_TextPiece>& pieces)
{
    return pieces.empty() ? nullptr : pieces.data();
}

tkd_zaz_AtmItem itemRecord(const AttachmentMessage& v, const AttachmentItem& item)
{
    tkd_zaz_AtmItem r{};
    r.preview.size = item.previewSize;
    r.preview.width = item.previewWidth;
    r.preview.height = item.previewHeight;
    r.preview.url = view(item.previewPublishURI);
    r.preview.localPath = view(item.previewLocalPath);
    r.size = item.size;
    r.width = item.width;
    r.height = item.height;
    r.value = v.atype;
    r.name = view(item.name);
    r.url = view(item.publishURI);
    r.localPath = view(item.localPath);
    return r;
}

tkd_EString uadPath(tkd_zaz_uad* appData, int32_t index, bool preview)
{
    const auto* data = static_cast<const UploaderAppData*>(TKD::objectOrNull<ZAZ::UI::MsgAppData>(appData));
    if (!data || index < 0 || static_cast<size_t>(index) >= data->paths.size()) return tkd_EString{};
    const auto& paths = data->paths[static_cast<size_t>(index)];
    return view(preview ? paths.second : paths.first);
}

} // namespace

tkd_zaz_MsgInfo tkd_zaz_msg_info(tkd_zaz_msg* message, int32_t pieces) noexcept
{
    return guarded<tkd_zaz_MsgInfo>(__func__, [&] {
        AMessage* m = messageOf(message);
        tkd_zaz_MsgInfo r{};
        if (!m) return r;
        UxMessage* ux = pieces ? UxMessage::of(m) : nullptr;
        if (ux && !(ux->flags & UxMessage::PiecesReady)) ux->splitText();
        r.ts = m->sentTS;
        r.party = (m->flags & AMessage::GuestSender) ? m->guestSender : m->sender;
        r.quotedTS = UxMessage::referenceTS(*m);
        r.type = m->type;
        r.kind = m->metaType;
        r.reactions = static_cast<uint32_t>(m->emojis.size());
        r.flags = (m->lrmCount != 0 ? 1u : 0u) | (m->isEdited() ? 2u : 0u) | (m->flags & AMessage::GuestSender);
        r.text = view(m->text);
        r.meta = view(m->meta);
        r.appMeta = view(m->appMeta);
        r.altText = view(m->altText);
        if (ux) {
            r.pieces = first(ux->textPieces);
            r.piecesCount = static_cast<uint32_t>(ux->textPieces.size());
            r.altPieces = first(ux->altTextPieces);
            r.altPiecesCount = static_cast<uint32_t>(ux->altTextPieces.size());
        }
        r.errorCode = UxMessage::accessErrorCode(m->deliveryStatus);
        if (m->isPending()) {
            r.writtenAt = m->writtenAt;
            if (m->flags & AMessage::NotStored) r.flags |= 8u;
        }
        return r;
    });
}

int32_t tkd_zaz_msg_addRef(tkd_zaz_msg* message) noexcept
{
    return guarded<int32_t>(__func__, [&] { return message ? TKD::addRef(messageOf(message)) : 0; });
}

uint32_t tkd_zaz_msg_release(tkd_zaz_msg* message) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return message ? TKD::release(messageOf(message)) : 0u; });
}

tkd_zaz_msg* tkd_zaz_msg_next(tkd_zaz_msg* message) noexcept
{
    return TKD::handleOf<tkd_zaz_msg>(guarded<void*>(__func__, [&]() -> void* {
        return message ? messageOf(message)->next : nullptr;
    }));
}

tkd_zaz_msg* tkd_zaz_msg_prev(tkd_zaz_msg* message) noexcept
{
    return TKD::handleOf<tkd_zaz_msg>(guarded<void*>(__func__, [&]() -> void* {
        return message ? messageOf(message)->prev : nullptr;
    }));
}

int32_t tkd_zaz_msg_isWipe(tkd_zaz_msg* message) noexcept
{
    return guarded<int32_t>(__func__, [&] { return message && (messageOf(message)->flags & AMessage::Wiped) ? 1 : 0; });
}

tkd_zaz_MsgEmoji tkd_zaz_msg_emoji(tkd_zaz_msg* message, uint32_t index) noexcept
{
    return guarded<tkd_zaz_MsgEmoji>(__func__, [&] {
        const AMessage* m = messageOf(message);
        if (!m) return tkd_zaz_MsgEmoji{};
        if (index >= m->emojis.size()) {
            LOG_PNC("tkd_zaz_msg_emoji index %u beyond %u reactions of message %llu", index,
                    static_cast<unsigned>(m->emojis.size()), static_cast<unsigned long long>(m->sentTS));
            return tkd_zaz_MsgEmoji{};
        }
        return tkd_zaz_MsgEmoji{m->emojis[index].first, m->emojis[index].second, 0};
    });
}

tkd_EString tkd_zaz_msg_peerName(tkd_zaz_msg* message) noexcept
{
    return guarded<tkd_EString>(__func__, [&] { return message ? view(messageOf(message)->peerName) : tkd_EString{}; });
}

tkd_EString tkd_zaz_msg_userData(tkd_zaz_msg* message) noexcept
{
    return guarded<tkd_EString>(__func__, [&] { return message ? view(messageOf(message)->userData) : tkd_EString{}; });
}

tkd_zaz_CallMsg tkd_zaz_msg_parseCallMsg(tkd_zaz_msg* message) noexcept
{
    return guarded<tkd_zaz_CallMsg>(__func__, [&] {
        return message ? UxMessage::callEventOf(*messageOf(message)) : tkd_zaz_CallMsg{};
    });
}

tkd_zaz_PollResults tkd_zaz_msg_pollResults(tkd_zaz_msg* message, uint64_t userId) noexcept
{
    return guarded<tkd_zaz_PollResults>(__func__, [&] {
        return message ? UxMessage::pollResultsOf(*messageOf(message), userId) : tkd_zaz_PollResults{};
    });
}

int32_t tkd_zaz_msg_isUserVoteInPollMsg(tkd_zaz_msg* message, uint64_t userId) noexcept
{
    return guarded<int32_t>(__func__,
                            [&] { return message && UxMessage::hasVoteOf(*messageOf(message), userId) ? 1 : 0; });
}

tkd_zaz_uad* tkd_zaz_msg_uad(tkd_zaz_msg* message) noexcept
{
    return TKD::handleOf<tkd_zaz_uad>(guarded<void*>(__func__, [&]() -> void* {
        const UploaderAppData* data = message ? UploaderAppData::of(*messageOf(message)) : nullptr;
        return data ? const_cast<ZAZ::UI::MsgAppData*>(static_cast<const ZAZ::UI::MsgAppData*>(data)) : nullptr;
    }));
}

tkd_EString tkd_zaz_uad_filePath(tkd_zaz_uad* appData, int32_t index) noexcept
{
    return guarded<tkd_EString>(__func__, [&] { return uadPath(appData, index, false); });
}

tkd_EString tkd_zaz_uad_previewPath(tkd_zaz_uad* appData, int32_t index) noexcept
{
    return guarded<tkd_EString>(__func__, [&] { return uadPath(appData, index, true); });
}

tkd_zaz_atm* tkd_zaz_atm_create(tkd_zaz_msg* message) noexcept
{
    return TKD::handleOf<tkd_zaz_atm>(guarded<void*>(__func__, [&]() -> void* {
        return message ? new AttachmentMessage(*messageOf(message)) : nullptr;
    }));
}

void tkd_zaz_atm_destroy(tkd_zaz_atm* attachments) noexcept
{
    guarded<void>(__func__, [&] { delete TKD::objectOrNull<AttachmentMessage>(attachments); });
}

uint32_t tkd_zaz_atm_itemsCount(tkd_zaz_atm* attachments) noexcept
{
    return guarded<uint32_t>(__func__, [&] {
        const auto* v = TKD::objectOrNull<AttachmentMessage>(attachments);
        return v ? static_cast<uint32_t>(v->items.size()) : 0u;
    });
}

tkd_zaz_AtmItem tkd_zaz_atm_item(tkd_zaz_atm* attachments, int32_t index) noexcept
{
    return guarded<tkd_zaz_AtmItem>(__func__, [&] {
        const auto* v = TKD::objectOrNull<AttachmentMessage>(attachments);
        if (!v) return tkd_zaz_AtmItem{};
        const bool quoted = index >= UxMessage::kQuotedIndexBase;
        const std::vector<AttachmentItem>& list = quoted ? v->quotedItems : v->items;
        const int64_t at = quoted ? int64_t(index) - UxMessage::kQuotedIndexBase : index;
        if (at < 0 || static_cast<uint64_t>(at) >= list.size()) {
            LOG_PNC("tkd_zaz_atm_item index %i beyond %u + %u items", index, static_cast<unsigned>(v->items.size()),
                    static_cast<unsigned>(v->quotedItems.size()));
            return tkd_zaz_AtmItem{};
        }
        return itemRecord(*v, list[static_cast<size_t>(at)]);
    });
}

uint32_t tkd_zaz_atm_status(tkd_zaz_atm* attachments) noexcept
{
    return guarded<uint32_t>(__func__, [&] {
        const auto* v = TKD::objectOrNull<AttachmentMessage>(attachments);
        return v ? v->status() : 0u;
    });
}

int32_t tkd_zaz_chat_getVmTranscriptRemoved(tkd_zaz_msg* message) noexcept
{
    return guarded<int32_t>(__func__, [&] {
        return message && UxMessage::vmTranscriptRemoved(messageOf(message)->userData) ? 1 : 0;
    });
}
