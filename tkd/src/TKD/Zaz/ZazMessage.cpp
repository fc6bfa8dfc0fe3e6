/*
 * Fills a chat message model from its native record and answers questions about it, such as which
 * text to show and whether it may be edited. load copies the plain fields, takes the text whole or
 * in pieces, and passes the rest to the metadata decoder; most other methods then work on the
 * loaded fields. Peer name and user data are instead fetched on first request and cached. User
 * names and the client come from hooks kept in the context. A model without a native record is
 * valid and gives empty or negative answers to native queries.
 */
#include "TKD/Zaz/ZazMessage.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazMessageHooks.h"
#include "TKD/Zaz/ZazMessageMeta.h"
#include "TKD/Zaz/ZazNativeCount.h"

#include <QUrl>

namespace TKD::Zaz {

// Six code points have their own index and anything else shares 6: 0x1F44D gives 1, while 0x1F680
// gives 6. Two different unlisted reactions therefore cannot be told apart afterwards.
int ZazMsgEmoji::indexOf(uint32_t cp)
{
    switch (cp) {
    case 0x2764: return 0;
    case 0x1F44D: return 1;
    case 0x1F606: return 2;
    case 0x1F632: return 3;
    case 0x1F622: return 4;
    case 0x1F621: return 5;
    default: return 6;
    }
}

void ZazMessage::_reset()
{
    rootMsg.reset();
    type = ZazMsgType::regular;
    ts = 0;
    time = 0;
    writtenAt = 0;
    fromUid = otherUid = fromGuestId = 0;
    flags = 0;
    errorCode = 0;
    peerNameCache.reset();
    userDataCache.reset();
    meta = std::monostate{};
    forwardInfo.reset();
    text.clear();
    altText.clear();
    textEntries.clear();
    altTextEntries.clear();
    emojis.clear();
    urls.clear();
    contactsInfo.reset();
}

// Returns false, with the fields reset, when there is no native message.
bool ZazMessage::load(bool withRuns)
{
    if (!impl) {
        _reset();
        return false;
    }
    UiContext& ctx = *m_ctx;
    const tkd_zaz_MsgInfo info = ctx.zaz.msg_info(impl, withRuns ? 1 : 0);
    ts = info.ts;
    // The upper half of ts is the time and the lower half is dropped: 0x0000000500000003 gives 5.
    time = uint32_t(info.ts >> 32);
    writtenAt = info.writtenAt;
    // The native quotedTS field lands in otherUid, which displayText reads as the second user of
    // join, leave and shareHistory messages.
    otherUid = info.quotedTS;
    flags = info.flags;
    errorCode = int32_t(info.errorCode);
    // party holds a guest id or a user id depending on the flag. The other field is zeroed so that
    // a reload leaves no stale id.
    if (flags & kFlagGuest) {
        fromGuestId = info.party;
        fromUid = 0;
    } else {
        fromUid = info.party;
        fromGuestId = 0;
    }
    // Cleared before the choice below because buildText prefers entries whenever there are any;
    // old ones would hide a newly loaded plain text.
    textEntries.clear();
    altTextEntries.clear();
    if (checkedCount(info.piecesCount) != 0 && info.pieces)
        textEntries = ZazTextEntry::walk(info.text, info.pieces, info.piecesCount);
    else
        text = Tkd::str(info.text);
    if (checkedCount(info.altPiecesCount) != 0 && info.altPieces)
        altTextEntries = ZazTextEntry::walk(info.altText, info.altPieces, info.altPiecesCount);
    else
        altText = Tkd::str(info.altText);

    // Has to run before the type is tested below, since load does not set type itself.
    ZazMessageMeta::decodeMeta(info, *this);
    // Reactions are not read for polls.
    if (type == ZazMsgType::poll) return true;

    const uint32_t n = checkedCount(info.reactions);
    for (uint32_t i = 0; i < n; ++i) {
        const tkd_zaz_MsgEmoji e = ctx.zaz.msg_emoji(impl, i);
        emojis.push_back({e.userId, ZazMsgEmoji::indexOf(e.code)});
    }
    return true;
}

tkd_zaz_msg* ZazMessage::prevPtr() const
{
    return impl ? m_ctx->zaz.msg_prev(impl) : nullptr;
}
tkd_zaz_msg* ZazMessage::nextPtr() const
{
    return impl ? m_ctx->zaz.msg_next(impl) : nullptr;
}

tkd_zaz_msg* ZazMessage::nextPtrFor(UiContext& ctx, tkd_zaz_msg* message)
{
    return message ? ctx.zaz.msg_next(message) : nullptr;
}

// Does not return null: at the end of the chain the model simply has no native message, so callers
// test its impl. The neighbour is loaded with its text pieces.
std::shared_ptr<ZazMessage> ZazMessage::prev() const
{
    auto m = std::make_shared<ZazMessage>(*m_ctx, prevPtr());
    if (m->impl) m->load(true);
    return m;
}

std::shared_ptr<ZazMessage> ZazMessage::next() const
{
    auto m = std::make_shared<ZazMessage>(*m_ctx, nextPtr());
    if (m->impl) m->load(true);
    return m;
}

// A null message matches when this one has no successor.
bool ZazMessage::isPrevFor(tkd_zaz_msg* message) const
{
    return impl && nextPtr() == message;
}

QString ZazMessage::buildText() const
{
    if (textEntries.empty()) return text;
    QString out;
    for (const ZazTextEntry& e : textEntries) out += e.text;
    return out;
}

// The message's own text wins, then the name of its first file, then a sentence built from its
// type. The file cases come before the hooks are fetched because they need no user names.
QString ZazMessage::displayText() const
{
    if (isHaveText()) return buildText();
    switch (type) {
    case ZazMsgType::attachment: {
        const auto* a = metaAs<ZazMsgAttachment>();
        return a && !a->items.empty() ? a->items.front().name : QStringLiteral("File");
    }
    case ZazMsgType::quote: {
        const auto* q = metaAs<ZazMsgQuote>();
        if (q && q->files && !q->files->items.empty()) return q->files->items.front().name;
        // A quote with neither text nor files goes on to the second switch and ends in its default
        // case.
        break;
    }
    default: break;
    }
    const ZazMessageHooks& hooks = m_ctx->single<ZazMessageHooks>();
    switch (type) {
    case ZazMsgType::leave:
        // Equal ids mean the user acted alone: 5 and 5 reads as having left, 5 and 7 as user 5
        // removing user 7. Join messages follow the same rule.
        return fromUid == otherUid
                   ? hooks.userName(fromUid) + QStringLiteral(" has left the chat")
                   : hooks.userName(fromUid) + QStringLiteral(" has removed ") + hooks.userName(otherUid);
    case ZazMsgType::join:
        return fromUid == otherUid ? hooks.userName(fromUid) + QStringLiteral(" joined the chat")
                                   : hooks.userName(fromUid) + QStringLiteral(" added ") + hooks.userName(otherUid);
    case ZazMsgType::shareHistory:
        return hooks.userName(fromUid) + QStringLiteral(" shared chat history with ") + hooks.userName(otherUid);
    case ZazMsgType::spcRecording:
    case ZazMsgType::confRecording: {
        const auto* r = metaAs<ZazRecording>();
        // The sid is outside input: percent-encoded so that it stays one query value.
        const QString sid = r ? QString::fromLatin1(QUrl::toPercentEncoding(r->sid)) : QString();
        return m_ctx->tkd.recordingURL() + QStringLiteral("?v=") + sid;
    }
    case ZazMsgType::call: {
        const auto* c = metaAs<ZazCallMsgInfo>();
        if (!c) return QString();
        const QString d = c->durationStr();
        return d.isEmpty() ? c->callStatus() : c->callStatus() + u' ' + d;
    }
    case ZazMsgType::smsInvite: return QStringLiteral("Invited");
    // Other types without text show as removed, but a model with no native message shows nothing.
    default: return impl ? QStringLiteral("<removed>") : QString();
    }
}

// Names the kind of attachment, not the file. Several items give "Files" even if all are pictures,
// and a message that is no attachment gives an empty string.
QString ZazMessage::getAttachmentText(const ZazMessage& m)
{
    const auto* a = m.type == ZazMsgType::attachment ? m.metaAs<ZazMsgAttachment>() : nullptr;
    if (!a || a->items.empty()) return QString();
    if (a->items.size() > 1) return QStringLiteral("Files");
    switch (a->items.front().type) {
    case ZazMsgAttachmentType::image: return QStringLiteral("Picture");
    case ZazMsgAttachmentType::video: return QStringLiteral("Video");
    case ZazMsgAttachmentType::audio: return QStringLiteral("Audio");
    default: return QStringLiteral("File");
    }
}

QString ZazMessage::peerName()
{
    if (!impl) return QString();
    // The optional tells a name not yet fetched from an empty one, so an empty answer is cached
    // too.
    if (!peerNameCache) peerNameCache = Tkd::str(m_ctx->zaz.msg_peerName(impl));
    return *peerNameCache;
}

QString ZazMessage::userData()
{
    if (!impl) return QString();
    if (!userDataCache) userDataCache = Tkd::str(m_ctx->zaz.msg_userData(impl));
    return *userDataCache;
}

// Looks only at the text pieces, so a message loaded as plain text has no mentions here.
bool ZazMessage::hasMentionId(uint64_t uid) const
{
    for (const ZazTextEntry& e : textEntries)
        if (e.type == ZazTextEntry::Mention && e.value == uid) return true;
    return false;
}

bool ZazMessage::isWipe() const
{
    return impl && m_ctx->zaz.msg_isWipe(impl) != 0;
}

bool ZazMessage::isHaveVoteFromMe() const
{
    if (type != ZazMsgType::poll || !impl) return false;
    return hasVoteFrom(m_ctx->single<ZazMessageHooks>().selectedChatMyUid());
}

bool ZazMessage::hasVoteFrom(uint64_t uid) const
{
    // Only a result of exactly 1 counts as a vote.
    return type == ZazMsgType::poll && impl && m_ctx->zaz.msg_isUserVoteInPollMsg(impl, uid) == 1;
}

bool ZazMessage::isEditable(const ZazChat* chat) const
{
    // With a null chat the SMS and authorship checks are skipped, and only the content decides.
    if (chat && (chat->isSMS() || fromUid != chat->myUID())) return false;
    // A message with neither text nor metadata has nothing to edit.
    if (!isHaveText() && std::holds_alternative<std::monostate>(meta)) return false;
    switch (type) {
    case ZazMsgType::giphy:
    case ZazMsgType::contacts:
    case ZazMsgType::nda:
    case ZazMsgType::poll:
    case ZazMsgType::dropBoxSign: return false;
    default: return true;
    }
}

bool ZazMessage::isAttachmentFailed() const
{
    const auto* a = type == ZazMsgType::attachment ? metaAs<ZazMsgAttachment>() : nullptr;
    // A failed upload counts only while the message still carries the pending time.
    return time == kPendingTime && a && a->status == ZazMsgAttachment::kUploadFailed;
}

bool ZazMessage::isHavePSTNContacts() const
{
    const auto* a = type == ZazMsgType::attachment ? metaAs<ZazMsgAttachment>() : nullptr;
    return a && a->isContacts();
}

bool ZazMessage::isConnectMessage() const
{
    return type == ZazMsgType::connectRequest || type == ZazMsgType::connectRequestRejected ||
           type == ZazMsgType::connectRequestConfirmed;
}

bool ZazMessage::isHubMessage() const
{
    switch (type) {
    case ZazMsgType::hubInvite:
    case ZazMsgType::hubInviteReject:
    case ZazMsgType::hubInviteConfirm:
    case ZazMsgType::hubJoinRequest:
    case ZazMsgType::hubJoinRequestConfirm:
    case ZazMsgType::hubJoinRequestDecline: return true;
    // Connect messages count as hub messages too.
    default: return isConnectMessage();
    }
}

// Returns the first link that is not the address of a contact card in the message. With links A
// and B and a card for A the result is B; if each link belongs to a card there is none.
std::optional<ZazUrlInfo> ZazMessage::getFirstNonContactUrl() const
{
    if (urls.empty()) return std::nullopt;
    if (!contactsInfo) return urls.front();
    for (const ZazUrlInfo& u : urls) {
        bool isCard = false;
        for (const ZazContactCard& c : contactsInfo->contacts) isCard = isCard || c.url == u.url;
        if (!isCard) return u;
        // For shared contacts sent with text a card's link is accepted as well, so the first link
        // is returned whatever it is.
        if (contactsInfo->shared && contactsInfo->textProvided) return u;
    }
    return std::nullopt;
}

void ZazMessage::openAttachment(int32_t index) const
{
    // The hook can yield no client, in which case the call does nothing.
    tkd_zaz_cli* client = m_ctx->single<ZazMessageHooks>().client();
    if (impl && client) m_ctx->zaz.cli_openAttachment(client, impl, index);
}

void ZazMessage::tryStartDragAttachment(int32_t index) const
{
    tkd_zaz_cli* client = m_ctx->single<ZazMessageHooks>().client();
    if (impl && client) m_ctx->zaz.cli_tryStartDragAttachment(client, impl, index);
}

ZazUploadInfo ZazMessage::uploadInfo(int32_t index) const
{
    tkd_zaz_cli* client = m_ctx->single<ZazMessageHooks>().client();
    // Without a message or a client the caller gets a default value, not an error.
    if (!impl || !client) return {};
    const tkd_zaz_UploaderInfo r = m_ctx->zaz.cli_uploaderInfo(client, impl, index);
    return {int64_t(r.totalBytes), int64_t(r.bytesSent)};
}

} // namespace TKD::Zaz
