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

/* A number-lookup entry: the user found for the number (0 not supported), prices in 1/100000
 * dollar, a view of the number, answered 1 once a lookup answered. */
typedef struct tkd_zaz_NLCEntry {
    uint64_t result;
    int32_t callPrice;
    int32_t messagePrice;
    tkd_EString number;
    uint32_t answered;
    uint32_t reserved;
} tkd_zaz_NLCEntry;

/* The phone-number manager's link: failure (error object), completion (request code), change;
 * callbacks only, in that order. */
typedef void (*tkd_zaz_pnm_FailedFn)(void* error);
typedef void (*tkd_zaz_pnm_CompletedFn)(uint32_t code);
typedef void (*tkd_zaz_pnm_ChangedFn)(void);
typedef struct tkd_zaz_PNMLink {
    tkd_zaz_pnm_FailedFn onRequestFailed;
    tkd_zaz_pnm_CompletedFn onRequestCompleted;
    tkd_zaz_pnm_ChangedFn onChanged;
} tkd_zaz_PNMLink;

/* One number of the account. type: 1 converted, 2 of the service (takes a slot); state 1 active. */
typedef struct tkd_zaz_PNMNumber {
    uint64_t id;
    tkd_EString number;
    tkd_EString country;
    tkd_EString international;
    tkd_EString local;
    uint64_t value65;
    uint32_t type;
    uint32_t state;
    uint32_t value29;
    uint32_t reserved;
} tkd_zaz_PNMNumber;

/* The call history's link: index, then group changed (refId, group, flag), alert added and alert
 * removed (refId, group). */
typedef void (*tkd_zaz_ph_GroupChangedFn)(int32_t refId, void* group, int32_t flag);
typedef void (*tkd_zaz_ph_AlertFn)(int32_t refId, void* group);
typedef struct tkd_zaz_PhoneHistoryLink {
    int64_t index;
    tkd_zaz_ph_GroupChangedFn onGroupChanged;
    tkd_zaz_ph_AlertFn onAlertAdded;
    tkd_zaz_ph_AlertFn onAlertRemoved;
} tkd_zaz_PhoneHistoryLink;

/* The summary of one call-history group. flags: 1 a real user, 8 a missed-call alert. */
typedef struct tkd_zaz_PHItemInfo {
    uint64_t peerId;
    uint32_t time;
    uint32_t groupKind;
    uint32_t flags;
    uint32_t entriesCount;
    tkd_EString name;
    tkd_EString displayNumber;
    tkd_EString callNumber;
    tkd_EString localNumber;
} tkd_zaz_PHItemInfo;

/* One call of a group. kind: 1 answered, 2 outgoing, 3 missed; cost in 1/1000 cent. */
typedef struct tkd_zaz_PHGroupEntryInfo {
    uint32_t time;
    uint32_t duration;
    uint32_t extraValue;
    uint32_t kind;
    int64_t cost;
} tkd_zaz_PHGroupEntryInfo;

/* The meetings manager's link: index, then meeting added, updated, removed (refId, meeting). */
typedef void (*tkd_zaz_mm_MeetingFn)(int32_t refId, void* meeting);
typedef struct tkd_zaz_mm_Link {
    int64_t index;
    tkd_zaz_mm_MeetingFn onMeetingAdded;
    tkd_zaz_mm_MeetingFn onMeetingUpdated;
    tkd_zaz_mm_MeetingFn onMeetingRemoved;
} tkd_zaz_mm_Link;

/* A meeting. value1 the user's invitation state, value2 the repeat kind, value3 the repeat days
 * (bit 0 Sunday), text4 the meeting's URL. */
typedef struct tkd_zaz_MeetingInfo {
    uint64_t id;
    uint64_t hostId;
    uint32_t startTime;
    uint32_t value1;
    uint32_t value2;
    uint32_t value3;
    uint32_t flags;
    uint32_t status;
    tkd_EString title;
    tkd_EString description;
    tkd_EString accessCode;
    tkd_EString text4;
} tkd_zaz_MeetingInfo;

typedef struct tkd_zaz_MeetingAttendee {
    uint64_t userId;
    uint32_t state;
    uint32_t reserved;
} tkd_zaz_MeetingAttendee;

/* A client API request's link: index, then completed (refId) and failed (refId, error object). */
typedef void (*tkd_zaz_api_CompletedFn)(int32_t refId);
typedef void (*tkd_zaz_api_FailedFn)(int32_t refId, void* error);
typedef struct tkd_zaz_api_Link {
    int64_t index;
    tkd_zaz_api_CompletedFn onCompleted;
    tkd_zaz_api_FailedFn onFailed;
} tkd_zaz_api_Link;

