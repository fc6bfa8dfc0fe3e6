#pragma once
// TKD::Zaz::ZazMessage: the UI's read-only picture of one chat message, made over the native
// message handle when something needs to read it, loaded once and dropped; not registered and
// never called back. A user that keeps it past the current turn registers it with the collector.
// After detachImpl, or over the null handle, nothing reaches the native side.
// Thread: its UI thread.
#include "TKD/Zaz/ZazCallMsgInfo.h"
#include "TKD/Zaz/ZazContactsInfo.h"
#include "TKD/Zaz/ZazDropBoxSignInfo.h"
#include "TKD/Zaz/ZazEmailInfo.h"
#include "TKD/Zaz/ZazForwardInfo.h"
#include "TKD/Zaz/ZazGiphyMeta.h"
#include "TKD/Zaz/ZazHubMeta.h"
#include "TKD/Zaz/ZazMeetingInfo.h"
#include "TKD/Zaz/ZazMentionNotify.h"
#include "TKD/Zaz/ZazMsgAttachment.h"
#include "TKD/Zaz/ZazMsgQuote.h"
#include "TKD/Zaz/ZazMsgType.h"
#include "TKD/Zaz/ZazNdaInfo.h"
#include "TKD/Zaz/ZazPodcastEpisodeInfo.h"
#include "TKD/Zaz/ZazPollInfo.h"
#include "TKD/Zaz/ZazRecording.h"
#include "TKD/Zaz/ZazStripeInvoiceInfo.h"
#include "TKD/Zaz/ZazStripePaymentInfo.h"
#include "TKD/Zaz/ZazTeamInviteInfo.h"
#include "TKD/Zaz/ZazTextEntry.h"
#include "TKD/Zaz/ZazVoicemailInfo.h"
#include "tkd_api.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazChat;

// One reaction: the reacting user and the index of its emoji (0 to 6).
struct ZazMsgEmoji {
    uint64_t uid = 0;
    int emoji = 6;
    // U+2764 0, U+1F44D 1, U+1F606 2, U+1F632 3, U+1F622 4, U+1F621 5, any other 6.
    static int indexOf(uint32_t codePoint);
};

// One link preview.
struct ZazUrlInfo {
    QString url;
    QString title;
    QString img;
};

// Upload progress of one file of a pending message.
struct ZazUploadInfo {
    int64_t bytesTotal = 0;
    int64_t bytesDone = 0;
};

// The kind's metadata object; QString is a chat invitation's status.
using ZazMessageMetaValue =
    std::variant<std::monostate, ZazMsgAttachment, ZazMsgQuote, ZazRecording, ZazCallMsgInfo, ZazGiphyMeta,
                 ZazVoicemailInfo, QString, ZazMentionNotify, ZazStripePaymentInfo, ZazStripeInvoiceInfo, ZazHubMeta,
                 ZazNdaInfo, ZazDropBoxSignInfo, ZazPollInfo, ZazMeetingInfo, ZazEmailInfo, ZazTeamInviteInfo,
                 ZazPodcastEpisodeInfo>;

class ZazMessage {
public:
    static constexpr uint32_t kPendingTime = 0xFFFFFFFFu;
    static constexpr uint32_t kFlagRead = 1, kFlagEdited = 2, kFlagGuest = 4, kFlagNotStored = 8;

    // Over the native message; not yet loaded.
    ZazMessage(UiContext& ctx, tkd_zaz_msg* handle) : m_ctx(&ctx), impl(handle) {}
    tkd_zaz_msg* handle() const { return impl; }
    UiContext& context() const { return *m_ctx; }

    // Fills the model from the native message; false (and empty) over the null handle.
    bool load(bool withRuns = true);
    void _reset();
    void detachImpl() { impl = nullptr; }

    tkd_zaz_msg* prevPtr() const;
    tkd_zaz_msg* nextPtr() const;
    static tkd_zaz_msg* nextPtrFor(UiContext& ctx, tkd_zaz_msg* message);
    // The neighbour loaded with runs; an empty, unloaded model at either end.
    std::shared_ptr<ZazMessage> prev() const;
    std::shared_ptr<ZazMessage> next() const;
    bool isPrevFor(tkd_zaz_msg* message) const;

    QString buildText() const;
    QString displayText() const;
    static QString getAttachmentText(const ZazMessage& m);
    QString peerName();
    QString userData();

    bool isValid() const { return impl != nullptr; }
    bool isHaveText() const { return !textEntries.empty() || !text.isEmpty(); }
    bool hasMentionId(uint64_t uid) const;
    bool isWipe() const;
    bool isHaveVoteFromMe() const;
    // A poll on which the user has a vote; false for any other message.
    bool hasVoteFrom(uint64_t uid) const;
    // chat null: no chat given.
    bool isEditable(const ZazChat* chat = nullptr) const;
    bool isAttachmentFailed() const;
    bool isHavePSTNContacts() const;
    bool isConnectMessage() const;
    bool isHubMessage() const;
    std::optional<ZazUrlInfo> getFirstNonContactUrl() const;

    tkd_zaz_msg* rootMsgImpl() const { return rootMsg ? rootMsg->impl : impl; }
    void openAttachment(int32_t index) const;
    void tryStartDragAttachment(int32_t index) const;
    ZazUploadInfo uploadInfo(int32_t index) const;

    // The metadata object when it is a T.
    template <class T>
    const T* metaAs() const
    {
        return std::get_if<T>(&meta);
    }
    template <class T>
    T* metaAs()
    {
        return std::get_if<T>(&meta);
    }

private:
    UiContext* m_ctx;

public:
    tkd_zaz_msg* impl;
    std::shared_ptr<const ZazMessage> rootMsg;
    ZazMsgType type = ZazMsgType::regular;
    uint64_t ts = 0;
    uint32_t time = 0;
    uint32_t writtenAt = 0; // a pending message: the seconds it was written at, 0 unknown
    uint64_t fromUid = 0;
    uint64_t otherUid = 0;
    uint64_t fromGuestId = 0;
    std::optional<QString> peerNameCache;
    std::optional<QString> userDataCache;
    uint32_t flags = 0;
    QString text;
    QString altText;
    int32_t errorCode = 0;
    ZazMessageMetaValue meta;
    std::optional<ZazForwardInfo> forwardInfo;
    std::vector<ZazTextEntry> textEntries;
    std::vector<ZazTextEntry> altTextEntries;
    std::vector<ZazMsgEmoji> emojis;
    std::vector<ZazUrlInfo> urls;
    std::optional<ZazContactsInfo> contactsInfo;
};

} // namespace TKD::Zaz
