#pragma once
// Tallik::Mw::MainWindowIPC: requests to the main window (window 1) through the window channel:
// the codes, the static senders every window uses, and the payload records with their text forms.
// The readers throw IPCPayloadError for a missing field or a field that is not an integer.
// Thread: the sender's UI thread.
#include "Tallik/Mw/RecentItemInfo.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>

namespace TKD {
class UiContext;
}

namespace Tallik::Mw {

// A payload that lacks a field the request needs, or an integer field that does not parse.
class IPCPayloadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Request 1: hold the active call and accept the ringing one.
struct HoldAndAcceptInfo {
    int64_t callId = 0;
    int64_t activeCallId = 0;
};

// Requests 12 and 13. Texts as sent; the uids parse where they are used.
struct ChatInfo {
    QString uid;
    QString myUid;
    QString myNumber;
    QString text;
};

// Requests 14 and 15.
struct ChatByNumberInfo {
    QString number;
    QString myNumber;
    QString myUid;
    QString text;
};

// Request 18.
struct GetMeetingAttendeesData {
    int64_t personaUid = 0;
    int64_t bridgeId = 0;
};

class MainWindowIPC {
public:
    static constexpr int32_t kMainWindow = 1;

    // Codes, 0 to 22. The native core sends 0, 3, 5, 7 to 11 with request id 0.
    static constexpr int32_t kShowHide = 0;
    static constexpr int32_t kHoldAndAccept = 1;
    static constexpr int32_t kChatAvatarInfo = 2;
    static constexpr int32_t kShowUserCard = 3;
    static constexpr int32_t kFraudDetectedStatus = 5;
    static constexpr int32_t kSetCallActive = 6;
    static constexpr int32_t kMainWindowFocus = 7;
    static constexpr int32_t kTokenRefreshStarted = 8;
    static constexpr int32_t kTokenRevoked = 9;
    static constexpr int32_t kTokenUpdated = 10;
    static constexpr int32_t kDialNumber = 11;
    static constexpr int32_t kOpenChatByUID = 12;
    static constexpr int32_t kSendMessageToUid = 13;
    static constexpr int32_t kOpenChatByNumber = 14;
    static constexpr int32_t kSendMessageToNumber = 15;
    static constexpr int32_t kMeetingTitle = 16;
    static constexpr int32_t kMeetingAttendees = 18;
    static constexpr int32_t kRecents = 19;
    static constexpr int32_t kHostLobbyAutoAcceptGroup = 20;
    static constexpr int32_t kHostLobbyAcceptGroup = 21;
    static constexpr int32_t kHostLobbyAcceptCall = 22;
    static constexpr int32_t kLastCode = 22;

    using TextReply = std::function<void(const QString& text)>;
    using RecentsReply = std::function<void(const QList<RecentItemInfo>& items)>;

    // Senders; each sends one request to window 1.
    static void holdAndAccept(TKD::UiContext& ctx, int64_t callId, int64_t activeCallId);
    // The reply is the JSON array of the chat's avatar descriptions.
    static void getChatAvatarInfo(TKD::UiContext& ctx, const QString& chatId, TextReply onReply);
    // The service refused a payment for fraud with this status.
    static void setFraudDetectedStatus(TKD::UiContext& ctx, const QString& status);
    static void setCallActive(TKD::UiContext& ctx, const QString& callSessionId);
    static void openChatByUID(TKD::UiContext& ctx, const QString& uid, const QString& myUid,
                              const QString& myNumber = QString());
    static void sendMessageToUid(TKD::UiContext& ctx, const QString& uid, const QString& text, const QString& myUid);
    static void openChatByNumber(TKD::UiContext& ctx, const QString& number, const QString& myUid,
                                 const QString& myNumber = QString());
    static void sendMessageToNumber(TKD::UiContext& ctx, const QString& number, const QString& text,
                                    const QString& myUid);
    static void getMeetingTitle(TKD::UiContext& ctx, int64_t meetingId, TextReply onReply);
    static void getMeetingAttendees(TKD::UiContext& ctx, int64_t personaUid, int64_t bridgeId);
    // onItems runs only when every item of the reply decodes.
    static void getRecents(TKD::UiContext& ctx, RecentsReply onItems, int64_t personaUid);
    static void setHostLobbyAutoAcceptGroupId(TKD::UiContext& ctx, std::optional<int64_t> groupId);
    static void acceptHostLobbyGroup(TKD::UiContext& ctx, int64_t groupId, int64_t masterCallId);
    static void acceptHostLobbyCall(TKD::UiContext& ctx, int64_t callSessionId, int64_t targetCallId);

    // Payload readers.
    static HoldAndAcceptInfo parseHoldAndAccept(const QString& text);
    // At most four fields: the fourth keeps the rest of the text, ":" included.
    static ChatInfo parseChatInfo(const QString& text);
    static ChatByNumberInfo parseChatByNumberInfo(const QString& text);
    static GetMeetingAttendeesData parseGetMeetingAttendeesData(const QString& text);
    // True exactly for "1".
    static bool parsetSetMainWindowFocus(const QString& text);
    // A decimal 64-bit integer, else IPCPayloadError.
    static int64_t parseInt(const QString& text);
    // The recents reply: {"items": [...]}, in the given order.
    static QString serializeRecentsData(const QList<RecentItemInfo>& items);
    // Throws IPCPayloadError unless text is that object with every item complete.
    static QList<RecentItemInfo> parseRecentsData(const QString& text);

private:
    static void send(TKD::UiContext& ctx, int32_t code, const QString& text, TextReply onReply = {});
};

} // namespace Tallik::Mw