typedef struct tkd_zaz_ULRResult {
    uint64_t userId;
    uint64_t value2;
    int32_t state;
    uint32_t reserved;
} tkd_zaz_ULRResult;

/* Amounts in 1/1000 cent. */
typedef struct tkd_zaz_WalletState {
    int64_t balance;
    int32_t value1;
    int32_t autoTopUpAmount;
} tkd_zaz_WalletState;

typedef struct tkd_zaz_CreditCardInfo {
    tkd_EString type;
    tkd_EString name;
    tkd_EString lastDigits;
} tkd_zaz_CreditCardInfo;

/* value64 the price in 1/1000 cent (0 none), value32 the flags (2 premium). */
typedef struct tkd_zaz_PNMAvailableNumber {
    tkd_EString country;
    tkd_EString international;
    tkd_EString local;
    uint64_t value64;
    uint32_t value32;
    uint32_t reserved;
} tkd_zaz_PNMAvailableNumber;

TKD_STATIC_ASSERT(sizeof(tkd_zaz_NLCEntry) == 40, "tkd_zaz_NLCEntry is 40 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_NLCEntry, callPrice) == 8, "tkd_zaz_NLCEntry.callPrice at 8");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_NLCEntry, messagePrice) == 12, "tkd_zaz_NLCEntry.messagePrice at 12");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_NLCEntry, number) == 16, "tkd_zaz_NLCEntry.number at 16");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_NLCEntry, answered) == 32, "tkd_zaz_NLCEntry.answered at 32");
TKD_STATIC_ASSERT(sizeof(tkd_zaz_PNMLink) == 24, "tkd_zaz_PNMLink is three callbacks");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PNMLink, onRequestCompleted) == 8, "tkd_zaz_PNMLink.onRequestCompleted at 8");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PNMLink, onChanged) == 16, "tkd_zaz_PNMLink.onChanged at 16");
TKD_STATIC_ASSERT(sizeof(tkd_zaz_PNMNumber) == 96, "tkd_zaz_PNMNumber is 96 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PNMNumber, number) == 8, "tkd_zaz_PNMNumber.number at 8");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PNMNumber, country) == 24, "tkd_zaz_PNMNumber.country at 24");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PNMNumber, international) == 40, "tkd_zaz_PNMNumber.international at 40");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PNMNumber, local) == 56, "tkd_zaz_PNMNumber.local at 56");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PNMNumber, value65) == 72, "tkd_zaz_PNMNumber.value65 at 72");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PNMNumber, type) == 80, "tkd_zaz_PNMNumber.type at 80");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PNMNumber, state) == 84, "tkd_zaz_PNMNumber.state at 84");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PNMNumber, value29) == 88, "tkd_zaz_PNMNumber.value29 at 88");
TKD_STATIC_ASSERT(sizeof(tkd_zaz_PhoneHistoryLink) == 32, "tkd_zaz_PhoneHistoryLink is 32 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PhoneHistoryLink, onGroupChanged) == 8, "tkd_zaz_PhoneHistoryLink.onGroupChanged at 8");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PhoneHistoryLink, onAlertAdded) == 16, "tkd_zaz_PhoneHistoryLink.onAlertAdded at 16");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PhoneHistoryLink, onAlertRemoved) == 24, "tkd_zaz_PhoneHistoryLink.onAlertRemoved at 24");
TKD_STATIC_ASSERT(sizeof(tkd_zaz_PHItemInfo) == 88, "tkd_zaz_PHItemInfo is 88 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PHItemInfo, time) == 8, "tkd_zaz_PHItemInfo.time at 8");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PHItemInfo, groupKind) == 12, "tkd_zaz_PHItemInfo.groupKind at 12");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PHItemInfo, flags) == 16, "tkd_zaz_PHItemInfo.flags at 16");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PHItemInfo, entriesCount) == 20, "tkd_zaz_PHItemInfo.entriesCount at 20");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PHItemInfo, name) == 24, "tkd_zaz_PHItemInfo.name at 24");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PHItemInfo, displayNumber) == 40, "tkd_zaz_PHItemInfo.displayNumber at 40");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PHItemInfo, callNumber) == 56, "tkd_zaz_PHItemInfo.callNumber at 56");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PHItemInfo, localNumber) == 72, "tkd_zaz_PHItemInfo.localNumber at 72");
TKD_STATIC_ASSERT(sizeof(tkd_zaz_PHGroupEntryInfo) == 24, "tkd_zaz_PHGroupEntryInfo is 24 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PHGroupEntryInfo, duration) == 4, "tkd_zaz_PHGroupEntryInfo.duration at 4");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PHGroupEntryInfo, extraValue) == 8, "tkd_zaz_PHGroupEntryInfo.extraValue at 8");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PHGroupEntryInfo, kind) == 12, "tkd_zaz_PHGroupEntryInfo.kind at 12");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PHGroupEntryInfo, cost) == 16, "tkd_zaz_PHGroupEntryInfo.cost at 16");
TKD_STATIC_ASSERT(sizeof(tkd_zaz_mm_Link) == 32, "tkd_zaz_mm_Link is 32 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_mm_Link, onMeetingAdded) == 8, "tkd_zaz_mm_Link.onMeetingAdded at 8");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_mm_Link, onMeetingUpdated) == 16, "tkd_zaz_mm_Link.onMeetingUpdated at 16");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_mm_Link, onMeetingRemoved) == 24, "tkd_zaz_mm_Link.onMeetingRemoved at 24");
TKD_STATIC_ASSERT(sizeof(tkd_zaz_MeetingInfo) == 104, "tkd_zaz_MeetingInfo is 104 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MeetingInfo, hostId) == 8, "tkd_zaz_MeetingInfo.hostId at 8");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MeetingInfo, startTime) == 16, "tkd_zaz_MeetingInfo.startTime at 16");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MeetingInfo, value1) == 20, "tkd_zaz_MeetingInfo.value1 at 20");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MeetingInfo, value2) == 24, "tkd_zaz_MeetingInfo.value2 at 24");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MeetingInfo, value3) == 28, "tkd_zaz_MeetingInfo.value3 at 28");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MeetingInfo, flags) == 32, "tkd_zaz_MeetingInfo.flags at 32");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MeetingInfo, status) == 36, "tkd_zaz_MeetingInfo.status at 36");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MeetingInfo, title) == 40, "tkd_zaz_MeetingInfo.title at 40");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MeetingInfo, description) == 56, "tkd_zaz_MeetingInfo.description at 56");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MeetingInfo, accessCode) == 72, "tkd_zaz_MeetingInfo.accessCode at 72");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MeetingInfo, text4) == 88, "tkd_zaz_MeetingInfo.text4 at 88");
TKD_STATIC_ASSERT(sizeof(tkd_zaz_MeetingAttendee) == 16, "tkd_zaz_MeetingAttendee is 16 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MeetingAttendee, state) == 8, "tkd_zaz_MeetingAttendee.state at 8");
TKD_STATIC_ASSERT(sizeof(tkd_zaz_api_Link) == 24, "tkd_zaz_api_Link is 24 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_api_Link, onCompleted) == 8, "tkd_zaz_api_Link.onCompleted at 8");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_api_Link, onFailed) == 16, "tkd_zaz_api_Link.onFailed at 16");
TKD_STATIC_ASSERT(sizeof(tkd_zaz_ULRResult) == 24, "tkd_zaz_ULRResult is 24 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_ULRResult, value2) == 8, "tkd_zaz_ULRResult.value2 at 8");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_ULRResult, state) == 16, "tkd_zaz_ULRResult.state at 16");
TKD_STATIC_ASSERT(sizeof(tkd_zaz_WalletState) == 16, "tkd_zaz_WalletState is 16 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_WalletState, value1) == 8, "tkd_zaz_WalletState.value1 at 8");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_WalletState, autoTopUpAmount) == 12, "tkd_zaz_WalletState.autoTopUpAmount at 12");
TKD_STATIC_ASSERT(sizeof(tkd_zaz_CreditCardInfo) == 48, "tkd_zaz_CreditCardInfo is 48 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_CreditCardInfo, name) == 16, "tkd_zaz_CreditCardInfo.name at 16");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_CreditCardInfo, lastDigits) == 32, "tkd_zaz_CreditCardInfo.lastDigits at 32");
TKD_STATIC_ASSERT(sizeof(tkd_zaz_PNMAvailableNumber) == 64, "tkd_zaz_PNMAvailableNumber is 64 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PNMAvailableNumber, international) == 16, "tkd_zaz_PNMAvailableNumber.international at 16");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PNMAvailableNumber, local) == 32, "tkd_zaz_PNMAvailableNumber.local at 32");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PNMAvailableNumber, value64) == 48, "tkd_zaz_PNMAvailableNumber.value64 at 48");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PNMAvailableNumber, value32) == 56, "tkd_zaz_PNMAvailableNumber.value32 at 56");

/* Phone-number manager (from the client). */
TKD_API void tkd_zaz_pnm_setLink(void* manager, const tkd_zaz_PNMLink* link) TKD_NOEXCEPT;
TKD_API uint32_t tkd_zaz_pnm_size(void* manager) TKD_NOEXCEPT;
TKD_API tkd_zaz_PNMNumber tkd_zaz_pnm_number(void* manager, uint32_t index) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_pnm_slotsCount(void* manager) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_pnm_isAbleBuyMoreNumbers(void* manager) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_pnm_isHavePendingRequest(void* manager) TKD_NOEXCEPT;
TKD_API uint32_t tkd_zaz_pnm_failedRequest(void* manager) TKD_NOEXCEPT;
TKD_API void tkd_zaz_pnm_resetError(void* manager) TKD_NOEXCEPT;
TKD_API void tkd_zaz_pnm_tryUpdate(void* manager, int32_t force) TKD_NOEXCEPT;
TKD_API void tkd_zaz_pnm_onChangedViaRest(void* manager) TKD_NOEXCEPT;
TKD_API void tkd_zaz_pnm_addNumber(void* manager, void* number, int32_t assignToMe) TKD_NOEXCEPT;
TKD_API void tkd_zaz_pnm_releaseNumber(void* manager, uint64_t numberId) TKD_NOEXCEPT;
TKD_API void tkd_zaz_pnm_restoreNumber(void* manager, uint64_t numberId) TKD_NOEXCEPT;
TKD_API void tkd_zaz_pnm_saveNumberInfo(void* manager, uint64_t numberId, uint64_t userId, void* name) TKD_NOEXCEPT;

/* Call history of a persona, its groups, and two contact checks of its rows. */
TKD_API void tkd_zaz_ph_setLink(void* history, const tkd_zaz_PhoneHistoryLink* link) TKD_NOEXCEPT;
TKD_API uint32_t tkd_zaz_ph_size(void* history) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_ph_group(void* history, uint32_t index) TKD_NOEXCEPT;
TKD_API tkd_zaz_PHItemInfo tkd_zaz_ph_itemInfo(void* group) TKD_NOEXCEPT;
TKD_API tkd_zaz_PHGroupEntryInfo tkd_zaz_ph_groupEntryInfo(void* group, uint32_t index) TKD_NOEXCEPT;
TKD_API uint64_t tkd_zaz_ph_ownerUID(void* history) TKD_NOEXCEPT;
TKD_API void tkd_zaz_ph_clearAlert(void* history, void* group) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_ph_isHavePendingClearAlert(void* history) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_ph_isInAddressBook(void* contacts, uint64_t userId) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_ph_isInMyGroups(void* contacts, uint64_t userId) TKD_NOEXCEPT;

/* Meetings manager of a persona. */
TKD_API void tkd_zaz_mm_setLink(void* manager, const tkd_zaz_mm_Link* link) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_mm_createNewMeeting(void* manager, void* title, void* description, uint32_t startTime, uint32_t repeatKind, uint32_t repeatDays) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_mm_needMeeting(void* manager, uint64_t meetingId) TKD_NOEXCEPT;
TKD_API void tkd_zaz_mm_destroyTmpMeeting(void* manager, void* meeting) TKD_NOEXCEPT;

/* Meetings. */
TKD_API int32_t tkd_zaz_mo_addRef(void* meeting) TKD_NOEXCEPT;
TKD_API tkd_zaz_MeetingInfo tkd_zaz_mo_info(void* meeting) TKD_NOEXCEPT;
TKD_API uint64_t tkd_zaz_mo_version(void* meeting) TKD_NOEXCEPT;
TKD_API uint64_t tkd_zaz_mo_bridgeId(void* meeting) TKD_NOEXCEPT;
TKD_API uint64_t tkd_zaz_mo_bridgeKey(void* meeting) TKD_NOEXCEPT;
TKD_API uint32_t tkd_zaz_mo_attendeesCount(void* meeting) TKD_NOEXCEPT;
TKD_API tkd_zaz_MeetingAttendee tkd_zaz_mo_attendee(void* meeting, uint32_t index) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_zaz_mo_callDID(void* meeting, void* str) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_mo_isMeHost(void* meeting) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_mo_isCanCallNow(void* meeting) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_mo_seconds2start(void* meeting) TKD_NOEXCEPT;
TKD_API void tkd_zaz_mo_updateInfo(void* meeting, void* title, void* description, uint32_t startTime, uint32_t repeatKind, uint32_t repeatDays) TKD_NOEXCEPT;
TKD_API void tkd_zaz_mo_cancel(void* meeting) TKD_NOEXCEPT;
TKD_API void tkd_zaz_mo_inviteAttendee(void* meeting, uint64_t userId) TKD_NOEXCEPT;
TKD_API void tkd_zaz_mo_removeAttendee(void* meeting, uint64_t userId) TKD_NOEXCEPT;
TKD_API void tkd_zaz_mo_inviteAttendees(void* meeting, void* userIds) TKD_NOEXCEPT;
TKD_API void tkd_zaz_mo_removeAttendees(void* meeting, void* userIds) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_mo_error(void* meeting) TKD_NOEXCEPT;
TKD_API void tkd_zaz_mo_resetError(void* meeting) TKD_NOEXCEPT;

/* Client API requests: created on the network client with the calling window's UI queue. */
TKD_API void* tkd_zaz_api_gii_create(void* netClient, void* queue) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_api_ulr_create(void* netClient, void* queue) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_api_wl_create(void* netClient, void* queue) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_api_wtu_create(void* netClient, void* queue, uint64_t amount, int32_t flag) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_api_wsat_create(void* netClient, void* queue, uint64_t amount) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_api_cca_create(void* netClient, void* queue) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_api_ccd_create(void* netClient, void* queue) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_api_chn_create(void* netClient, void* queue) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_api_mai_create(void* netClient, void* queue, uint64_t meetingId) TKD_NOEXCEPT;
TKD_API void* tkd_zaz_api_mri_create(void* netClient, void* queue, uint64_t meetingId) TKD_NOEXCEPT;
TKD_API void tkd_zaz_api_gii_setParams(void* request, uint64_t ownerId, void* hostNumber, uint64_t callId) TKD_NOEXCEPT;
TKD_API void tkd_zaz_api_ulr_setParams(void* request, void* accessCode) TKD_NOEXCEPT;
TKD_API void tkd_zaz_api_chn_setParams(void* request, void* country, void* filter, uint32_t numberType) TKD_NOEXCEPT;
TKD_API void tkd_zaz_api_setLink(void* request, const tkd_zaz_api_Link* link) TKD_NOEXCEPT;
TKD_API void tkd_zaz_api_setRefId(void* request, int32_t refId) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_api_getRefId(void* request) TKD_NOEXCEPT;
TKD_API void tkd_zaz_api_start(void* request, uint64_t ownerId) TKD_NOEXCEPT;
TKD_API void tkd_zaz_api_destroy(void* request) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_zaz_api_gii_url(void* request) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_zaz_api_cca_url(void* request) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_zaz_api_wtu_url(void* request) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_zaz_api_gii_ac(void* request) TKD_NOEXCEPT;
TKD_API uint32_t tkd_zaz_api_gii_numbersCount(void* request) TKD_NOEXCEPT;
TKD_API tkd_zaz_ULRResult tkd_zaz_api_ulr_result(void* request) TKD_NOEXCEPT;
TKD_API tkd_zaz_WalletState tkd_zaz_api_wl_state(void* request) TKD_NOEXCEPT;
TKD_API tkd_zaz_CreditCardInfo tkd_zaz_api_wl_cardInfo(void* request) TKD_NOEXCEPT;
TKD_API uint32_t tkd_zaz_api_chn_availableCountryCount(void* request) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_zaz_api_chn_availableCountry(void* request, uint32_t index) TKD_NOEXCEPT;
TKD_API uint32_t tkd_zaz_api_chn_availableNumberCount(void* request) TKD_NOEXCEPT;
TKD_API tkd_zaz_PNMAvailableNumber tkd_zaz_api_chn_availableNumber(void* request, uint32_t index) TKD_NOEXCEPT;

/* End of: Numbers, call history, meetings and client API requests. */

/* User session, subscriptions and updates; web requests of the UI. Records first, then the functions. */

/* End of: User session, subscriptions and updates. */

/* Network image cache, favicons, application icons and the image-cache bridge. Records first, then the functions. */

/* End of: Network image cache, favicons, application icons and the image-cache bridge. */

/* Voicemail player, downloader, audio player bridge and virtual-background plug-ins. Records first, then the functions. */

/* End of: Voicemail player, downloader, audio player bridge and virtual-background plug-ins. */

#endif /* TKD_API_H */
