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

/* End of: Communications client, chat lists and chats. */

/* Messages, message search and sending. Records first, then the functions. */

/* End of: Messages, message search and sending. */

/* Contacts, users and personas. Records first, then the functions. */

/* End of: Contacts, users and personas. */

/* Numbers, call history, meetings and client API requests. Records first, then the functions. */

/* End of: Numbers, call history, meetings and client API requests. */

/* User session, subscriptions and updates; web requests of the UI. Records first, then the functions. */

/* End of: User session, subscriptions and updates. */

/* Network image cache, favicons, application icons and the image-cache bridge. Records first, then the functions. */

/* The bytes of a cached image, valid while the bridge holds its lock; empty: null and 0. */
typedef struct tkd_nic_Data {
    const uint8_t* data;
    uint32_t size;
    uint32_t unused;
} tkd_nic_Data;

/* The image-cache bridge link: the UI object's index and the data callback. */
typedef void (*tkd_nic_DataFn)(int32_t index, tkd_nic_Data data);
typedef struct tkd_nic_Link {
    int64_t index;
    tkd_nic_DataFn onData;
} tkd_nic_Link;

/* A snapshot of the image cache: records, bytes and the two idle lists. */
typedef struct tkd_nic_Stats {
    uint32_t images;
    uint32_t withData;
    uint32_t withoutData;
    uint32_t unused;
    uint64_t bytes;
    uint32_t smallIdleEntries;
    uint32_t largeIdleEntries;
    uint64_t smallIdleBytes;
    uint64_t largeIdleBytes;
} tkd_nic_Stats;

/* The application-icon link: the UI object's index and the icon callback (PNG bytes, 0 for none). */
typedef void (*tkd_ai_IconFn)(int32_t index, const uint8_t* png, uint32_t size);
typedef struct tkd_ai_Link {
    int64_t index;
    tkd_ai_IconFn onIcon;
} tkd_ai_Link;

