/* The C interface of the native core: every function the UI module finds by name, and the records
 * that cross it by value. Handles are opaque addresses; texts go in as native string objects and
 * come out as tkd_EString views; truth values are 32-bit 0 or 1. Every function runs on the UI
 * thread of the calling window, never throws and answers invalid input with null, 0 or an empty
 * view. One declaration per line beginning with TKD_API: the build reads the export list from
 * those lines. */
#ifndef TKD_API_H
#define TKD_API_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define TKD_API extern "C" __attribute__((visibility("default")))
#define TKD_NOEXCEPT noexcept
#define TKD_STATIC_ASSERT static_assert
#else
#define TKD_API __attribute__((visibility("default")))
#define TKD_NOEXCEPT
#define TKD_STATIC_ASSERT _Static_assert
#endif

/* A view of UTF-8 bytes owned by the native side; valid while the object it points into is alive
 * and unchanged. */
typedef struct tkd_EString {
    const char* ptr;
    int32_t len;
    uint32_t unused;
} tkd_EString;

/* A new native string object or byte buffer: the address of its bytes and its handle. */
typedef struct tkd_stdString {
    char* data;
    void* handle;
} tkd_stdString;

/* The window link: request, response and error callbacks of a window's UI (no index). */
typedef void (*tkd_wnd_RequestFn)(uint32_t code, uint32_t requestId, uint32_t senderId, const char* payload,
                                  int32_t length);
typedef void (*tkd_wnd_ResponseFn)(uint32_t requestId, const char* payload, int32_t length);
typedef void (*tkd_wnd_ErrorFn)(uint32_t type, int32_t code, void* error);
typedef struct tkd_wnd_Link {
    tkd_wnd_RequestFn onRequest;
    tkd_wnd_ResponseFn onResponse;
    tkd_wnd_ErrorFn onError;
} tkd_wnd_Link;

/* The configuration link: the lobby callback (no index). */
typedef void (*tkd_cfg_LobbyFn)(void);
typedef struct tkd_cfg_Link {
    tkd_cfg_LobbyFn onLobbyChanged;
} tkd_cfg_Link;

