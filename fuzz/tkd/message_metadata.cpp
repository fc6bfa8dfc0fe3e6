// Feeds arbitrary metadata to a message model's readers: the first byte picks the record type and
// metadata kind, the rest is the message-metadata text, a NUL, and the app-metadata text. The kind
// the readers set must agree with the metadata object they made, and the model's questions must
// answer without a crash. The native side answers logs and the few lookups from stubs.
#include "FuzzLog.h"
#include "MessageMetaStubs.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazMessageMeta.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

using namespace TKD::Zaz;

// The metadata object each kind carries; false when they disagree.
bool consistent(const ZazMessage& m)
{
    switch (m.type) {
    case ZazMsgType::regular: return std::holds_alternative<std::monostate>(m.meta);
    // The app metadata names the invitation; an attachment record keeps its files.
    case ZazMsgType::smsInvite: return std::holds_alternative<std::monostate>(m.meta) || m.metaAs<ZazMsgAttachment>();
    case ZazMsgType::attachment: return m.metaAs<ZazMsgAttachment>();
    case ZazMsgType::quote: return m.metaAs<ZazMsgQuote>();
    case ZazMsgType::spcRecording:
    case ZazMsgType::confRecording: return m.metaAs<ZazRecording>();
    case ZazMsgType::call: return m.metaAs<ZazCallMsgInfo>();
    case ZazMsgType::giphy: return m.metaAs<ZazGiphyMeta>();
    case ZazMsgType::voicemail: return m.metaAs<ZazVoicemailInfo>();
    case ZazMsgType::chatInvite: return m.metaAs<QString>();
    case ZazMsgType::poll: return m.metaAs<ZazPollInfo>();
    case ZazMsgType::contacts:
        return std::holds_alternative<std::monostate>(m.meta) && m.contactsInfo && m.contactsInfo->shared;
    case ZazMsgType::nda: return m.metaAs<ZazNdaInfo>();
    case ZazMsgType::dropBoxSign: return m.metaAs<ZazDropBoxSignInfo>();
    default:
        return !std::holds_alternative<std::monostate>(m.meta) || m.type == ZazMsgType::join ||
               m.type == ZazMsgType::leave || m.type == ZazMsgType::shareHistory;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    if (size == 0) return 0;
    static TKD::UiContext* ctx = new TKD::UiContext(1, &FuzzStubs::messageMetaResolve);
    const uint8_t pick = data[0];
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const tkd_zaz_MsgInfo info = FuzzStubs::messageInfo(pick, rest);
    auto msg = std::make_shared<ZazMessage>(*ctx, nullptr);
    ZazMessageMeta::decodeMeta(info, *msg);
    if (!consistent(*msg)) std::abort();

    (void)msg->displayText();
    (void)msg->isEditable();
    (void)msg->isHubMessage();
    (void)msg->getFirstNonContactUrl();
    (void)ZazMessage::getAttachmentText(*msg);
    if (const auto* q = msg->metaAs<ZazMsgQuote>()) {
        const auto quoted = q->createQuotedMessage(msg);
        if (!consistent(*quoted) || quoted->handle()) std::abort();
    }
    if (const auto* d = msg->metaAs<ZazDropBoxSignInfo>()) (void)d->signersStatLabel();
    if (const auto* a = msg->metaAs<ZazMsgAttachment>())
        for (const auto& i : a->items) (void)ZazMsgAttachmentItem::getFileSize(i.size);
    return 0;
}