TKD_STATIC_ASSERT(sizeof(tkd_nic_Data) == 16, "tkd_nic_Data is 16 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_nic_Data, size) == 8, "tkd_nic_Data.size at 8");
TKD_STATIC_ASSERT(sizeof(tkd_nic_Link) == 16, "tkd_nic_Link is 16 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_nic_Link, onData) == 8, "tkd_nic_Link.onData at 8");
TKD_STATIC_ASSERT(sizeof(tkd_nic_Stats) == 48, "tkd_nic_Stats is 48 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_nic_Stats, withData) == 4, "tkd_nic_Stats.withData at 4");
TKD_STATIC_ASSERT(offsetof(tkd_nic_Stats, withoutData) == 8, "tkd_nic_Stats.withoutData at 8");
TKD_STATIC_ASSERT(offsetof(tkd_nic_Stats, bytes) == 16, "tkd_nic_Stats.bytes at 16");
TKD_STATIC_ASSERT(offsetof(tkd_nic_Stats, smallIdleEntries) == 24, "tkd_nic_Stats.smallIdleEntries at 24");
TKD_STATIC_ASSERT(offsetof(tkd_nic_Stats, largeIdleEntries) == 28, "tkd_nic_Stats.largeIdleEntries at 28");
TKD_STATIC_ASSERT(offsetof(tkd_nic_Stats, smallIdleBytes) == 32, "tkd_nic_Stats.smallIdleBytes at 32");
TKD_STATIC_ASSERT(offsetof(tkd_nic_Stats, largeIdleBytes) == 40, "tkd_nic_Stats.largeIdleBytes at 40");
TKD_STATIC_ASSERT(sizeof(tkd_ai_Link) == 16, "tkd_ai_Link is 16 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_ai_Link, onIcon) == 8, "tkd_ai_Link.onIcon at 8");

TKD_API void* tkd_nic_create(void* url, void* queue) TKD_NOEXCEPT;
TKD_API void tkd_nic_setLink(void* bridge, const tkd_nic_Link* link) TKD_NOEXCEPT;
TKD_API void tkd_nic_setRefId(void* bridge, int32_t refId) TKD_NOEXCEPT;
TKD_API int32_t tkd_nic_getRefId(void* bridge) TKD_NOEXCEPT;
TKD_API tkd_nic_Data tkd_nic_data(void* bridge) TKD_NOEXCEPT;
TKD_API void tkd_nic_unlockData(void* bridge) TKD_NOEXCEPT;
TKD_API void tkd_nic_destroy(void* bridge) TKD_NOEXCEPT;
TKD_API void* tkd_nic_createStats(void) TKD_NOEXCEPT;
TKD_API void tkd_nic_statsRefresh(void* stats) TKD_NOEXCEPT;
TKD_API tkd_nic_Stats tkd_nic_getStats(void* stats) TKD_NOEXCEPT;
TKD_API void tkd_nic_destroyStats(void* stats) TKD_NOEXCEPT;
TKD_API void* tkd_fav_create(void) TKD_NOEXCEPT;
TKD_API void tkd_fav_start(void* finder, void* url) TKD_NOEXCEPT;
TKD_API int32_t tkd_fav_getState(void* finder) TKD_NOEXCEPT;
TKD_API uint32_t tkd_fav_getImagesSize(void* finder) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_fav_getImageUrlByIndex(void* finder, uint32_t index) TKD_NOEXCEPT;
TKD_API uint32_t tkd_fav_release(void* finder) TKD_NOEXCEPT;
TKD_API void* tkd_ai_create(void* path, void* queue, const tkd_ai_Link* link) TKD_NOEXCEPT;
TKD_API void tkd_ai_freeImageBuffer(void* loader) TKD_NOEXCEPT;
TKD_API void tkd_ai_destroy(void* loader) TKD_NOEXCEPT;
TKD_API int32_t tkd_ai_addRef(void* loader) TKD_NOEXCEPT;
TKD_API uint32_t tkd_ai_release(void* loader) TKD_NOEXCEPT;
TKD_API int32_t tkd_ai_getRefId(void* loader) TKD_NOEXCEPT;
TKD_API void tkd_ai_setRefId(void* loader, int32_t refId) TKD_NOEXCEPT;

/* End of: Network image cache, favicons, application icons and the image-cache bridge. */

/* Voicemail player, downloader, audio player bridge and virtual-background plug-ins. Records first, then the functions. */

/* A voicemail player's snapshot; levels (i32 each) is null and levelsCount 0 while state is 0. */
typedef struct tkd_vmp_Info {
    uint32_t playing;
    uint32_t state;
    uint32_t duration;
    uint32_t position;
    int64_t totalSize;
    int64_t downloaded;
    const int32_t* levels;
    uint32_t levelsCount;
    uint32_t transcriptState;
} tkd_vmp_Info;

/* The downloader link: the UI object's index (low 32 bits) and the state-change callback. */
typedef void (*tkd_dnl_ChangedFn)(int32_t index);
typedef struct tkd_dnl_Link {
    int64_t index;
    tkd_dnl_ChangedFn onChanged;
} tkd_dnl_Link;

/* A download's snapshot: state 0, 1, 2, 3 (receiving), 200 (finished) or 500 (failed). */
typedef struct tkd_dnl_Status {
    int64_t expectedSize;
    int64_t downloaded;
    uint32_t state;
    uint32_t unused;
} tkd_dnl_Status;

/* An audio player's state and times in milliseconds. */
typedef struct tkd_ap_Info {
    int32_t state;
    uint32_t duration;
    uint32_t position;
} tkd_ap_Info;

TKD_STATIC_ASSERT(sizeof(tkd_vmp_Info) == 48, "tkd_vmp_Info is 48 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_vmp_Info, state) == 4, "tkd_vmp_Info.state at 4");
TKD_STATIC_ASSERT(offsetof(tkd_vmp_Info, duration) == 8, "tkd_vmp_Info.duration at 8");
TKD_STATIC_ASSERT(offsetof(tkd_vmp_Info, position) == 12, "tkd_vmp_Info.position at 12");
TKD_STATIC_ASSERT(offsetof(tkd_vmp_Info, totalSize) == 16, "tkd_vmp_Info.totalSize at 16");
TKD_STATIC_ASSERT(offsetof(tkd_vmp_Info, downloaded) == 24, "tkd_vmp_Info.downloaded at 24");
TKD_STATIC_ASSERT(offsetof(tkd_vmp_Info, levels) == 32, "tkd_vmp_Info.levels at 32");
TKD_STATIC_ASSERT(offsetof(tkd_vmp_Info, levelsCount) == 40, "tkd_vmp_Info.levelsCount at 40");
TKD_STATIC_ASSERT(offsetof(tkd_vmp_Info, transcriptState) == 44, "tkd_vmp_Info.transcriptState at 44");
TKD_STATIC_ASSERT(sizeof(tkd_dnl_Link) == 16, "tkd_dnl_Link is 16 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_dnl_Link, onChanged) == 8, "tkd_dnl_Link.onChanged at 8");
TKD_STATIC_ASSERT(sizeof(tkd_dnl_Status) == 24, "tkd_dnl_Status is 24 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_dnl_Status, downloaded) == 8, "tkd_dnl_Status.downloaded at 8");
TKD_STATIC_ASSERT(offsetof(tkd_dnl_Status, state) == 16, "tkd_dnl_Status.state at 16");
TKD_STATIC_ASSERT(sizeof(tkd_ap_Info) == 12, "tkd_ap_Info is 12 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_ap_Info, duration) == 4, "tkd_ap_Info.duration at 4");
TKD_STATIC_ASSERT(offsetof(tkd_ap_Info, position) == 8, "tkd_ap_Info.position at 8");

/* Voicemail player. */
TKD_API void* tkd_vmp_request(uint64_t messageId) TKD_NOEXCEPT;
TKD_API uint32_t tkd_vmp_release(void* player) TKD_NOEXCEPT;
TKD_API void tkd_vmp_play(void* player, void* url) TKD_NOEXCEPT;
TKD_API void tkd_vmp_pause(void* player) TKD_NOEXCEPT;
TKD_API void tkd_vmp_seek(void* player, uint32_t positionMs) TKD_NOEXCEPT;
TKD_API tkd_vmp_Info tkd_vmp_info(void* player) TKD_NOEXCEPT;
TKD_API void tkd_vmp_loadTranscript(void* player, void* url) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_vmp_getTranscript(void* player) TKD_NOEXCEPT;
TKD_API void tkd_vmp_saveAs(uint64_t messageId, void* targetPath, void* url) TKD_NOEXCEPT;

/* Downloader. */
TKD_API void* tkd_dnl_create(void* queue) TKD_NOEXCEPT;
TKD_API void tkd_dnl_setLink(void* downloader, const tkd_dnl_Link* link) TKD_NOEXCEPT;
TKD_API void tkd_dnl_setRefId(void* downloader, int32_t refId) TKD_NOEXCEPT;
TKD_API int32_t tkd_dnl_refId(void* downloader) TKD_NOEXCEPT;
TKD_API void tkd_dnl_start(void* downloader, void* url) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_dnl_dstPath(void* downloader) TKD_NOEXCEPT;
TKD_API tkd_dnl_Status tkd_dnl_status(void* downloader) TKD_NOEXCEPT;
TKD_API void tkd_dnl_destroy(void* downloader) TKD_NOEXCEPT;

/* Audio player. */
TKD_API void* tkd_ap_create(void* path) TKD_NOEXCEPT;
TKD_API void tkd_ap_play(void* player) TKD_NOEXCEPT;
TKD_API void tkd_ap_pause(void* player) TKD_NOEXCEPT;
TKD_API void tkd_ap_setTimeMs(void* player, uint32_t positionMs) TKD_NOEXCEPT;
TKD_API tkd_ap_Info tkd_ap_info(void* player) TKD_NOEXCEPT;
TKD_API void tkd_ap_destroy(void* player) TKD_NOEXCEPT;

/* Virtual-background plug-in loader. */
TKD_API void tkd_vbl_startLoad(void) TKD_NOEXCEPT;
TKD_API void tkd_vbl_cancelLoading(void) TKD_NOEXCEPT;
TKD_API int32_t tkd_vbl_isLoading(void) TKD_NOEXCEPT;
TKD_API int32_t tkd_vbl_isLoadingTillSuccess(void) TKD_NOEXCEPT;
TKD_API int32_t tkd_vbl_isPluginValid(void) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_vbl_pluginsDir(void) TKD_NOEXCEPT;
TKD_API int32_t tkd_vbl_progress(void) TKD_NOEXCEPT;
TKD_API int32_t tkd_vbl_state(void) TKD_NOEXCEPT;


/* End of: Voicemail player, downloader, audio player bridge and virtual-background plug-ins. */

#endif /* TKD_API_H */