TKD_STATIC_ASSERT(sizeof(tkd_EString) == 16, "tkd_EString is 16 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_EString, ptr) == 0, "tkd_EString.ptr at 0");
TKD_STATIC_ASSERT(offsetof(tkd_EString, len) == 8, "tkd_EString.len at 8");
TKD_STATIC_ASSERT(sizeof(tkd_stdString) == 16, "tkd_stdString is 16 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_stdString, data) == 0, "tkd_stdString.data at 0");
TKD_STATIC_ASSERT(offsetof(tkd_stdString, handle) == 8, "tkd_stdString.handle at 8");
TKD_STATIC_ASSERT(sizeof(tkd_wnd_Link) == 24, "tkd_wnd_Link is three callbacks");
TKD_STATIC_ASSERT(offsetof(tkd_wnd_Link, onResponse) == 8, "tkd_wnd_Link.onResponse at 8");
TKD_STATIC_ASSERT(offsetof(tkd_wnd_Link, onError) == 16, "tkd_wnd_Link.onError at 16");
TKD_STATIC_ASSERT(sizeof(tkd_cfg_Link) == 8, "tkd_cfg_Link is one callback");

/* Native strings and buffers. */
TKD_API tkd_stdString tkd_createStdString(int32_t size) TKD_NOEXCEPT;
TKD_API char* tkd_stdStringSetSize(void* str, int32_t size) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_stdStringVal(void* str) TKD_NOEXCEPT;
TKD_API void tkd_destroyStdString(void* str) TKD_NOEXCEPT;
TKD_API tkd_stdString tkd_createBuffer(int32_t size) TKD_NOEXCEPT;
TKD_API void tkd_destroyBuffer(void* buffer) TKD_NOEXCEPT;

/* Application errors. */
TKD_API tkd_EString tkd_err_title(void* error) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_err_message(void* error) TKD_NOEXCEPT;

/* Application information. */
TKD_API tkd_EString tkd_apiURL(void) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_webURL(void) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_recordingURL(void) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_talkURL(void) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_clientId(void) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_clientSecret(void) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_giphyKey(void) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_platform(void) TKD_NOEXCEPT;
TKD_API int32_t tkd_isProdBuild(void) TKD_NOEXCEPT;
TKD_API int32_t tkd_isQaBuild(void) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_appDir(void) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_exeDir(void) TKD_NOEXCEPT;
TKD_API uint64_t tkd_appTime(void) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_appVersion(void* str) TKD_NOEXCEPT;
TKD_API void tkd_getVersion(void* str) TKD_NOEXCEPT;

/* UI queue of a window. */
TKD_API void* tkd_getQueue(void* window) TKD_NOEXCEPT;
TKD_API void tkd_runAll(void* queue) TKD_NOEXCEPT;

/* Windows and requests between windows. */
TKD_API void* tkd_getWindow(int32_t windowId) TKD_NOEXCEPT;
TKD_API void tkd_destroyWindown(void* window) TKD_NOEXCEPT;
TKD_API void tkd_wnd_setLink(uint32_t windowId, const tkd_wnd_Link* link) TKD_NOEXCEPT;
TKD_API void tkd_wnd_resetLink(uint32_t windowId) TKD_NOEXCEPT;
TKD_API void tkd_wnd_show(uint32_t windowId, int32_t bringToFront) TKD_NOEXCEPT;
TKD_API void tkd_wnd_hide(uint32_t windowId) TKD_NOEXCEPT;
TKD_API void tkd_wnd_move(uint32_t windowId, int32_t dx, int32_t dy) TKD_NOEXCEPT;
TKD_API void tkd_wnd_sendRequest(uint32_t senderId, uint32_t code, uint32_t requestId, uint32_t targetId, void* payload) TKD_NOEXCEPT;
TKD_API void tkd_wnd_sendResponse(uint32_t requestId, uint32_t targetId, void* payload) TKD_NOEXCEPT;

/* Configuration. */
TKD_API void* tkd_cfg_create(void* queue, const tkd_cfg_Link* link) TKD_NOEXCEPT;
TKD_API void tkd_cfg_destroy(void* bridge) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_cfg_identity_getSubscriptionId(void* bridge) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_cfg_identity_getWSToken(void* bridge) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_cfg_identity_getDeviceId(void* bridge) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_cfg_identity_getSelectedPersona(void* bridge) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_cfg_identity_getSelectedNumber(void* bridge) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_cfg_identity_getAccessToken(void* bridge) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_cfg_identity_getTokenType(void* bridge) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_cfg_identity_getRefreshToken(void* bridge) TKD_NOEXCEPT;
TKD_API uint64_t tkd_cfg_identity_getExpiresAt(void* bridge) TKD_NOEXCEPT;
TKD_API int32_t tkd_cfg_identity_getIsWSToken(void* bridge) TKD_NOEXCEPT;
TKD_API void tkd_cfg_identity_setSubscriptionId(void* bridge, void* text) TKD_NOEXCEPT;
TKD_API void tkd_cfg_identity_setWSToken(void* bridge, void* text) TKD_NOEXCEPT;
TKD_API void tkd_cfg_identity_setDeviceId(void* bridge, void* text) TKD_NOEXCEPT;
TKD_API void tkd_cfg_identity_setSelectedPersona(void* bridge, void* text) TKD_NOEXCEPT;
TKD_API void tkd_cfg_identity_setSelectedNumber(void* bridge, void* text) TKD_NOEXCEPT;
TKD_API void tkd_cfg_identity_setAccessToken(void* bridge, void* text) TKD_NOEXCEPT;
TKD_API void tkd_cfg_identity_setTokenType(void* bridge, void* text) TKD_NOEXCEPT;
TKD_API void tkd_cfg_identity_setRefreshToken(void* bridge, void* text) TKD_NOEXCEPT;
TKD_API void tkd_cfg_identity_setExpiresAt(void* bridge, uint64_t expiresAt) TKD_NOEXCEPT;
TKD_API void tkd_cfg_identity_setIsWSToken(void* bridge, int32_t flag) TKD_NOEXCEPT;
TKD_API void tkd_cfg_identity_reset(void* bridge) TKD_NOEXCEPT;
TKD_API void tkd_cfg_identity_refresh(void* bridge) TKD_NOEXCEPT;
TKD_API void tkd_cfg_identity_flush(void* bridge) TKD_NOEXCEPT;
TKD_API int32_t tkd_cfg_notifications_getChatNotifications(void* bridge) TKD_NOEXCEPT;
TKD_API int32_t tkd_cfg_notifications_getRingOnIncomingCall(void* bridge) TKD_NOEXCEPT;
TKD_API void tkd_cfg_notifications_setChatNotifications(void* bridge, int32_t flag) TKD_NOEXCEPT;
TKD_API void tkd_cfg_notifications_setRingOnIncomingCall(void* bridge, int32_t flag) TKD_NOEXCEPT;
TKD_API void tkd_cfg_notifications_flush(void* bridge) TKD_NOEXCEPT;
TKD_API int32_t tkd_cfg_lobby_getStartVideo(void* bridge) TKD_NOEXCEPT;
TKD_API int32_t tkd_cfg_lobby_getMuteMic(void* bridge) TKD_NOEXCEPT;
TKD_API void tkd_cfg_lobby_setStartVideo(void* bridge, int32_t flag) TKD_NOEXCEPT;
TKD_API void tkd_cfg_lobby_setMuteMic(void* bridge, int32_t flag) TKD_NOEXCEPT;
TKD_API void tkd_cfg_lobby_flush(void* bridge) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_cfg_ui_getCallButton3(void* bridge) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_cfg_ui_getCallButton4(void* bridge) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_cfg_ui_getCallButton5(void* bridge) TKD_NOEXCEPT;
TKD_API void tkd_cfg_ui_setCallButton3(void* bridge, void* text) TKD_NOEXCEPT;
TKD_API void tkd_cfg_ui_setCallButton4(void* bridge, void* text) TKD_NOEXCEPT;
TKD_API void tkd_cfg_ui_setCallButton5(void* bridge, void* text) TKD_NOEXCEPT;
TKD_API uint32_t tkd_cfg_ui_getInviteTab(void* bridge) TKD_NOEXCEPT;
TKD_API uint32_t tkd_cfg_ui_getSplitterHomeTab(void* bridge) TKD_NOEXCEPT;
TKD_API uint32_t tkd_cfg_ui_getSplitterPhoneTab(void* bridge) TKD_NOEXCEPT;
TKD_API uint32_t tkd_cfg_ui_getSplitterContactsTab(void* bridge) TKD_NOEXCEPT;
TKD_API uint32_t tkd_cfg_ui_getSplitterChatTab(void* bridge) TKD_NOEXCEPT;
TKD_API uint32_t tkd_cfg_ui_getSplitterGroupTab(void* bridge) TKD_NOEXCEPT;
TKD_API uint32_t tkd_cfg_ui_getSplitterConfAttendee(void* bridge) TKD_NOEXCEPT;
TKD_API void tkd_cfg_ui_setInviteTab(void* bridge, uint32_t value) TKD_NOEXCEPT;
TKD_API void tkd_cfg_ui_setSplitterHomeTab(void* bridge, uint32_t value) TKD_NOEXCEPT;
TKD_API void tkd_cfg_ui_setSplitterPhoneTab(void* bridge, uint32_t value) TKD_NOEXCEPT;
TKD_API void tkd_cfg_ui_setSplitterContactsTab(void* bridge, uint32_t value) TKD_NOEXCEPT;
TKD_API void tkd_cfg_ui_setSplitterChatTab(void* bridge, uint32_t value) TKD_NOEXCEPT;
TKD_API void tkd_cfg_ui_setSplitterGroupTab(void* bridge, uint32_t value) TKD_NOEXCEPT;
TKD_API void tkd_cfg_ui_setSplitterConfAttendee(void* bridge, uint32_t value) TKD_NOEXCEPT;
TKD_API void tkd_cfg_ui_flush(void* bridge) TKD_NOEXCEPT;
TKD_API int32_t tkd_cfg_sw_config_getStartupEnabled(void) TKD_NOEXCEPT;
TKD_API void tkd_cfg_sw_config_setStartupEnabled(int32_t flag) TKD_NOEXCEPT;

/* Desktop services. */
TKD_API void tkd_showNotification(void* title, void* body, void* tag) TKD_NOEXCEPT;
TKD_API void tkd_removeAllNotifications(void) TKD_NOEXCEPT;
TKD_API void tkd_setBadgeCount(int32_t count) TKD_NOEXCEPT;
TKD_API void tkd_setDragImage(void* buffer, int32_t width, int32_t height) TKD_NOEXCEPT;
TKD_API int32_t tkd_getImageFromClipBoard(void) TKD_NOEXCEPT;
TKD_API void tkd_openUrl(void* url) TKD_NOEXCEPT;
TKD_API void tkd_openFile(void* path) TKD_NOEXCEPT;
TKD_API void tkd_restartApplication(void) TKD_NOEXCEPT;
TKD_API void tkd_showReportProblem(void) TKD_NOEXCEPT;
TKD_API int32_t tkd_is24HourFormat(void) TKD_NOEXCEPT;
TKD_API int32_t tkd_isWeekStartFromMonday(void) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_getDateFormat(void* str) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_getNativeTimezone(void* str) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_genUUID(void* str) TKD_NOEXCEPT;
TKD_API void tkd_log_debug(const char* text, int32_t length) TKD_NOEXCEPT;
TKD_API void tkd_log_info(const char* text, int32_t length) TKD_NOEXCEPT;
TKD_API void tkd_log_event(const char* text, int32_t length) TKD_NOEXCEPT;
TKD_API void tkd_log_warning(const char* text, int32_t length) TKD_NOEXCEPT;
TKD_API void tkd_log_error(const char* text, int32_t length) TKD_NOEXCEPT;
TKD_API void tkd_log_panic(const char* text, int32_t length) TKD_NOEXCEPT;
TKD_API void tkd_log_setThreadName(const char* text, int32_t length) TKD_NOEXCEPT;
TKD_API void tkd_eventTracking(void* category, void* action, void* label) TKD_NOEXCEPT;
TKD_API void tkd_onUserSessionStarted(uint64_t subscriptionId, void* accessToken, void* deviceId) TKD_NOEXCEPT;
TKD_API void tkd_onUserSessionStopped(void) TKD_NOEXCEPT;
TKD_API void tkd_onIDLEStateChanged(int32_t idle) TKD_NOEXCEPT;
TKD_API void tkd_testCall1(void) TKD_NOEXCEPT;

/* Communications client, chat lists and chats. Records first, then the functions. */

/* The client link: the UI context (its low 32 bits reach every callback as a signed int), then
 * the client's eight callbacks. The number-lookup entry is the numbers family's record. */
struct tkd_zaz_NLCEntry;
typedef void (*tkd_zaz_cli_StateFn)(int32_t context, int32_t state);
typedef void (*tkd_zaz_cli_ReadyFn)(int32_t context);
typedef void (*tkd_zaz_cli_PersonaFn)(int32_t context, uint64_t personaId);
typedef void (*tkd_zaz_cli_TransferFn)(int32_t context, void* message, uint32_t status, uint64_t value);
typedef void (*tkd_zaz_cli_NLEntryFn)(int32_t context, const struct tkd_zaz_NLCEntry* entry);
typedef void (*tkd_zaz_cli_WalletFn)(int32_t context);
typedef struct tkd_zaz_ClientCallbacks {
    tkd_zaz_cli_StateFn onStateChanged;
    tkd_zaz_cli_ReadyFn onClientReady;
    tkd_zaz_cli_PersonaFn onPersonaAdded;
    tkd_zaz_cli_PersonaFn onPersonaRemoved;
    tkd_zaz_cli_TransferFn onUploadProgress;
    tkd_zaz_cli_TransferFn onDownloadProgress;
    tkd_zaz_cli_NLEntryFn onNLEntryUpdate;
    tkd_zaz_cli_WalletFn onWalletChanged;
} tkd_zaz_ClientCallbacks;
typedef struct tkd_zaz_ClientLink {
    int64_t context;
    tkd_zaz_ClientCallbacks callbacks;
} tkd_zaz_ClientLink;

/* An attachment download: bytes received and state (0 idle, 1 waiting to retry, 2 downloading,
 * 3 done, 4 failed, 5 cancelled); all zero without a download. */
typedef struct tkd_zaz_DownloaderInfo {
    uint64_t received;
    uint32_t state;
    uint32_t unused;
} tkd_zaz_DownloaderInfo;

/* One item of an upload: bytes sent and total size; all zero without an upload. */
typedef struct tkd_zaz_UploaderInfo {
    uint64_t sent;
    uint64_t total;
} tkd_zaz_UploaderInfo;

/* The chats-list link: the UI list's context (also the list's reference id), then ten callbacks;
 * the chat callbacks carry the chat's reference id. */
typedef void (*tkd_zaz_chl_PlacedFn)(int32_t context, void* chat, int32_t position, int32_t previous);
typedef void (*tkd_zaz_chl_ChatFn)(int32_t context, int32_t chatRefId);
typedef void (*tkd_zaz_chl_HistoryFn)(int32_t context, int32_t chatRefId, uint32_t count);
typedef void (*tkd_zaz_chl_NewMessageFn)(int32_t context, int32_t chatRefId, void* message, uint32_t flags);
typedef void (*tkd_zaz_chl_MessageFn)(int32_t context, int32_t chatRefId, void* message);
typedef void (*tkd_zaz_chl_MessageIdFn)(int32_t context, int32_t chatRefId, uint64_t messageId);
typedef struct tkd_zaz_ChatsListCallbacks {
    tkd_zaz_chl_PlacedFn onChatPlaced;
    tkd_zaz_chl_ChatFn onChatChanged;
    tkd_zaz_chl_ChatFn onChatRemoved;
    tkd_zaz_chl_ChatFn onBlocked;
    tkd_zaz_chl_HistoryFn onHistoryLoaded;
    tkd_zaz_chl_ChatFn onMembersChanged;
    tkd_zaz_chl_ChatFn onMyMRSUpdated;
    tkd_zaz_chl_NewMessageFn onNewMessage;
    tkd_zaz_chl_MessageFn onMessageChanged;
    tkd_zaz_chl_MessageIdFn onMessageRemoved;
} tkd_zaz_ChatsListCallbacks;
typedef struct tkd_zaz_ChatsListLink {
    int64_t context;
    tkd_zaz_ChatsListCallbacks callbacks;
} tkd_zaz_ChatsListLink;

/* A chat member: user id and user object. */
typedef struct tkd_zaz_MemberInfo {
    uint64_t userId;
    void* user;
} tkd_zaz_MemberInfo;

/* Who is typing: the first two typing members' names and how many type. */
typedef struct znd_zaz_ChatTypingInfo {
    tkd_EString first;
    tkd_EString second;
    uint32_t count;
    uint32_t unused;
} znd_zaz_ChatTypingInfo;

/* User ids handed out: the vector's handle (tkd_zaz_destroyUIDSVector), the first id, the count. */
typedef struct tkd_zaz_UserIDVector {
    void* handle;
    const uint64_t* ids;
    int32_t count;
    uint32_t unused;
} tkd_zaz_UserIDVector;

TKD_STATIC_ASSERT(sizeof(tkd_zaz_ClientLink) == 72, "tkd_zaz_ClientLink is 72 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_ClientLink, callbacks.onStateChanged) == 8, "ClientLink.onStateChanged at 8");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_ClientLink, callbacks.onUploadProgress) == 40, "ClientLink.onUploadProgress at 40");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_ClientLink, callbacks.onWalletChanged) == 64, "ClientLink.onWalletChanged at 64");
TKD_STATIC_ASSERT(sizeof(tkd_zaz_DownloaderInfo) == 16, "tkd_zaz_DownloaderInfo is 16 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_DownloaderInfo, state) == 8, "DownloaderInfo.state at 8");
TKD_STATIC_ASSERT(sizeof(tkd_zaz_UploaderInfo) == 16, "tkd_zaz_UploaderInfo is 16 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_UploaderInfo, total) == 8, "UploaderInfo.total at 8");
TKD_STATIC_ASSERT(sizeof(tkd_zaz_ChatsListLink) == 88, "tkd_zaz_ChatsListLink is 88 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_ChatsListLink, callbacks.onChatPlaced) == 8, "ChatsListLink.onChatPlaced at 8");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_ChatsListLink, callbacks.onNewMessage) == 64, "ChatsListLink.onNewMessage at 64");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_ChatsListLink, callbacks.onMessageRemoved) == 80,
                  "ChatsListLink.onMessageRemoved at 80");
TKD_STATIC_ASSERT(sizeof(tkd_zaz_MemberInfo) == 16, "tkd_zaz_MemberInfo is 16 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MemberInfo, user) == 8, "MemberInfo.user at 8");
TKD_STATIC_ASSERT(sizeof(znd_zaz_ChatTypingInfo) == 40, "znd_zaz_ChatTypingInfo is 40 bytes");
TKD_STATIC_ASSERT(offsetof(znd_zaz_ChatTypingInfo, second) == 16, "ChatTypingInfo.second at 16");
TKD_STATIC_ASSERT(offsetof(znd_zaz_ChatTypingInfo, count) == 32, "ChatTypingInfo.count at 32");
TKD_STATIC_ASSERT(sizeof(tkd_zaz_UserIDVector) == 24, "tkd_zaz_UserIDVector is 24 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_UserIDVector, ids) == 8, "UserIDVector.ids at 8");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_UserIDVector, count) == 16, "UserIDVector.count at 16");


/* Communications client. */
TKD_API void* tkd_zaz_cli_create(const tkd_zaz_ClientLink* link, void* session) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cli_destroy(void* client) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cli_setLink(void* client, const tkd_zaz_ClientLink* link) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cli_connect(void* client, void* connectInfo) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cli_disconnect(void* client) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cli_forceReconnect(void* client) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cli_requestTokenRefresh(void* client) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_cli_isReady(void* client) TKD_NOEXCEPT;
TKD_API uint64_t tkd_zaz_cli_myUID(void* client) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_cli_netClient(void* client) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_cli_persona(void* client, uint64_t userId) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_cli_pnm(void* client) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_cli_privateChat(void* client, uint64_t personaId, uint64_t userId) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_cli_findUserChat(void* client, void* chatId) TKD_NOEXCEPT;
TKD_API tkd_zaz_DownloaderInfo tkd_zaz_cli_downloaderInfo(void* client, void* message, int32_t index) TKD_NOEXCEPT;
TKD_API tkd_zaz_UploaderInfo tkd_zaz_cli_uploaderInfo(void* client, void* message, int32_t index) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cli_openAttachment(void* client, void* message, int32_t index) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cli_saveAttachment(void* client, void* message, int32_t index, void* path) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cli_tryStartDragAttachment(void* client, void* message, int32_t index) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_cli2_create(void) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_cli2_contacts(void* client2, uint64_t userId) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_cli2_netClient(void* client2) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_cci_create(void) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cci_destroy(void* connectInfo) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cci_swapURL(void* connectInfo, void* text) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cci_swapLogin(void* connectInfo, void* text) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cci_swapToken(void* connectInfo, void* text) TKD_NOEXCEPT;
TKD_API uint32_t tkd_zaz_error_type(void* error) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_error_code(void* error) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_zaz_error_message(void* error) TKD_NOEXCEPT;

/* Chats lists, the record that starts a group chat, user-id sets and vectors. */
TKD_API void tkd_zaz_chl_setLink(void* list, const tkd_zaz_ChatsListLink* link) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chl_getRefId(void* list) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chl_setRefId(void* list, int32_t refId) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chl_loadRecentChats(void* list, int32_t count) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chl_isAllChatsLoaded(void* list) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chl_isHaveloadRequest(void* list) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_chl_assistantChat(void* list) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chl_chatWithId(void* list, void* chatId) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_chl_startPrivateChat(void* list, uint64_t userId) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_chl_startGroupChat(void* list, void* createInfo) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_chatci_create(void) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chatci_destroy(void* createInfo) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chatci_addUID(void* createInfo, uint64_t userId) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chatci_setBasePrivateChat(void* createInfo, void* chat) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chatci_setBroadcastChannelType(void* createInfo) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_createUIDSSet(void) TKD_NOEXCEPT;
TKD_API void tkd_zaz_addUID2Set(void* set, uint64_t userId) TKD_NOEXCEPT;
TKD_API void tkd_zaz_destroyUIDSSet(void* set) TKD_NOEXCEPT;
TKD_API void tkd_zaz_destroyUIDSVector(void* vector) TKD_NOEXCEPT;

/* Chats and chat members. */
TKD_API int32_t tkd_zaz_chat_getRefId(void* chat) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chat_setRefId(void* chat, int32_t refId) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chat_type(void* chat) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_zaz_chat_title(void* chat) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_zaz_chat_description(void* chat) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_zaz_chat_displayName(void* chat) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_zaz_chat_chatID(void* chat, void* text) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_zaz_chat_myCID(void* chat, void* text) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_zaz_chat_getCalledNumber(void* chat, void* text) TKD_NOEXCEPT;
TKD_API uint32_t tkd_zaz_chat_avatarIndexId(void* chat) TKD_NOEXCEPT;
TKD_API uint64_t tkd_zaz_chat_groupId(void* chat) TKD_NOEXCEPT;
TKD_API uint64_t tkd_zaz_chat_laTime(void* chat) TKD_NOEXCEPT;
TKD_API uint64_t tkd_zaz_chat_myUID(void* chat) TKD_NOEXCEPT;
TKD_API uint64_t tkd_zaz_chat_peerUID(void* chat) TKD_NOEXCEPT;
TKD_API uint32_t tkd_zaz_chat_membersCount(void* chat) TKD_NOEXCEPT;
TKD_API uint32_t tkd_zaz_chat_position(void* chat) TKD_NOEXCEPT;
TKD_API uint32_t tkd_zaz_chat_historySize(void* chat) TKD_NOEXCEPT;
TKD_API uint32_t tkd_zaz_chat_calcUnreadMessages(void* chat) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_chat_firstMessage(void* chat) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_chat_lastMessage(void* chat) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_chat_firstUnreadMessage(void* chat) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_chat_findMessage(void* chat, uint64_t ts) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_chat_message_by_TS(void* chat, uint64_t ts) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chat_isTSReaded(void* chat, uint64_t ts) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chat_isAllHistoryLoaded(void* chat) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chat_isHaveLoadHistoryRequest(void* chat) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chat_tryLoadMoreMessages(void* chat, uint32_t count) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chat_isMuted(void* chat) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chat_isPinned(void* chat) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chat_isMeAdminInChat(void* chat) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chat_isSMS(void* chat) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chat_isSystem(void* chat) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chat_isHaveCall(void* chat) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chat_isTypingUsersExist(void* chat) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chat_isJoinedInChatCall(void* chat) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chat_isAbleSendMsg(void* chat) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chat_isChatMember(void* chat, uint64_t userId) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chat_isCanShareHistory(void* chat, uint64_t userId) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chat_testOnDemand(void* chat, uint64_t first, uint64_t second) TKD_NOEXCEPT;
TKD_API znd_zaz_ChatTypingInfo tkd_zaz_chat_getTypingInfo(void* chat) TKD_NOEXCEPT;
TKD_API tkd_zaz_UserIDVector tkd_zaz_chat_getLRMMembers(void* chat, uint64_t ts) TKD_NOEXCEPT;
TKD_API tkd_zaz_UserIDVector tkd_zaz_chat_getReadedMembers(void* chat, uint64_t ts) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_chat_firstMember(void* chat) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_chm_next(void* member) TKD_NOEXCEPT;
TKD_API tkd_zaz_MemberInfo tkd_zaz_chm_info(void* member) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chat_addMember(void* chat, uint64_t userId, int32_t share) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chat_kickMember(void* chat, uint64_t userId) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chat_leave(void* chat) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chat_shareHistory(void* chat, uint64_t userId) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chat_editChatProfile(void* chat, void* title, void* description) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chat_mute(void* chat, int32_t on) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chat_pin(void* chat, int32_t on) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chat_setDraftFlag(void* chat, int32_t on) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chat_markAsReaded(void* chat) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chat_startTyping(void* chat) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chat_onUIDraw(void* chat) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chat_remove(void* chat) TKD_NOEXCEPT;

/* End of: Communications client, chat lists and chats. */

/* Messages, message search and sending. Records first, then the functions. */

/* End of: Messages, message search and sending. */

/* Contacts, users and personas. Records first, then the functions. */

/* End of: Contacts, users and personas. */

/* Numbers, call history, meetings and client API requests. Records first, then the functions. */

/* End of: Numbers, call history, meetings and client API requests. */

/* User session, subscriptions and updates; web requests of the UI. Records first, then the functions. */

/* The user session's link: callback addresses only, in this order. */
typedef void (*tkd_us_BlockedFn)(const char* reason, uint32_t length);
typedef void (*tkd_us_RecentChangedFn)(void);
typedef void (*tkd_us_CallForChatClosedFn)(uint64_t chatFirst, uint64_t chatSecond);
typedef void (*tkd_us_SelectChatFn)(void* chat);
typedef struct tkd_us_UxLink {
    tkd_us_BlockedFn onBlocked;
    tkd_us_RecentChangedFn onRecentChanged;
    tkd_us_CallForChatClosedFn onCallForChatClosed;
    tkd_us_SelectChatFn selectChat;
} tkd_us_UxLink;

/* The subscription list's link and the device-session list's link (callback addresses only). */
typedef void (*tkd_sl_SubscriptionChangedFn)(uint64_t subscriptionId);
typedef struct tkd_sl_Link {
    tkd_sl_SubscriptionChangedFn onSubscriptionChanged;
} tkd_sl_Link;
typedef void (*tkd_dsl_RevokedFn)(uint32_t sessionId);
typedef void (*tkd_dsl_ChangedFn)(void);
typedef struct tkd_dsl_Link {
    tkd_dsl_RevokedFn onDeviceSessionRevoked;
    tkd_dsl_ChangedFn onDeviceSessionsChanged;
} tkd_dsl_Link;

/* A phone number of a subscription. */
typedef struct tkd_PhoneNumberInfo {
    uint64_t id;
    tkd_EString internationalFormat;
    tkd_EString inCountryFormat;
    tkd_EString countryCode;
    tkd_EString name;
} tkd_PhoneNumberInfo;

/* A messenger id of a subscription. */
typedef struct tkd_SocialIdInfo {
    tkd_EString protocol;
    tkd_EString label;
    tkd_EString value;
} tkd_SocialIdInfo;

/* A subscription of the account: category 0 main, 1 persona, 2 flow; texts view the list. */
typedef struct tkd_SubscriptionInfo {
    uint64_t id;
    uint64_t userId;
    uint32_t category;
    uint32_t denySearchByName;
    uint32_t numbersCount;
    uint32_t socialIdsCount;
    tkd_EString firstName;
    tkd_EString lastName;
    tkd_EString bio;
    tkd_EString avatarUrl;
    tkd_EString email;
    tkd_EString meetingUrl;
    tkd_EString countryId;
    tkd_PhoneNumberInfo cellPhone;
    tkd_EString svs;
    uint32_t stripeVerified;
    uint32_t isReady;
} tkd_SubscriptionInfo;

/* A device session of the account. */
typedef struct tkd_DeviceSession {
    uint32_t id;
    uint32_t padding0;
    tkd_EString city;
    tkd_EString country;
    tkd_EString deviceId;
    tkd_EString deviceName;
    tkd_EString ip;
    uint32_t lastAccess;
    uint32_t padding1;
    tkd_EString state;
} tkd_DeviceSession;

/* The link of a web request: the UI's reference id, then the two callbacks. */
typedef void (*tkd_rest_CompletedFn)(int32_t refId);
typedef void (*tkd_rest_FailedFn)(int32_t refId, int32_t type, int32_t code, tkd_EString description,
                                  tkd_EString message);
typedef struct tkd_rest_Link {
    int64_t refId;
    tkd_rest_CompletedFn onCompleted;
    tkd_rest_FailedFn onFailed;
} tkd_rest_Link;

/* A sign-in result; texts view the request. */
typedef struct tkd_rest_LoginInfo {
    uint64_t subscriptionId;
    tkd_EString wsToken;
    tkd_EString accessToken;
    tkd_EString refreshToken;
    tkd_EString tokenType;
    uint32_t expiresIn;
    uint32_t padding;
} tkd_rest_LoginInfo;

/* The first two sign-in channels and the first two captcha channels; 0 where absent. */
typedef struct tkd_rest_AuthChannelsInfo {
    int32_t channel0;
    int32_t channel1;
    int32_t captchaChannel0;
    int32_t captchaChannel1;
} tkd_rest_AuthChannelsInfo;

typedef struct tkd_rest_QRSession {
    tkd_EString id;
    tkd_EString clientId;
} tkd_rest_QRSession;

typedef struct tkd_rest_SignupToken {
    tkd_EString signature;
    uint64_t timestamp;
} tkd_rest_SignupToken;

TKD_STATIC_ASSERT(sizeof(tkd_us_UxLink) == 32, "tkd_us_UxLink is four callbacks");
TKD_STATIC_ASSERT(offsetof(tkd_us_UxLink, onRecentChanged) == 8, "tkd_us_UxLink.onRecentChanged at 8");
TKD_STATIC_ASSERT(offsetof(tkd_us_UxLink, onCallForChatClosed) == 16, "tkd_us_UxLink.onCallForChatClosed at 16");
TKD_STATIC_ASSERT(offsetof(tkd_us_UxLink, selectChat) == 24, "tkd_us_UxLink.selectChat at 24");
TKD_STATIC_ASSERT(sizeof(tkd_sl_Link) == 8, "tkd_sl_Link is one callback");
TKD_STATIC_ASSERT(sizeof(tkd_dsl_Link) == 16, "tkd_dsl_Link is two callbacks");
TKD_STATIC_ASSERT(offsetof(tkd_dsl_Link, onDeviceSessionsChanged) == 8, "tkd_dsl_Link.onDeviceSessionsChanged at 8");
TKD_STATIC_ASSERT(sizeof(tkd_PhoneNumberInfo) == 72, "tkd_PhoneNumberInfo is 72 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_PhoneNumberInfo, internationalFormat) == 8, "tkd_PhoneNumberInfo.internationalFormat at 8");
TKD_STATIC_ASSERT(offsetof(tkd_PhoneNumberInfo, inCountryFormat) == 24, "tkd_PhoneNumberInfo.inCountryFormat at 24");
TKD_STATIC_ASSERT(offsetof(tkd_PhoneNumberInfo, countryCode) == 40, "tkd_PhoneNumberInfo.countryCode at 40");
TKD_STATIC_ASSERT(offsetof(tkd_PhoneNumberInfo, name) == 56, "tkd_PhoneNumberInfo.name at 56");
TKD_STATIC_ASSERT(sizeof(tkd_SocialIdInfo) == 48, "tkd_SocialIdInfo is 48 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_SocialIdInfo, label) == 16, "tkd_SocialIdInfo.label at 16");
TKD_STATIC_ASSERT(offsetof(tkd_SocialIdInfo, value) == 32, "tkd_SocialIdInfo.value at 32");
TKD_STATIC_ASSERT(sizeof(tkd_SubscriptionInfo) == 240, "tkd_SubscriptionInfo is 240 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_SubscriptionInfo, userId) == 8, "tkd_SubscriptionInfo.userId at 8");
TKD_STATIC_ASSERT(offsetof(tkd_SubscriptionInfo, category) == 16, "tkd_SubscriptionInfo.category at 16");
TKD_STATIC_ASSERT(offsetof(tkd_SubscriptionInfo, denySearchByName) == 20, "tkd_SubscriptionInfo.denySearchByName at 20");
TKD_STATIC_ASSERT(offsetof(tkd_SubscriptionInfo, numbersCount) == 24, "tkd_SubscriptionInfo.numbersCount at 24");
TKD_STATIC_ASSERT(offsetof(tkd_SubscriptionInfo, socialIdsCount) == 28, "tkd_SubscriptionInfo.socialIdsCount at 28");
TKD_STATIC_ASSERT(offsetof(tkd_SubscriptionInfo, firstName) == 32, "tkd_SubscriptionInfo.firstName at 32");
TKD_STATIC_ASSERT(offsetof(tkd_SubscriptionInfo, lastName) == 48, "tkd_SubscriptionInfo.lastName at 48");
TKD_STATIC_ASSERT(offsetof(tkd_SubscriptionInfo, bio) == 64, "tkd_SubscriptionInfo.bio at 64");
TKD_STATIC_ASSERT(offsetof(tkd_SubscriptionInfo, avatarUrl) == 80, "tkd_SubscriptionInfo.avatarUrl at 80");
TKD_STATIC_ASSERT(offsetof(tkd_SubscriptionInfo, email) == 96, "tkd_SubscriptionInfo.email at 96");
TKD_STATIC_ASSERT(offsetof(tkd_SubscriptionInfo, meetingUrl) == 112, "tkd_SubscriptionInfo.meetingUrl at 112");
TKD_STATIC_ASSERT(offsetof(tkd_SubscriptionInfo, countryId) == 128, "tkd_SubscriptionInfo.countryId at 128");
TKD_STATIC_ASSERT(offsetof(tkd_SubscriptionInfo, cellPhone) == 144, "tkd_SubscriptionInfo.cellPhone at 144");
TKD_STATIC_ASSERT(offsetof(tkd_SubscriptionInfo, svs) == 216, "tkd_SubscriptionInfo.svs at 216");
TKD_STATIC_ASSERT(offsetof(tkd_SubscriptionInfo, stripeVerified) == 232, "tkd_SubscriptionInfo.stripeVerified at 232");
TKD_STATIC_ASSERT(offsetof(tkd_SubscriptionInfo, isReady) == 236, "tkd_SubscriptionInfo.isReady at 236");
TKD_STATIC_ASSERT(sizeof(tkd_DeviceSession) == 112, "tkd_DeviceSession is 112 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_DeviceSession, city) == 8, "tkd_DeviceSession.city at 8");
TKD_STATIC_ASSERT(offsetof(tkd_DeviceSession, country) == 24, "tkd_DeviceSession.country at 24");
TKD_STATIC_ASSERT(offsetof(tkd_DeviceSession, deviceId) == 40, "tkd_DeviceSession.deviceId at 40");
TKD_STATIC_ASSERT(offsetof(tkd_DeviceSession, deviceName) == 56, "tkd_DeviceSession.deviceName at 56");
TKD_STATIC_ASSERT(offsetof(tkd_DeviceSession, ip) == 72, "tkd_DeviceSession.ip at 72");
TKD_STATIC_ASSERT(offsetof(tkd_DeviceSession, lastAccess) == 88, "tkd_DeviceSession.lastAccess at 88");
TKD_STATIC_ASSERT(offsetof(tkd_DeviceSession, state) == 96, "tkd_DeviceSession.state at 96");
TKD_STATIC_ASSERT(sizeof(tkd_rest_Link) == 24, "tkd_rest_Link is 24 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_rest_Link, onCompleted) == 8, "tkd_rest_Link.onCompleted at 8");
TKD_STATIC_ASSERT(offsetof(tkd_rest_Link, onFailed) == 16, "tkd_rest_Link.onFailed at 16");
TKD_STATIC_ASSERT(sizeof(tkd_rest_LoginInfo) == 80, "tkd_rest_LoginInfo is 80 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_rest_LoginInfo, wsToken) == 8, "tkd_rest_LoginInfo.wsToken at 8");
TKD_STATIC_ASSERT(offsetof(tkd_rest_LoginInfo, accessToken) == 24, "tkd_rest_LoginInfo.accessToken at 24");
TKD_STATIC_ASSERT(offsetof(tkd_rest_LoginInfo, refreshToken) == 40, "tkd_rest_LoginInfo.refreshToken at 40");
TKD_STATIC_ASSERT(offsetof(tkd_rest_LoginInfo, tokenType) == 56, "tkd_rest_LoginInfo.tokenType at 56");
TKD_STATIC_ASSERT(offsetof(tkd_rest_LoginInfo, expiresIn) == 72, "tkd_rest_LoginInfo.expiresIn at 72");
TKD_STATIC_ASSERT(sizeof(tkd_rest_AuthChannelsInfo) == 16, "tkd_rest_AuthChannelsInfo is 16 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_rest_AuthChannelsInfo, captchaChannel1) == 12, "tkd_rest_AuthChannelsInfo.captchaChannel1 at 12");
TKD_STATIC_ASSERT(sizeof(tkd_rest_QRSession) == 32, "tkd_rest_QRSession is 32 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_rest_QRSession, clientId) == 16, "tkd_rest_QRSession.clientId at 16");
TKD_STATIC_ASSERT(sizeof(tkd_rest_SignupToken) == 24, "tkd_rest_SignupToken is 24 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_rest_SignupToken, timestamp) == 16, "tkd_rest_SignupToken.timestamp at 16");

/* User session. */
TKD_API void* tkd_us_create(const tkd_us_UxLink* link) TKD_NOEXCEPT;
TKD_API void tkd_us_start(void* session, void* subscriptionId, void* wsToken, void* talkURL) TKD_NOEXCEPT;
TKD_API void tkd_us_stop(void* session) TKD_NOEXCEPT;
TKD_API void tkd_us_setOnlineStatus(void* session, int32_t status) TKD_NOEXCEPT;
TKD_API int32_t tkd_us_manualOnlineStatus(void* session) TKD_NOEXCEPT;
TKD_API void* tkd_us_ucClient(void* session) TKD_NOEXCEPT;
TKD_API void* tkd_us_subscriptions(void* session) TKD_NOEXCEPT;
TKD_API void* tkd_us_deviceSessions(void* session) TKD_NOEXCEPT;
TKD_API int32_t tkd_isHavePersonas(void) TKD_NOEXCEPT;

/* Subscription list. */
TKD_API void tkd_sl_setLink(void* list, const tkd_sl_Link* link) TKD_NOEXCEPT;
TKD_API uint64_t tkd_sl_uid(void* list) TKD_NOEXCEPT;
TKD_API int32_t tkd_sl_listSize(void* list) TKD_NOEXCEPT;
TKD_API tkd_SubscriptionInfo tkd_sl_at(void* list, int32_t index) TKD_NOEXCEPT;
TKD_API tkd_PhoneNumberInfo tkd_sl_atNumber(void* list, int32_t index, int32_t numberIndex) TKD_NOEXCEPT;
TKD_API tkd_SocialIdInfo tkd_sl_atSocialId(void* list, int32_t index, int32_t idIndex) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_sl_configuration(void* list, int32_t index) TKD_NOEXCEPT;
TKD_API int32_t tkd_sl_findPos(void* list, uint64_t subscriptionId) TKD_NOEXCEPT;
TKD_API int32_t tkd_sl_findPosByMeetingUrl(void* list, void* url) TKD_NOEXCEPT;
TKD_API void tkd_sl_refreshSubscription(void* list, uint64_t subscriptionId) TKD_NOEXCEPT;

/* Device-session list. */
TKD_API void tkd_dsl_setLink(void* list, const tkd_dsl_Link* link) TKD_NOEXCEPT;
TKD_API void tkd_dsl_load(void* list) TKD_NOEXCEPT;
TKD_API int32_t tkd_dsl_listSize(void* list) TKD_NOEXCEPT;
TKD_API tkd_DeviceSession tkd_dsl_at(void* list, int32_t index) TKD_NOEXCEPT;
TKD_API int32_t tkd_dsl_findPos(void* list, uint32_t sessionId) TKD_NOEXCEPT;
TKD_API int32_t tkd_dsl_findDevicePos(void* list, void* deviceId) TKD_NOEXCEPT;

/* Self-update. */
TKD_API void tkd_us_getNewVersion(void* str) TKD_NOEXCEPT;
TKD_API int32_t tkd_us_isHavePendingRequest(void) TKD_NOEXCEPT;
TKD_API int32_t tkd_us_isUpdating(void) TKD_NOEXCEPT;
TKD_API int32_t tkd_us_isUpdatingStable(void) TKD_NOEXCEPT;
TKD_API int32_t tkd_us_progress(void) TKD_NOEXCEPT;
TKD_API void tkd_us_refresh(void) TKD_NOEXCEPT;
TKD_API void tkd_us_startUpdate(void) TKD_NOEXCEPT;
TKD_API void tkd_us_startUpdateStable(void) TKD_NOEXCEPT;

/* Web requests: common operations. */
TKD_API void tkd_rest_setLink(void* request, const tkd_rest_Link* link) TKD_NOEXCEPT;
TKD_API void tkd_rest_setRefId(void* request, int32_t refId) TKD_NOEXCEPT;
TKD_API int32_t tkd_rest_getRefId(void* request) TKD_NOEXCEPT;
TKD_API void tkd_rest_destroy(void* request) TKD_NOEXCEPT;

/* Web requests: sign-in. */
TKD_API void* tkd_rest_gac_create(void* queue) TKD_NOEXCEPT;
TKD_API void tkd_rest_gac_start(void* request, void* countryCode) TKD_NOEXCEPT;
TKD_API tkd_rest_AuthChannelsInfo tkd_rest_gac_info(void* request) TKD_NOEXCEPT;
TKD_API void* tkd_rest_rvc_create(void* queue) TKD_NOEXCEPT;
TKD_API void tkd_rest_rvc_start(void* request, int32_t channelType, void* countryCode, void* phoneNumber, void* captcha) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_rest_rvc_challengeCode(void* request) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_rest_rvc_challengeSession(void* request) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_rest_rvc_challengeCallSid(void* request) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_rest_rvc_code(void* request) TKD_NOEXCEPT;
TKD_API int32_t tkd_rest_rvc_phoneNumberError(void* request) TKD_NOEXCEPT;
TKD_API void* tkd_rest_vcr_create(void* queue) TKD_NOEXCEPT;
TKD_API void tkd_rest_vcr_start(void* request, void* sessionId, void* phoneNumber, void* code) TKD_NOEXCEPT;
TKD_API tkd_rest_LoginInfo tkd_rest_vcr_loginInfo(void* request) TKD_NOEXCEPT;
TKD_API tkd_rest_SignupToken tkd_rest_vcr_signupToken(void* request) TKD_NOEXCEPT;
TKD_API void* tkd_rest_signup_create(void* queue) TKD_NOEXCEPT;
TKD_API void tkd_rest_signup_start(void* request, void* phoneNumber, void* signature, uint64_t timestamp, void* timeZone, void* firstName, void* bio, int32_t flag) TKD_NOEXCEPT;
TKD_API tkd_rest_LoginInfo tkd_rest_signup_loginInfo(void* request) TKD_NOEXCEPT;
TKD_API void* tkd_rest_cqr_create(void* queue) TKD_NOEXCEPT;
TKD_API void tkd_rest_cqr_start(void* request) TKD_NOEXCEPT;
TKD_API tkd_rest_QRSession tkd_rest_cqr_info(void* request) TKD_NOEXCEPT;
TKD_API void* tkd_rest_pqr_create(void* queue) TKD_NOEXCEPT;
TKD_API void tkd_rest_pqr_start(void* request, void* sessionId) TKD_NOEXCEPT;
TKD_API tkd_rest_LoginInfo tkd_rest_pqr_loginInfo(void* request) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_rest_pqr_sessionId(void* request) TKD_NOEXCEPT;
TKD_API void* tkd_rest_cn_create(void* queue) TKD_NOEXCEPT;
TKD_API void tkd_rest_cn_start(void* request, void* sessionId, void* phoneNumber, void* code) TKD_NOEXCEPT;
TKD_API uint64_t tkd_rest_cn_phoneNumberId(void* request) TKD_NOEXCEPT;

/* Web requests: the account's subscriptions, widgets, device sessions and uploads. */
TKD_API void* tkd_rest_su_create(void* queue, uint64_t subscriptionId) TKD_NOEXCEPT;
TKD_API void tkd_rest_su_start(void* request) TKD_NOEXCEPT;
TKD_API void* tkd_rest_spu_create(void* queue, uint64_t subscriptionId) TKD_NOEXCEPT;
TKD_API void tkd_rest_spu_start(void* request) TKD_NOEXCEPT;
TKD_API void* tkd_rest_spnu_create(void* queue, void* phoneNumber, void* signature, uint64_t timestamp) TKD_NOEXCEPT;
TKD_API void tkd_rest_spnu_start(void* request) TKD_NOEXCEPT;
TKD_API tkd_rest_LoginInfo tkd_rest_spnu_loginInfo(void* request) TKD_NOEXCEPT;
TKD_API void* tkd_rest_srr_create(void* queue, uint64_t widgetId) TKD_NOEXCEPT;
TKD_API void tkd_rest_srr_start(void* request) TKD_NOEXCEPT;
TKD_API void tkd_rest_srr_setSubscriptionList(void* request, void* list) TKD_NOEXCEPT;
TKD_API void* tkd_rest_wcr_create(void* queue, int32_t templateId) TKD_NOEXCEPT;
TKD_API void tkd_rest_wcr_start(void* request) TKD_NOEXCEPT;
TKD_API void* tkd_rest_wuc_create(void* queue, uint64_t widgetId) TKD_NOEXCEPT;
TKD_API void tkd_rest_wuc_start(void* request) TKD_NOEXCEPT;
TKD_API void tkd_rest_wuc_swapConfiguration(void* request, void* configuration) TKD_NOEXCEPT;
TKD_API void tkd_rest_subr_swapInfo(void* request, void* firstName, void* lastName, void* bio, void* email, void* avatarUrl, int32_t denySearchByName) TKD_NOEXCEPT;
TKD_API void tkd_rest_subr_setCountryId(void* request, void* countryId) TKD_NOEXCEPT;
TKD_API void tkd_rest_subr_addSocialId(void* request, void* protocol, void* label, void* identifier) TKD_NOEXCEPT;
TKD_API void tkd_rest_subr_setSubscriptionList(void* request, void* list) TKD_NOEXCEPT;
TKD_API void* tkd_rest_dsrr_create(void* queue, uint32_t sessionId) TKD_NOEXCEPT;
TKD_API void tkd_rest_dsrr_start(void* request) TKD_NOEXCEPT;
TKD_API void tkd_rest_dsrr_setDeviceSessionList(void* request, void* list) TKD_NOEXCEPT;
TKD_API void* tkd_rest_fu_create(void* queue) TKD_NOEXCEPT;
TKD_API void tkd_rest_fu_start(void* request, void* path, int32_t resourceType) TKD_NOEXCEPT;
TKD_API int32_t tkd_rest_fu_progress(void* request) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_rest_fu_fileURL(void* request) TKD_NOEXCEPT;

/* End of: User session, subscriptions and updates. */

/* Network image cache, favicons, application icons and the image-cache bridge. Records first, then the functions. */

/* End of: Network image cache, favicons, application icons and the image-cache bridge. */

/* Voicemail player, downloader, audio player bridge and virtual-background plug-ins. Records first, then the functions. */

/* End of: Voicemail player, downloader, audio player bridge and virtual-background plug-ins. */

#endif /* TKD_API_H */
