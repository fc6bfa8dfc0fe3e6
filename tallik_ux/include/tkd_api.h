/* The C interface of the native core: every function the UI module finds by name, and the records
 * that cross it by value. Handles are opaque pointers, one type per family; texts go in as native string objects and
 * come out as tkd_EString views; truth values are 32-bit 0 or 1. Every function runs on the UI
 * thread of the calling window, never throws and answers invalid input with null, 0 or an empty
 * view. One declaration per line beginning with TKD_API: the build reads the export list from
 * those lines. */
#ifndef TKD_API_H
#define TKD_API_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
/* C linkage keeps the exported names unmangled, which a lookup by name depends on. The visibility
   attribute exports the symbol even when the library is built with hidden visibility as its
   default. */
#define TKD_API extern "C" __attribute__((visibility("default")))
/* In C++ an exception that reaches one of these functions' borders ends the process through
   std::terminate instead of unwinding into a caller that may not be C++. C has no such notion, so
   there the macro is empty. */
#define TKD_NOEXCEPT noexcept
/* C++ and C spell the compile-time check differently. One macro lets both kinds of translation
   unit verify the same record layouts, so a mismatch stops whichever side is being compiled. */
#define TKD_STATIC_ASSERT static_assert
#else
/* No linkage marker is needed here, because C names are not mangled; the symbol comes out the same
   as in the C++ branch. */
#define TKD_API __attribute__((visibility("default")))
#define TKD_NOEXCEPT
/* The keyword form needs no extra include in C11, unlike the static_assert macro of assert.h. */
#define TKD_STATIC_ASSERT _Static_assert
#endif

/* Opaque handles, one type per family: the address of a native object, never dereferenced by the
 * UI. A null handle is valid input everywhere and gets the family's empty answer. */
typedef struct tkd_string tkd_string;         /* a native string object (tkd_createStdString) */
/* A type of its own although it is also just an address: in C++ a buffer passed to a string
   function fails to compile. The struct is incomplete, so code outside the native side can neither
   size nor copy it. */
typedef struct tkd_buffer tkd_buffer;         /* a native byte buffer (tkd_createBuffer) */
/* Reaches the UI as the last argument of a window's error callback and is read through its title
   and message functions. It is not interchangeable with tkd_zaz_error, which has its own readers. */
typedef struct tkd_error tkd_error;           /* an application error (tkd_err_*) */
/* Looked up by window id with tkd_getWindow. Several window functions take the numeric id instead
   of this handle, so check the parameter type before passing one on. */
typedef struct tkd_window tkd_window;
/* Obtained from a window and handed to the create functions of requests, bridges and loaders,
   which ties their callbacks to that window's UI thread. */
typedef struct tkd_queue tkd_queue;           /* the UI queue of a window */
typedef struct tkd_cfg tkd_cfg;               /* the configuration bridge */
/* Either created directly with a session or reached from a session through tkd_us_ucClient; in
   both cases the same functions apply to it. */
typedef struct tkd_zaz_cli tkd_zaz_cli;       /* the communications client */
/* A separate type with its own small set of functions. It offers contacts and a network client,
   and cannot be passed where a tkd_zaz_cli is expected. */
typedef struct tkd_zaz_cli2 tkd_zaz_cli2;
/* Both client types can supply one. It is the first argument of each tkd_zaz_api_*_create
   function, so a client has to exist before any API request can be made. */
typedef struct tkd_zaz_net tkd_zaz_net;       /* the client's network client, for API requests */
/* Built by the UI in steps: create it, put in URL, login and token through the three swap
   functions, pass it to tkd_zaz_cli_connect, and destroy it. */
typedef struct tkd_zaz_cci tkd_zaz_cci;       /* the client's connect info */
/* Carries a numeric type, a numeric code and a message. It arrives through the failure callbacks
   of the number manager and of API requests, and can be asked of a meeting. */
typedef struct tkd_zaz_error tkd_zaz_error;   /* a client error object (tkd_zaz_error_*) */
typedef struct tkd_zaz_chl tkd_zaz_chl;       /* a chats list */
typedef struct tkd_zaz_chatci tkd_zaz_chatci; /* the record that starts a group chat */
/* Goes from the UI to the native side: it is created empty, filled one id at a time and passed to
   the bulk functions of meetings. The vector type below goes the other way and has a destroy
   function of its own. */
typedef struct tkd_zaz_uidset tkd_zaz_uidset; /* a set of user ids */
typedef struct tkd_zaz_uidvector tkd_zaz_uidvector;
typedef struct tkd_zaz_chat tkd_zaz_chat;
/* A position in a chat's member list. Start with tkd_zaz_chat_firstMember and follow
   tkd_zaz_chm_next until it answers null. */
typedef struct tkd_zaz_chm tkd_zaz_chm;       /* a chat member */
/* Reference counted through tkd_zaz_msg_addRef and tkd_zaz_msg_release. A UI object that keeps a
   message beyond the call that delivered it needs a reference of its own. */
typedef struct tkd_zaz_msg tkd_zaz_msg;       /* a message */
typedef struct tkd_zaz_uad tkd_zaz_uad;       /* the uploader's data of a message */
/* Made from one message and destroyed separately from it. It gives the count, the single items and
   a status. */
typedef struct tkd_zaz_atm tkd_zaz_atm;       /* the attachments view of a message */
typedef struct tkd_zaz_msr tkd_zaz_msr;       /* a message search */
/* Taken out of a search by the found message's time stamp. It has its own link and its own
   release, apart from those of the search. */
typedef struct tkd_zaz_sr tkd_zaz_sr;         /* a found message's context */
typedef struct tkd_zaz_smr tkd_zaz_smr;       /* a message being composed for sending */
typedef struct tkd_zaz_cnl tkd_zaz_cnl;       /* a contacts list */
typedef struct tkd_zaz_cnf tkd_zaz_cnf;       /* a contacts filter */
/* Reference counted like a message. Groups are described by this type too: tkd_zaz_ul_groupInfo
   answers a group's data as a contact. */
typedef struct tkd_zaz_cnt tkd_zaz_cnt;       /* a contact */
/* Appears in both directions: the UI builds one to create or save a contact, and
   tkd_zaz_ContactInfo hands one out as its source. It is given back with a release, not with a
   destroy or delete. */
typedef struct tkd_zaz_cni tkd_zaz_cni;       /* a contact-info record built by the UI */
typedef struct tkd_zaz_pni tkd_zaz_pni;       /* a phone-number record built by the UI */
typedef struct tkd_zaz_sid tkd_zaz_sid;       /* a social-id record built by the UI */
/* The way in to everything kept per persona: its users, contacts, call history, meetings and chats
   are each reached from here. */
typedef struct tkd_zaz_per tkd_zaz_per;       /* a persona */
typedef struct tkd_zaz_ul tkd_zaz_ul;         /* a users list */
typedef struct tkd_zaz_user tkd_zaz_user;
typedef struct tkd_zaz_pnm tkd_zaz_pnm;       /* the phone-number manager */
typedef struct tkd_zaz_ph tkd_zaz_ph;         /* a call history */
typedef struct tkd_zaz_phg tkd_zaz_phg;       /* a call-history group */
typedef struct tkd_zaz_mm tkd_zaz_mm;         /* a meetings manager */
typedef struct tkd_zaz_mo tkd_zaz_mo;         /* a meeting */
/* One type covers all kinds of API request. The compiler therefore cannot tell a wallet request
   from a number search, and the caller must use the functions with the prefix of the kind it
   created. */
typedef struct tkd_zaz_api tkd_zaz_api;       /* a client API request */
typedef struct tkd_us tkd_us;                 /* the user session */
typedef struct tkd_sl tkd_sl;                 /* the subscription list */
typedef struct tkd_dsl tkd_dsl;               /* the device-session list */
/* As with API requests, the kind is known only from the create function used. Link, reference id
   and destroy are common to all kinds; start and result functions belong to one kind. */
typedef struct tkd_rest tkd_rest;             /* a web request of any kind */
typedef struct tkd_nic tkd_nic;               /* an image-cache bridge */
/* Differs from the record tkd_nic_Stats by a single capital letter. This is the handle that is
   created, refreshed and destroyed; the record is the copy of numbers read from it. */
typedef struct tkd_nic_stats tkd_nic_stats;   /* an image-cache snapshot */
typedef struct tkd_fav tkd_fav;               /* a favicon finder */
typedef struct tkd_ai tkd_ai;                 /* an application-icon loader */
/* Requested by message id instead of being created, and given back with a release that answers a
   number. */
typedef struct tkd_vmp tkd_vmp;               /* a voicemail player */
typedef struct tkd_dnl tkd_dnl;               /* a downloader */
typedef struct tkd_ap tkd_ap;                 /* an audio player */
typedef struct tkd_cpi tkd_cpi;               /* a call-peer record */
typedef struct tkd_cp tkd_cp;                 /* a conference participant */
typedef struct tkd_csl tkd_csl;               /* the call list of a window */
/* One type for calls of every origin: started from the list, announced by its new-call callback,
   or made with tkd_csb_create and joined to a session by number. */
typedef struct tkd_csb tkd_csb;               /* one call's bridge */
typedef struct tkd_cvv tkd_cvv;               /* a conference video view */
typedef struct tkd_vpc tkd_vpc;               /* a camera preview */
typedef struct tkd_dcb tkd_dcb;               /* a display capture */
typedef struct tkd_msb tkd_msb;               /* the media settings of a window */
typedef struct tkd_apc tkd_apc;               /* an audio-device test */
typedef struct tkd_sci tkd_sci;               /* a start-call SIP record */

/* A view of UTF-8 bytes owned by the native side; valid while the object it points into is alive
 * and unchanged. */
typedef struct tkd_EString {
    /* Points to bytes, not to a C string: nothing here promises a terminating zero, so read
       exactly len bytes. */
    const char* ptr;
    /* Counts bytes, not characters: "é" has length 2 in UTF-8. It is signed, like the sizes given
       to the string functions. */
    int32_t len;
    /* Fills the four bytes that alignment would add anyway, 8 + 4 + 4 = 16, so the record has no
       unnamed padding. */
    uint32_t unused;
} tkd_EString;

/* A new native string object: the address of its bytes and its handle. */
typedef struct tkd_stdString {
    /* The place to write the text to after creation. Once tkd_stdStringSetSize has been called,
       use the address it returned instead of this one. */
    char* data;
    /* Needed for every later call on the string; data alone cannot be used to resize or destroy
       it. */
    tkd_string* handle;
} tkd_stdString;

/* A new byte buffer: the address of its bytes and its handle. */
typedef struct tkd_stdBuffer {
    /* Unlike a native string, a buffer has no resize function here, so its size is settled when it
       is created. */
    char* data;
    tkd_buffer* handle;
} tkd_stdBuffer;

/* The window link: request, response and error callbacks of a window's UI (no index). */
typedef void (*tkd_wnd_RequestFn)(uint32_t code, uint32_t requestId, uint32_t senderId, const char* payload,
                                  int32_t length);
/* Carries the request id alone, without sender or code. The side that asked must remember what
   each pending id was for. */
typedef void (*tkd_wnd_ResponseFn)(uint32_t requestId, const char* payload, int32_t length);
/* Delivers an error object instead of text; title and message are read from the handle with the
   tkd_err functions. */
typedef void (*tkd_wnd_ErrorFn)(uint32_t type, int32_t code, tkd_error* error);
/* The callbacks do not receive the window they are for. The association is made when the link is
   registered, because tkd_wnd_setLink takes the window id beside it. */
typedef struct tkd_wnd_Link {
    tkd_wnd_RequestFn onRequest;
    tkd_wnd_ResponseFn onResponse;
    tkd_wnd_ErrorFn onError;
} tkd_wnd_Link;

/* The configuration link: the lobby callback (no index). */
typedef void (*tkd_cfg_LobbyFn)(void);
/* A record with one member instead of a bare function pointer, so it is passed by address like the
   other links. */
typedef struct tkd_cfg_Link {
    tkd_cfg_LobbyFn onLobbyChanged;
} tkd_cfg_Link;

/* Pins the layout on which caller and native side must agree, since these records cross by value.
   With 4-byte pointers len would move to 4 and the build would stop here instead of misreading
   memory at run time. */
TKD_STATIC_ASSERT(sizeof(tkd_EString) == 16, "tkd_EString is 16 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_EString, ptr) == 0, "tkd_EString.ptr at 0");
TKD_STATIC_ASSERT(offsetof(tkd_EString, len) == 8, "tkd_EString.len at 8");
/* Two 8-byte pointers with no gap. The same holds for the buffer record below, which makes the two
   alike in layout but not in type. */
TKD_STATIC_ASSERT(sizeof(tkd_stdString) == 16, "tkd_stdString is 16 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_stdString, data) == 0, "tkd_stdString.data at 0");
TKD_STATIC_ASSERT(offsetof(tkd_stdString, handle) == 8, "tkd_stdString.handle at 8");
TKD_STATIC_ASSERT(sizeof(tkd_stdBuffer) == 16, "tkd_stdBuffer is 16 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_stdBuffer, handle) == 8, "tkd_stdBuffer.handle at 8");
/* 3 x 8 = 24. Adding, removing or reordering a callback changes what the other side calls, so an
   edit has to be made on both sides together. */
TKD_STATIC_ASSERT(sizeof(tkd_wnd_Link) == 24, "tkd_wnd_Link is three callbacks");
TKD_STATIC_ASSERT(offsetof(tkd_wnd_Link, onResponse) == 8, "tkd_wnd_Link.onResponse at 8");
TKD_STATIC_ASSERT(offsetof(tkd_wnd_Link, onError) == 16, "tkd_wnd_Link.onError at 16");
TKD_STATIC_ASSERT(sizeof(tkd_cfg_Link) == 8, "tkd_cfg_Link is one callback");

/* Native strings and buffers. */
TKD_API tkd_stdString tkd_createStdString(int32_t size) TKD_NOEXCEPT;
/* Returns an address because growing a string can move its bytes. Write through the returned
   pointer, and read afresh any tkd_EString taken from this string earlier. */
TKD_API char* tkd_stdStringSetSize(tkd_string* str, int32_t size) TKD_NOEXCEPT;
/* The view points into the string object, so it ends with the next change of the string or its
   destruction. Copy the bytes when they must last longer. */
TKD_API tkd_EString tkd_stdStringVal(tkd_string* str) TKD_NOEXCEPT;
/* Ends the handle, the data address from creation and every view taken from it at once. */
TKD_API void tkd_destroyStdString(tkd_string* str) TKD_NOEXCEPT;
TKD_API tkd_stdBuffer tkd_createBuffer(int32_t size) TKD_NOEXCEPT;
/* The counterpart of tkd_createBuffer. A buffer handed to tkd_setDragImage is the same kind of
   object. */
TKD_API void tkd_destroyBuffer(tkd_buffer* buffer) TKD_NOEXCEPT;

/* Application errors. */
TKD_API tkd_EString tkd_err_title(tkd_error* error) TKD_NOEXCEPT;
/* Title and message are two separate views of one error; fetch both while the error object is
   still at hand. */
TKD_API tkd_EString tkd_err_message(tkd_error* error) TKD_NOEXCEPT;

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
/* A second, separate flag. That a build is not a production build does not by itself say it is a
   QA build, so ask the flag you mean. */
TKD_API int32_t tkd_isQaBuild(void) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_appDir(void) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_exeDir(void) TKD_NOEXCEPT;
TKD_API uint64_t tkd_appTime(void) TKD_NOEXCEPT;
/* Takes a string object and also answers a view. Keep that string alive and unchanged while the
   view is being read, then it may serve for the next call. */
TKD_API tkd_EString tkd_appVersion(tkd_string* str) TKD_NOEXCEPT;
/* Returns nothing, so the text can come back only in the string passed in; read it with
   tkd_stdStringVal. */
TKD_API void tkd_getVersion(tkd_string* str) TKD_NOEXCEPT;

/* UI queue of a window. */
TKD_API tkd_queue* tkd_getQueue(tkd_window* window) TKD_NOEXCEPT;
/* Takes the queue, not the window, so the caller fetches it once with tkd_getQueue and can keep it
   for repeated runs. */
TKD_API void tkd_runAll(tkd_queue* queue) TKD_NOEXCEPT;

/* Windows and requests between windows. */
TKD_API tkd_window* tkd_getWindow(int32_t windowId) TKD_NOEXCEPT;
/* These names are looked up as text, so the exact spelling is part of the interface and has to
   match in both modules. */
TKD_API void tkd_destroyWindown(tkd_window* window) TKD_NOEXCEPT;
TKD_API void tkd_wnd_setLink(uint32_t windowId, const tkd_wnd_Link* link) TKD_NOEXCEPT;
/* The link holds raw code addresses. Take it back before the code or the UI objects behind those
   callbacks go away, otherwise a late request would call into nothing. */
TKD_API void tkd_wnd_resetLink(uint32_t windowId) TKD_NOEXCEPT;
TKD_API void tkd_wnd_show(uint32_t windowId, int32_t bringToFront) TKD_NOEXCEPT;
TKD_API void tkd_wnd_hide(uint32_t windowId) TKD_NOEXCEPT;
/* The values are offsets from the present place, signed so that a window can move left or up; they
   are not a target position. */
TKD_API void tkd_wnd_move(uint32_t windowId, int32_t dx, int32_t dy) TKD_NOEXCEPT;
/* Four of the five arguments are uint32_t, so a swapped pair compiles without a word. The order
   also differs from the receiving callback, which gets code, request id and sender id in that
   order. */
TKD_API void tkd_wnd_sendRequest(uint32_t senderId, uint32_t code, uint32_t requestId, uint32_t targetId, tkd_string* payload) TKD_NOEXCEPT;
/* Repeats the request's id and names the window that asked as the target. The two ids share a
   type, so mind their order. */
TKD_API void tkd_wnd_sendResponse(uint32_t requestId, uint32_t targetId, tkd_string* payload) TKD_NOEXCEPT;

/* Configuration. */
TKD_API tkd_cfg* tkd_cfg_create(tkd_queue* queue, const tkd_cfg_Link* link) TKD_NOEXCEPT;
/* The bridge was made with a link to UI code and a queue, so it has to be ended before either of
   them disappears. */
TKD_API void tkd_cfg_destroy(tkd_cfg* bridge) TKD_NOEXCEPT;
/* The identity getters answer views. A view must not be held across a call that changes the same
   value, such as the matching setter or a reset. */
TKD_API tkd_EString tkd_cfg_identity_getSubscriptionId(tkd_cfg* bridge) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_cfg_identity_getWSToken(tkd_cfg* bridge) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_cfg_identity_getDeviceId(tkd_cfg* bridge) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_cfg_identity_getSelectedPersona(tkd_cfg* bridge) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_cfg_identity_getSelectedNumber(tkd_cfg* bridge) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_cfg_identity_getAccessToken(tkd_cfg* bridge) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_cfg_identity_getTokenType(tkd_cfg* bridge) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_cfg_identity_getRefreshToken(tkd_cfg* bridge) TKD_NOEXCEPT;
/* A 64-bit moment, while sign-in results bring a lifetime under the name expiresIn. The caller has
   to convert between the two. */
TKD_API uint64_t tkd_cfg_identity_getExpiresAt(tkd_cfg* bridge) TKD_NOEXCEPT;
/* The flag is separate from the token text, so storing a token and stating which kind it is takes
   two calls. */
TKD_API int32_t tkd_cfg_identity_getIsWSToken(tkd_cfg* bridge) TKD_NOEXCEPT;
TKD_API void tkd_cfg_identity_setSubscriptionId(tkd_cfg* bridge, tkd_string* text) TKD_NOEXCEPT;
TKD_API void tkd_cfg_identity_setWSToken(tkd_cfg* bridge, tkd_string* text) TKD_NOEXCEPT;
TKD_API void tkd_cfg_identity_setDeviceId(tkd_cfg* bridge, tkd_string* text) TKD_NOEXCEPT;
TKD_API void tkd_cfg_identity_setSelectedPersona(tkd_cfg* bridge, tkd_string* text) TKD_NOEXCEPT;
TKD_API void tkd_cfg_identity_setSelectedNumber(tkd_cfg* bridge, tkd_string* text) TKD_NOEXCEPT;
TKD_API void tkd_cfg_identity_setAccessToken(tkd_cfg* bridge, tkd_string* text) TKD_NOEXCEPT;
TKD_API void tkd_cfg_identity_setTokenType(tkd_cfg* bridge, tkd_string* text) TKD_NOEXCEPT;
TKD_API void tkd_cfg_identity_setRefreshToken(tkd_cfg* bridge, tkd_string* text) TKD_NOEXCEPT;
TKD_API void tkd_cfg_identity_setExpiresAt(tkd_cfg* bridge, uint64_t expiresAt) TKD_NOEXCEPT;
TKD_API void tkd_cfg_identity_setIsWSToken(tkd_cfg* bridge, int32_t flag) TKD_NOEXCEPT;
TKD_API void tkd_cfg_identity_reset(tkd_cfg* bridge) TKD_NOEXCEPT;
TKD_API void tkd_cfg_identity_refresh(tkd_cfg* bridge) TKD_NOEXCEPT;
/* Identity, notifications, lobby and ui each have their own flush. After changing values in two
   sections, two flushes are needed. */
TKD_API void tkd_cfg_identity_flush(tkd_cfg* bridge) TKD_NOEXCEPT;
TKD_API int32_t tkd_cfg_notifications_getChatNotifications(tkd_cfg* bridge) TKD_NOEXCEPT;
TKD_API int32_t tkd_cfg_notifications_getRingOnIncomingCall(tkd_cfg* bridge) TKD_NOEXCEPT;
TKD_API void tkd_cfg_notifications_setChatNotifications(tkd_cfg* bridge, int32_t flag) TKD_NOEXCEPT;
TKD_API void tkd_cfg_notifications_setRingOnIncomingCall(tkd_cfg* bridge, int32_t flag) TKD_NOEXCEPT;
/* Belongs to the two notification flags above and has no part in the other sections. */
TKD_API void tkd_cfg_notifications_flush(tkd_cfg* bridge) TKD_NOEXCEPT;
TKD_API int32_t tkd_cfg_lobby_getStartVideo(tkd_cfg* bridge) TKD_NOEXCEPT;
TKD_API int32_t tkd_cfg_lobby_getMuteMic(tkd_cfg* bridge) TKD_NOEXCEPT;
TKD_API void tkd_cfg_lobby_setStartVideo(tkd_cfg* bridge, int32_t flag) TKD_NOEXCEPT;
TKD_API void tkd_cfg_lobby_setMuteMic(tkd_cfg* bridge, int32_t flag) TKD_NOEXCEPT;
/* The start values for camera and microphone are plain 0 or 1 flags here; the lobby callback of
   tkd_cfg_Link tells the UI of a change without naming the value, so read both again. */
TKD_API void tkd_cfg_lobby_flush(tkd_cfg* bridge) TKD_NOEXCEPT;
/* The buttons are addressed by function, not by index: each has its own getter and setter, and
   there is no call that reads them all. */
TKD_API tkd_EString tkd_cfg_ui_getCallButton3(tkd_cfg* bridge) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_cfg_ui_getCallButton4(tkd_cfg* bridge) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_cfg_ui_getCallButton5(tkd_cfg* bridge) TKD_NOEXCEPT;
TKD_API void tkd_cfg_ui_setCallButton3(tkd_cfg* bridge, tkd_string* text) TKD_NOEXCEPT;
TKD_API void tkd_cfg_ui_setCallButton4(tkd_cfg* bridge, tkd_string* text) TKD_NOEXCEPT;
TKD_API void tkd_cfg_ui_setCallButton5(tkd_cfg* bridge, tkd_string* text) TKD_NOEXCEPT;
TKD_API uint32_t tkd_cfg_ui_getInviteTab(tkd_cfg* bridge) TKD_NOEXCEPT;
/* Each splitter has a value of its own per tab, so moving one in the chat tab leaves the phone
   tab's value untouched. */
TKD_API uint32_t tkd_cfg_ui_getSplitterHomeTab(tkd_cfg* bridge) TKD_NOEXCEPT;
TKD_API uint32_t tkd_cfg_ui_getSplitterPhoneTab(tkd_cfg* bridge) TKD_NOEXCEPT;
TKD_API uint32_t tkd_cfg_ui_getSplitterContactsTab(tkd_cfg* bridge) TKD_NOEXCEPT;
TKD_API uint32_t tkd_cfg_ui_getSplitterChatTab(tkd_cfg* bridge) TKD_NOEXCEPT;
TKD_API uint32_t tkd_cfg_ui_getSplitterGroupTab(tkd_cfg* bridge) TKD_NOEXCEPT;
TKD_API uint32_t tkd_cfg_ui_getSplitterConfAttendee(tkd_cfg* bridge) TKD_NOEXCEPT;
TKD_API void tkd_cfg_ui_setInviteTab(tkd_cfg* bridge, uint32_t value) TKD_NOEXCEPT;
TKD_API void tkd_cfg_ui_setSplitterHomeTab(tkd_cfg* bridge, uint32_t value) TKD_NOEXCEPT;
TKD_API void tkd_cfg_ui_setSplitterPhoneTab(tkd_cfg* bridge, uint32_t value) TKD_NOEXCEPT;
TKD_API void tkd_cfg_ui_setSplitterContactsTab(tkd_cfg* bridge, uint32_t value) TKD_NOEXCEPT;
TKD_API void tkd_cfg_ui_setSplitterChatTab(tkd_cfg* bridge, uint32_t value) TKD_NOEXCEPT;
TKD_API void tkd_cfg_ui_setSplitterGroupTab(tkd_cfg* bridge, uint32_t value) TKD_NOEXCEPT;
TKD_API void tkd_cfg_ui_setSplitterConfAttendee(tkd_cfg* bridge, uint32_t value) TKD_NOEXCEPT;
TKD_API void tkd_cfg_ui_flush(tkd_cfg* bridge) TKD_NOEXCEPT;
/* This pair takes no bridge, unlike the rest of the configuration, and can therefore be called
   before tkd_cfg_create. */
TKD_API int32_t tkd_cfg_sw_config_getStartupEnabled(void) TKD_NOEXCEPT;
TKD_API void tkd_cfg_sw_config_setStartupEnabled(int32_t flag) TKD_NOEXCEPT;

/* Desktop services. */
TKD_API void tkd_showNotification(tkd_string* title, tkd_string* body, tkd_string* tag) TKD_NOEXCEPT;
TKD_API void tkd_removeAllNotifications(void) TKD_NOEXCEPT;
TKD_API void tkd_setBadgeCount(int32_t count) TKD_NOEXCEPT;
/* Width and height come with the bytes, but neither row length nor pixel format does. Both sides
   must agree on these, and the buffer must hold enough bytes for the two dimensions. */
TKD_API void tkd_setDragImage(tkd_buffer* buffer, int32_t width, int32_t height) TKD_NOEXCEPT;
/* Answers a number, not an image: neither bytes nor a path come back through this signature. */
TKD_API int32_t tkd_getImageFromClipBoard(void) TKD_NOEXCEPT;
TKD_API void tkd_openUrl(tkd_string* url) TKD_NOEXCEPT;
TKD_API void tkd_openFile(tkd_string* path) TKD_NOEXCEPT;
TKD_API void tkd_restartApplication(void) TKD_NOEXCEPT;
TKD_API void tkd_showReportProblem(void) TKD_NOEXCEPT;
TKD_API int32_t tkd_is24HourFormat(void) TKD_NOEXCEPT;
TKD_API int32_t tkd_isWeekStartFromMonday(void) TKD_NOEXCEPT;
/* The next three functions follow the pattern of tkd_appVersion: a string of the caller goes in
   and a view comes out. */
TKD_API tkd_EString tkd_getDateFormat(tkd_string* str) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_getNativeTimezone(tkd_string* str) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_genUUID(tkd_string* str) TKD_NOEXCEPT;
/* The log functions take an address and a byte count instead of a native string, so a line can be
   logged without creating an object first. The count decides where the text ends. */
TKD_API void tkd_log_debug(const char* text, uint32_t length) TKD_NOEXCEPT;
TKD_API void tkd_log_info(const char* text, uint32_t length) TKD_NOEXCEPT;
TKD_API void tkd_log_event(const char* text, uint32_t length) TKD_NOEXCEPT;
TKD_API void tkd_log_warning(const char* text, uint32_t length) TKD_NOEXCEPT;
TKD_API void tkd_log_error(const char* text, uint32_t length) TKD_NOEXCEPT;
TKD_API void tkd_log_panic(const char* text, uint32_t length) TKD_NOEXCEPT;
/* Shares the signature of the log functions but sets a name instead of writing a line, so it does
   not belong in a table of log levels. */
TKD_API void tkd_log_setThreadName(const char* text, uint32_t length) TKD_NOEXCEPT;
TKD_API void tkd_eventTracking(tkd_string* category, tkd_string* action, tkd_string* label) TKD_NOEXCEPT;
/* The subscription id is a 64-bit number here, while tkd_us_start takes it as text. A caller that
   holds "12345" has to parse it for this call. */
TKD_API void tkd_onUserSessionStarted(uint64_t subscriptionId, tkd_string* accessToken, tkd_string* deviceId) TKD_NOEXCEPT;
TKD_API void tkd_onUserSessionStopped(void) TKD_NOEXCEPT;
/* One function reports both directions: 1 when the person goes idle and 0 on return. */
TKD_API void tkd_onIDLEStateChanged(int32_t idle) TKD_NOEXCEPT;
TKD_API void tkd_testCall1(void) TKD_NOEXCEPT;

/* Communications client, chat lists and chats. Records first, then the functions. */

/* The client link: the UI context (its low 32 bits reach every callback as a signed int), then
 * the client's eight callbacks. The number-lookup entry is the numbers family's record. */
struct tkd_zaz_NLCEntry;
/* The context arrives as a signed 32-bit value although the link stores 64 bits, so the UI must
   pick contexts that survive the cut. */
typedef void (*tkd_zaz_cli_StateFn)(int32_t context, int32_t state);
typedef void (*tkd_zaz_cli_ReadyFn)(int32_t context);
/* Shared by the added and removed callbacks. As the types are equal, exchanging the two in a link
   compiles and would turn every removal into an addition. */
typedef void (*tkd_zaz_cli_PersonaFn)(int32_t context, uint64_t personaId);
/* Serves uploads and downloads alike. The message is passed as a handle; take a reference with
   tkd_zaz_msg_addRef if it is kept after the callback. */
typedef void (*tkd_zaz_cli_TransferFn)(int32_t context, tkd_zaz_msg* message, uint32_t status, uint64_t value);
typedef void (*tkd_zaz_cli_NLEntryFn)(int32_t context, const struct tkd_zaz_NLCEntry* entry);
typedef void (*tkd_zaz_cli_WalletFn)(int32_t context);
/* Kept apart from the context so that the callbacks form one block of eight equal slots. The order
   of the members is the contract, not their names. */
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
    /* Only the low half comes back: 0x100000005 would arrive as 5, the same as a plain 5, and
       0xFFFFFFFF arrives as -1. */
    int64_t context;
    tkd_zaz_ClientCallbacks callbacks;
} tkd_zaz_ClientLink;

/* An attachment download: bytes received and state (0 idle, 1 waiting to retry, 2 downloading,
 * 3 done, 4 failed, 5 cancelled); all zero without a download. */
typedef struct tkd_zaz_DownloaderInfo {
    /* All zero also describes an idle download that has received nothing, so this count alone does
       not say that a download exists. */
    uint64_t bytesReceived;
    /* States 3, 4 and 5 are final; 1 is not a failure yet, because a retry is still to come. */
    uint32_t state;
    uint32_t unused;
} tkd_zaz_DownloaderInfo;

/* One item of an upload: bytes sent and total size; all zero without an upload. */
typedef struct tkd_zaz_UploaderInfo {
    /* Guard the division when showing progress: without an upload totalBytes is 0 as well. */
    uint64_t bytesSent;
    uint64_t totalBytes;
} tkd_zaz_UploaderInfo;

/* The chats-list link: the UI list's context (also the list's reference id), then ten callbacks;
 * the chat callbacks carry the chat's reference id. */
typedef void (*tkd_zaz_chl_PlacedFn)(int32_t context, tkd_zaz_chat* chat, int32_t position, int32_t previous);
/* Five of the ten callbacks have this type. They can be exchanged in a link without a compiler
   message, so fill the link by member name. */
typedef void (*tkd_zaz_chl_ChatFn)(int32_t context, int32_t chatRefId);
typedef void (*tkd_zaz_chl_HistoryFn)(int32_t context, int32_t chatRefId, uint32_t count);
/* Beside the message itself this one brings a flag word, which the plain change callback below
   does not have. */
typedef void (*tkd_zaz_chl_NewMessageFn)(int32_t context, int32_t chatRefId, tkd_zaz_msg* message, uint32_t flags);
typedef void (*tkd_zaz_chl_MessageFn)(int32_t context, int32_t chatRefId, tkd_zaz_msg* message);
/* A removed message is named by its id, not by a handle, so the UI must be able to find its own
   entry by that id. */
typedef void (*tkd_zaz_chl_MessageIdFn)(int32_t context, int32_t chatRefId, uint64_t messageId);
typedef struct tkd_zaz_ChatsListCallbacks {
    /* This is the callback that hands over the chat itself. The others name a chat by reference
       id, so this is the place to give a new chat its id with tkd_zaz_chat_setRefId. */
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
    /* One number with two uses: it leads the callbacks to the UI's list and is what
       tkd_zaz_chl_getRefId answers. */
    int64_t context;
    tkd_zaz_ChatsListCallbacks callbacks;
} tkd_zaz_ChatsListLink;

/* A chat member: user id and user object. */
typedef struct tkd_zaz_MemberInfo {
    /* The id is repeated beside the user object, so a list of members can be compared or sorted
       without a call per user. */
    uint64_t userId;
    tkd_zaz_user* user;
} tkd_zaz_MemberInfo;

/* Who is typing: the first two typing members' names and how many type. */
typedef struct znd_zaz_ChatTypingInfo {
    tkd_EString firstUserName;
    tkd_EString secondUserName;
    /* May exceed the two names given: with five people typing the UI has two names and says "3
       others" for the rest. */
    uint32_t usersCount;
    uint32_t unused;
} znd_zaz_ChatTypingInfo;

/* User ids handed out: the vector's handle (tkd_zaz_destroyUIDSVector), the first id, the count. */
typedef struct tkd_zaz_UserIDVector {
    /* Owns the ids. Destroy it after the last read, and even when count is 0 if a vector was
       handed out. */
    tkd_zaz_uidvector* vector;
    /* Points into the vector's memory and ends with it; copy the ids that are needed afterwards. */
    const uint64_t* uids;
    int32_t count;
    uint32_t unused;
} tkd_zaz_UserIDVector;

/* 8 bytes of context and eight callbacks of 8 bytes: 8 + 64 = 72. A ninth callback would make it
   80 and stop the build until both sides know of it. */
TKD_STATIC_ASSERT(sizeof(tkd_zaz_ClientLink) == 72, "tkd_zaz_ClientLink is 72 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_ClientLink, callbacks.onStateChanged) == 8, "ClientLink.onStateChanged at 8");
/* Four callbacks stand before it, so 8 + 4 x 8 = 40. Checking a slot in the middle catches two
   changes that cancel out in the total size. */
TKD_STATIC_ASSERT(offsetof(tkd_zaz_ClientLink, callbacks.onUploadProgress) == 40, "ClientLink.onUploadProgress at 40");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_ClientLink, callbacks.onWalletChanged) == 64, "ClientLink.onWalletChanged at 64");
/* 8 + 4 + 4, where the last four bytes are the named filler. Without the filler the size would
   still be 16 because of the 8-byte alignment. */
TKD_STATIC_ASSERT(sizeof(tkd_zaz_DownloaderInfo) == 16, "tkd_zaz_DownloaderInfo is 16 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_DownloaderInfo, state) == 8, "DownloaderInfo.state at 8");
TKD_STATIC_ASSERT(sizeof(tkd_zaz_UploaderInfo) == 16, "tkd_zaz_UploaderInfo is 16 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_UploaderInfo, totalBytes) == 8, "UploaderInfo.totalBytes at 8");
/* 8 + 10 x 8 = 88, one slot for the context and ten for the callbacks. */
TKD_STATIC_ASSERT(sizeof(tkd_zaz_ChatsListLink) == 88, "tkd_zaz_ChatsListLink is 88 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_ChatsListLink, callbacks.onChatPlaced) == 8, "ChatsListLink.onChatPlaced at 8");
/* The eighth callback, so seven slots stand between it and the context: 8 + 7 x 8 = 64. */
TKD_STATIC_ASSERT(offsetof(tkd_zaz_ChatsListLink, callbacks.onNewMessage) == 64, "ChatsListLink.onNewMessage at 64");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_ChatsListLink, callbacks.onMessageRemoved) == 80,
                  "ChatsListLink.onMessageRemoved at 80");
TKD_STATIC_ASSERT(sizeof(tkd_zaz_MemberInfo) == 16, "tkd_zaz_MemberInfo is 16 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MemberInfo, user) == 8, "MemberInfo.user at 8");
/* Two 16-byte views, the count and the filler: 16 + 16 + 4 + 4 = 40. */
TKD_STATIC_ASSERT(sizeof(znd_zaz_ChatTypingInfo) == 40, "znd_zaz_ChatTypingInfo is 40 bytes");
TKD_STATIC_ASSERT(offsetof(znd_zaz_ChatTypingInfo, secondUserName) == 16, "ChatTypingInfo.secondUserName at 16");
TKD_STATIC_ASSERT(offsetof(znd_zaz_ChatTypingInfo, usersCount) == 32, "ChatTypingInfo.usersCount at 32");
/* Two pointers, the count and the filler: 8 + 8 + 4 + 4 = 24. */
TKD_STATIC_ASSERT(sizeof(tkd_zaz_UserIDVector) == 24, "tkd_zaz_UserIDVector is 24 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_UserIDVector, uids) == 8, "UserIDVector.uids at 8");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_UserIDVector, count) == 16, "UserIDVector.count at 16");


/* Communications client. */
TKD_API tkd_zaz_cli* tkd_zaz_cli_create(const tkd_zaz_ClientLink* link, tkd_us* session) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cli_destroy(tkd_zaz_cli* client) TKD_NOEXCEPT;
/* A link can be given again after creation, so another UI object can take over the callbacks
   without a new client. */
TKD_API void tkd_zaz_cli_setLink(tkd_zaz_cli* client, const tkd_zaz_ClientLink* link) TKD_NOEXCEPT;
/* Needs a filled connect-info record, which stays a separate object with its own destroy function. */
TKD_API void tkd_zaz_cli_connect(tkd_zaz_cli* client, tkd_zaz_cci* connectInfo) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cli_disconnect(tkd_zaz_cli* client) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cli_forceReconnect(tkd_zaz_cli* client) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cli_requestTokenRefresh(tkd_zaz_cli* client) TKD_NOEXCEPT;
/* Readiness is announced by the link's onClientReady; this query is for code that starts later and
   may have missed the callback. */
TKD_API int32_t tkd_zaz_cli_isReady(tkd_zaz_cli* client) TKD_NOEXCEPT;
TKD_API uint64_t tkd_zaz_cli_myUID(tkd_zaz_cli* client) TKD_NOEXCEPT;
/* The result is what the API requests are created on. It belongs to this client, so requests
   should not outlive it. */
TKD_API tkd_zaz_net* tkd_zaz_cli_netClient(tkd_zaz_cli* client) TKD_NOEXCEPT;
TKD_API tkd_zaz_per* tkd_zaz_cli_persona(tkd_zaz_cli* client, uint64_t userId) TKD_NOEXCEPT;
TKD_API tkd_zaz_pnm* tkd_zaz_cli_pnm(tkd_zaz_cli* client) TKD_NOEXCEPT;
/* Ties in the call list of a window, an object of another family that is created on its own and
   has its own lifetime. */
TKD_API void tkd_zaz_cli_setCSList(tkd_zaz_cli* client, tkd_csl* callSessionList) TKD_NOEXCEPT;
/* Both ids are 64-bit numbers and follow each other: first the persona on whose behalf the chat is
   held, then the other person. */
TKD_API tkd_zaz_chat* tkd_zaz_cli_privateChat(tkd_zaz_cli* client, uint64_t personaId, uint64_t userId) TKD_NOEXCEPT;
/* Searches by the chat's text id across the client, while the lists have their own search by that
   id. */
TKD_API tkd_zaz_chat* tkd_zaz_cli_findUserChat(tkd_zaz_cli* client, tkd_string* chatId) TKD_NOEXCEPT;
/* An attachment is named by its message and its index in it. The record is a copy of one moment,
   so ask again after each progress callback. */
TKD_API tkd_zaz_DownloaderInfo tkd_zaz_cli_downloaderInfo(tkd_zaz_cli* client, tkd_zaz_msg* message, int32_t index) TKD_NOEXCEPT;
TKD_API tkd_zaz_UploaderInfo tkd_zaz_cli_uploaderInfo(tkd_zaz_cli* client, tkd_zaz_msg* message, int32_t index) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cli_openAttachment(tkd_zaz_cli* client, tkd_zaz_msg* message, int32_t index) TKD_NOEXCEPT;
/* The only one of the three attachment actions that takes a target path; open and drag need just
   the message and the index. */
TKD_API void tkd_zaz_cli_saveAttachment(tkd_zaz_cli* client, tkd_zaz_msg* message, int32_t index, tkd_string* path) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cli_tryStartDragAttachment(tkd_zaz_cli* client, tkd_zaz_msg* message, int32_t index) TKD_NOEXCEPT;
TKD_API tkd_zaz_cli2* tkd_zaz_cli2_create(void) TKD_NOEXCEPT;
TKD_API tkd_zaz_cnl* tkd_zaz_cli2_contacts(tkd_zaz_cli2* client2, uint64_t userId) TKD_NOEXCEPT;
/* Gives this client type the same access to API requests as the main client has. */
TKD_API tkd_zaz_net* tkd_zaz_cli2_netClient(tkd_zaz_cli2* client2) TKD_NOEXCEPT;
TKD_API tkd_zaz_cci* tkd_zaz_cci_create(void) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cci_destroy(tkd_zaz_cci* connectInfo) TKD_NOEXCEPT;
/* The text is swapped into the record. Treat the string's content as gone afterwards and fill it
   again before its next use; the string object itself still has to be destroyed by its maker. */
TKD_API void tkd_zaz_cci_swapURL(tkd_zaz_cci* connectInfo, tkd_string* text) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cci_swapLogin(tkd_zaz_cci* connectInfo, tkd_string* text) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cci_swapToken(tkd_zaz_cci* connectInfo, tkd_string* text) TKD_NOEXCEPT;
/* Type and code are two different numbers, and the type is needed to read the code correctly.
   Compare both before treating two errors as equal. */
TKD_API uint32_t tkd_zaz_error_type(tkd_zaz_error* error) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_error_code(tkd_zaz_error* error) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_zaz_error_message(tkd_zaz_error* error) TKD_NOEXCEPT;

/* Chats lists, the record that starts a group chat, user-id sets and vectors. */
TKD_API void tkd_zaz_chl_setLink(tkd_zaz_chl* list, const tkd_zaz_ChatsListLink* link) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chl_getRefId(tkd_zaz_chl* list) TKD_NOEXCEPT;
/* The UI chooses the id, and the native side hands it back. Set it before callbacks are expected,
   or they cannot be matched to a UI object. */
TKD_API void tkd_zaz_chl_setRefId(tkd_zaz_chl* list, int32_t refId) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chl_loadRecentChats(tkd_zaz_chl* list, int32_t count) TKD_NOEXCEPT;
/* Ask this and the pending-request query below before loading again: the first says that nothing
   is left, the second that a request is still on its way. */
TKD_API int32_t tkd_zaz_chl_isAllChatsLoaded(tkd_zaz_chl* list) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chl_isHaveloadRequest(tkd_zaz_chl* list) TKD_NOEXCEPT;
TKD_API tkd_zaz_chat* tkd_zaz_chl_assistantChat(tkd_zaz_chl* list) TKD_NOEXCEPT;
/* Answers a number, unlike tkd_zaz_cli_findUserChat, which answers the chat itself for the same
   kind of text id. */
TKD_API int32_t tkd_zaz_chl_chatWithId(tkd_zaz_chl* list, tkd_string* chatId) TKD_NOEXCEPT;
TKD_API tkd_zaz_chat* tkd_zaz_chl_startPrivateChat(tkd_zaz_chl* list, uint64_t userId) TKD_NOEXCEPT;
/* Takes its members from the create-info record, whereas a private chat needs just one user id. */
TKD_API tkd_zaz_chat* tkd_zaz_chl_startGroupChat(tkd_zaz_chl* list, tkd_zaz_chatci* createInfo) TKD_NOEXCEPT;
TKD_API tkd_zaz_chatci* tkd_zaz_chatci_create(void) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chatci_destroy(tkd_zaz_chatci* createInfo) TKD_NOEXCEPT;
/* Adds one user per call. The record offers no removal, so a changed selection is best put into a
   new record. */
TKD_API void tkd_zaz_chatci_addUID(tkd_zaz_chatci* createInfo, uint64_t userId) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chatci_setBasePrivateChat(tkd_zaz_chatci* createInfo, tkd_zaz_chat* chat) TKD_NOEXCEPT;
/* Has no value argument, so the type can be switched on but not off again; use a fresh record for
   an ordinary group. */
TKD_API void tkd_zaz_chatci_setBroadcastChannelType(tkd_zaz_chatci* createInfo) TKD_NOEXCEPT;
TKD_API tkd_zaz_uidset* tkd_zaz_createUIDSSet(void) TKD_NOEXCEPT;
/* A set holds each id once, so adding the same user twice does not invite that user twice. */
TKD_API void tkd_zaz_addUID2Set(tkd_zaz_uidset* set, uint64_t userId) TKD_NOEXCEPT;
TKD_API void tkd_zaz_destroyUIDSSet(tkd_zaz_uidset* set) TKD_NOEXCEPT;
/* For the vectors handed out by tkd_zaz_chat_getLRMMembers and tkd_zaz_chat_getReadedMembers. Pass
   the record's vector handle, not the address of its first id. */
TKD_API void tkd_zaz_destroyUIDSVector(tkd_zaz_uidvector* vector) TKD_NOEXCEPT;

/* Chats and chat members. */
TKD_API int32_t tkd_zaz_chat_getRefId(tkd_zaz_chat* chat) TKD_NOEXCEPT;
/* The id given here comes back as chatRefId in the callbacks of the chats list. */
TKD_API void tkd_zaz_chat_setRefId(tkd_zaz_chat* chat, int32_t refId) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chat_type(tkd_zaz_chat* chat) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_zaz_chat_title(tkd_zaz_chat* chat) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_zaz_chat_description(tkd_zaz_chat* chat) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_zaz_chat_displayName(tkd_zaz_chat* chat) TKD_NOEXCEPT;
/* This and the next two take a string of the caller, while title, description and display name do
   not. The view answered here must be read before that string is reused. */
TKD_API tkd_EString tkd_zaz_chat_chatID(tkd_zaz_chat* chat, tkd_string* text) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_zaz_chat_myCID(tkd_zaz_chat* chat, tkd_string* text) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_zaz_chat_getCalledNumber(tkd_zaz_chat* chat, tkd_string* text) TKD_NOEXCEPT;
TKD_API uint32_t tkd_zaz_chat_avatarIndexId(tkd_zaz_chat* chat) TKD_NOEXCEPT;
TKD_API uint64_t tkd_zaz_chat_groupId(tkd_zaz_chat* chat) TKD_NOEXCEPT;
TKD_API uint64_t tkd_zaz_chat_laTime(tkd_zaz_chat* chat) TKD_NOEXCEPT;
TKD_API uint64_t tkd_zaz_chat_myUID(tkd_zaz_chat* chat) TKD_NOEXCEPT;
TKD_API uint64_t tkd_zaz_chat_peerUID(tkd_zaz_chat* chat) TKD_NOEXCEPT;
TKD_API uint32_t tkd_zaz_chat_membersCount(tkd_zaz_chat* chat) TKD_NOEXCEPT;
TKD_API uint32_t tkd_zaz_chat_position(tkd_zaz_chat* chat) TKD_NOEXCEPT;
TKD_API uint32_t tkd_zaz_chat_historySize(tkd_zaz_chat* chat) TKD_NOEXCEPT;
/* The name says that it calculates, so fetch it once per update and keep the number instead of
   asking several times while drawing a row. */
TKD_API uint32_t tkd_zaz_chat_calcUnreadMessages(tkd_zaz_chat* chat) TKD_NOEXCEPT;
/* Together with tkd_zaz_msg_next this walks the loaded part of the history. Messages not loaded
   yet are not reached; see tkd_zaz_chat_isAllHistoryLoaded. */
TKD_API tkd_zaz_msg* tkd_zaz_chat_firstMessage(tkd_zaz_chat* chat) TKD_NOEXCEPT;
TKD_API tkd_zaz_msg* tkd_zaz_chat_lastMessage(tkd_zaz_chat* chat) TKD_NOEXCEPT;
TKD_API tkd_zaz_msg* tkd_zaz_chat_firstUnreadMessage(tkd_zaz_chat* chat) TKD_NOEXCEPT;
TKD_API tkd_zaz_msg* tkd_zaz_chat_findMessage(tkd_zaz_chat* chat, uint64_t ts) TKD_NOEXCEPT;
TKD_API tkd_zaz_msg* tkd_zaz_chat_message_by_TS(tkd_zaz_chat* chat, uint64_t ts) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chat_isTSReaded(tkd_zaz_chat* chat, uint64_t ts) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chat_isAllHistoryLoaded(tkd_zaz_chat* chat) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chat_isHaveLoadHistoryRequest(tkd_zaz_chat* chat) TKD_NOEXCEPT;
/* The function answers nothing. The result shows up through the list link's onHistoryLoaded, which
   brings the chat's reference id and a count. */
TKD_API void tkd_zaz_chat_tryLoadMoreMessages(tkd_zaz_chat* chat, uint32_t count) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chat_isMuted(tkd_zaz_chat* chat) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chat_isPinned(tkd_zaz_chat* chat) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chat_isMeAdminInChat(tkd_zaz_chat* chat) TKD_NOEXCEPT;
/* Kind and state of a chat are asked with separate yes-or-no functions, and more than one of them
   can be 1 for the same chat. */
TKD_API int32_t tkd_zaz_chat_isSMS(tkd_zaz_chat* chat) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chat_isSystem(tkd_zaz_chat* chat) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chat_isHaveCall(tkd_zaz_chat* chat) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chat_isTypingUsersExist(tkd_zaz_chat* chat) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chat_isJoinedInChatCall(tkd_zaz_chat* chat) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chat_isAbleSendMsg(tkd_zaz_chat* chat) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chat_isChatMember(tkd_zaz_chat* chat, uint64_t userId) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chat_isCanShareHistory(tkd_zaz_chat* chat, uint64_t userId) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_chat_testOnDemand(tkd_zaz_chat* chat, uint64_t first, uint64_t second) TKD_NOEXCEPT;
TKD_API znd_zaz_ChatTypingInfo tkd_zaz_chat_getTypingInfo(tkd_zaz_chat* chat) TKD_NOEXCEPT;
/* The record includes a vector that the caller has to destroy, so do not call this just to read
   the count and drop the rest. */
TKD_API tkd_zaz_UserIDVector tkd_zaz_chat_getLRMMembers(tkd_zaz_chat* chat, uint64_t ts) TKD_NOEXCEPT;
TKD_API tkd_zaz_UserIDVector tkd_zaz_chat_getReadedMembers(tkd_zaz_chat* chat, uint64_t ts) TKD_NOEXCEPT;
TKD_API tkd_zaz_chm* tkd_zaz_chat_firstMember(tkd_zaz_chat* chat) TKD_NOEXCEPT;
/* Answers null after the last member, which ends the loop. Read the info of a member before
   stepping on. */
TKD_API tkd_zaz_chm* tkd_zaz_chm_next(tkd_zaz_chm* member) TKD_NOEXCEPT;
TKD_API tkd_zaz_MemberInfo tkd_zaz_chm_info(tkd_zaz_chm* member) TKD_NOEXCEPT;
/* The last argument is a 0 or 1 flag, placed after a 64-bit id; leaving the two in the wrong order
   still compiles through integer conversion. */
TKD_API void tkd_zaz_chat_addMember(tkd_zaz_chat* chat, uint64_t userId, int32_t share) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chat_kickMember(tkd_zaz_chat* chat, uint64_t userId) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chat_leave(tkd_zaz_chat* chat) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chat_shareHistory(tkd_zaz_chat* chat, uint64_t userId) TKD_NOEXCEPT;
/* Title and description go in one call, and there is no separate setter for either. A change of
   one has to consider the other as well. */
TKD_API void tkd_zaz_chat_editChatProfile(tkd_zaz_chat* chat, tkd_string* title, tkd_string* description) TKD_NOEXCEPT;
/* Sets the given state instead of flipping it, so repeating the call with the same value is
   harmless. Pin and draft flag follow the same form. */
TKD_API void tkd_zaz_chat_mute(tkd_zaz_chat* chat, int32_t on) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chat_pin(tkd_zaz_chat* chat, int32_t on) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chat_setDraftFlag(tkd_zaz_chat* chat, int32_t on) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chat_markAsReaded(tkd_zaz_chat* chat) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chat_startTyping(tkd_zaz_chat* chat) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chat_onUIDraw(tkd_zaz_chat* chat) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chat_remove(tkd_zaz_chat* chat) TKD_NOEXCEPT;

/* End of: Communications client, chat lists and chats. */

/* Messages, message search and sending. Records first, then the functions. */

/* One run of a message text: its byte length, kind (1 plain, 2 link, 3 mention) and, for a
 * mention, the user id. The runs of a text are contiguous from its start. */
typedef struct tkd_zaz_TextPiece {
    /* In bytes, so the start of a run is the sum of the lengths before it. For "Hi @Ann" with runs
       of 3 and 4 bytes, the mention starts at byte 3. */
    uint32_t length;
    /* An unknown kind can still be shown as plain text, because its length alone keeps the
       following runs in place. */
    uint32_t kind;
    uint64_t value;
} tkd_zaz_TextPiece;

/* A message: time stamp (seconds high, index low), party, quoted time stamp, type, content kind,
 * reaction count, flags (1 read by members, 2 edited, 4 guest sender, 8 pending in memory only), texts,
 * the text runs when asked for, the delivery error code and, while pending, the time it was written at. */
typedef struct tkd_zaz_MsgInfo {
    /* With seconds in the high part and the index in the low part, comparing two stamps as plain
       integers orders messages by time and then by index. It also serves as the message's id in
       calls that take ts. */
    uint64_t ts;
    uint64_t party;
    /* Lets the UI look up the quoted message by stamp; the quoted text itself is not a field of
       its own here. */
    uint64_t quotedTS;
    uint32_t type;
    uint32_t kind;
    uint32_t reactions;
    /* The bits can be combined: 6 means edited and sent by a guest. Test single bits instead of
       comparing the whole word. */
    uint32_t flags;
    /* The record is a copy, but this and the other texts are views into native memory. Hold a
       reference to the message while they are being read. */
    tkd_EString text;
    tkd_EString meta;
    tkd_EString appMeta;
    tkd_EString altText;
    /* Filled when the second argument of tkd_zaz_msg_info asks for runs. They describe text, while
       altPieces below describes altText. */
    const tkd_zaz_TextPiece* pieces;
    uint32_t piecesCount;
    /* Takes the four bytes that would otherwise be a gap between the 32-bit count at 112 and the
       8-byte pointer at 120. */
    uint32_t writtenAt; /* a pending message: the seconds it was written at; else 0 */
    const tkd_zaz_TextPiece* altPieces;
    uint32_t altPiecesCount;
    /* Concerns the delivery of the message; it is unrelated to the codes of tkd_zaz_error objects. */
    uint32_t errorCode;
} tkd_zaz_MsgInfo;

/* One reaction of one user. A message's reactions are read by index, with the reactions field of
   tkd_zaz_MsgInfo as the limit. */
typedef struct tkd_zaz_MsgEmoji {
    uint64_t userId;
    uint32_t code;
    uint32_t unused;
} tkd_zaz_MsgEmoji;

/* Status 1 failed, 2 started, 3 and 4 ended; the duration in seconds. */
typedef struct tkd_zaz_CallMsg {
    uint32_t status;
    /* Has a meaning only for a call that has ended; with status 2 the call is still running. */
    uint32_t duration;
} tkd_zaz_CallMsg;

/* Voters, the given user's choices (bit set) and the votes per option. */
typedef struct tkd_zaz_PollResults {
    /* Can be lower than the sum of the votes, because one person may have chosen several options. */
    uint32_t votersCount;
    /* One bit per option: 5 is binary 101, the options 0 and 2. The user is the one passed to
       tkd_zaz_msg_pollResults, whatever the field's name suggests. */
    uint32_t myVotes;
    /* Thirty entries fit the bits of a 32-bit choice word. The array is inside the record, so no
       pointer has to be kept valid. */
    uint32_t data[30];
} tkd_zaz_PollResults;

/* Has its own size, dimensions, URL and path, so the small picture can be shown while the
   attachment itself has not been loaded. */
typedef struct tkd_zaz_AtmPreview {
    uint64_t size;
    uint32_t width;
    uint32_t height;
    tkd_EString url;
    /* The texts are views; URL and local path are separate fields, so the UI can tell a remote
       source from a file already on disk. */
    tkd_EString localPath;
} tkd_zaz_AtmPreview;

typedef struct tkd_zaz_AtmItem {
    /* Embedded by value at the start, which is why the attachment's own size follows at 48. Do not
       mix up the two sets of width and height. */
    tkd_zaz_AtmPreview preview;
    uint64_t size;
    uint32_t width;
    uint32_t height;
    uint32_t value;
    uint32_t unused;
    tkd_EString name;
    tkd_EString url;
    tkd_EString localPath;
} tkd_zaz_AtmItem;

/* The links of a message search and of a found message's context: the UI context (its low 32
 * bits reach the callbacks), then the callbacks; a null callback is skipped. */
typedef void (*tkd_zaz_search_NewMessageFn)(int32_t context, tkd_zaz_msg* message);
/* Says that something changed but not what. The UI asks again with the query functions, such as
   tkd_zaz_msr_isLoading for a search. */
typedef void (*tkd_zaz_search_StateFn)(int32_t context);
/* Has the same members as the link of a found message's context, but is a type of its own, so a
   link cannot be registered with the wrong kind of object. */
typedef struct tkd_zaz_MessageSearchRequestLink {
    int64_t context;
    tkd_zaz_search_NewMessageFn onNewMessage;
    tkd_zaz_search_StateFn onStateChanged;
} tkd_zaz_MessageSearchRequestLink;
typedef struct tkd_zaz_SearchResultLink {
    int64_t context;
    tkd_zaz_search_NewMessageFn onNewMessage;
    tkd_zaz_search_StateFn onStateChanged;
} tkd_zaz_SearchResultLink;

/* 4 + 4 + 8 = 16. Runs are read as an array behind one pointer, so a wrong size would misplace
   every run after the first. */
TKD_STATIC_ASSERT(sizeof(tkd_zaz_TextPiece) == 16, "tkd_zaz_TextPiece is 16 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_TextPiece, kind) == 4, "tkd_zaz_TextPiece.kind at 4");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_TextPiece, value) == 8, "tkd_zaz_TextPiece.value at 8");
/* Three 8-byte stamps and ids, four 32-bit words, four views, then twice a pointer with two words:
   24 + 16 + 64 + 16 + 16 = 136. */
TKD_STATIC_ASSERT(sizeof(tkd_zaz_MsgInfo) == 136, "tkd_zaz_MsgInfo is 136 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MsgInfo, party) == 8, "tkd_zaz_MsgInfo.party at 8");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MsgInfo, quotedTS) == 16, "tkd_zaz_MsgInfo.quotedTS at 16");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MsgInfo, type) == 24, "tkd_zaz_MsgInfo.type at 24");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MsgInfo, kind) == 28, "tkd_zaz_MsgInfo.kind at 28");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MsgInfo, reactions) == 32, "tkd_zaz_MsgInfo.reactions at 32");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MsgInfo, flags) == 36, "tkd_zaz_MsgInfo.flags at 36");
/* 24 + 16 = 40; from here the four views follow at steps of 16 up to 88. */
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MsgInfo, text) == 40, "tkd_zaz_MsgInfo.text at 40");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MsgInfo, meta) == 56, "tkd_zaz_MsgInfo.meta at 56");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MsgInfo, appMeta) == 72, "tkd_zaz_MsgInfo.appMeta at 72");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MsgInfo, altText) == 88, "tkd_zaz_MsgInfo.altText at 88");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MsgInfo, pieces) == 104, "tkd_zaz_MsgInfo.pieces at 104");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MsgInfo, piecesCount) == 112, "tkd_zaz_MsgInfo.piecesCount at 112");
/* Eight bytes after piecesCount although that is a 4-byte field; writtenAt fills the rest. */
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MsgInfo, altPieces) == 120, "tkd_zaz_MsgInfo.altPieces at 120");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MsgInfo, altPiecesCount) == 128, "tkd_zaz_MsgInfo.altPiecesCount at 128");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MsgInfo, errorCode) == 132, "tkd_zaz_MsgInfo.errorCode at 132");
TKD_STATIC_ASSERT(sizeof(tkd_zaz_MsgEmoji) == 16, "tkd_zaz_MsgEmoji is 16 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MsgEmoji, code) == 8, "tkd_zaz_MsgEmoji.code at 8");
TKD_STATIC_ASSERT(sizeof(tkd_zaz_CallMsg) == 8, "tkd_zaz_CallMsg is 8 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_CallMsg, duration) == 4, "tkd_zaz_CallMsg.duration at 4");
/* 4 + 4 + 30 x 4 = 128. Changing the number of options changes this size and the layout the other
   side expects. */
TKD_STATIC_ASSERT(sizeof(tkd_zaz_PollResults) == 128, "tkd_zaz_PollResults is 128 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PollResults, myVotes) == 4, "tkd_zaz_PollResults.myVotes at 4");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PollResults, data) == 8, "tkd_zaz_PollResults.data at 8");
/* 8 + 4 + 4 + 16 + 16 = 48, already a multiple of 8, so it can be embedded in an item without
   padding. */
TKD_STATIC_ASSERT(sizeof(tkd_zaz_AtmPreview) == 48, "tkd_zaz_AtmPreview is 48 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_AtmPreview, width) == 8, "tkd_zaz_AtmPreview.width at 8");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_AtmPreview, height) == 12, "tkd_zaz_AtmPreview.height at 12");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_AtmPreview, url) == 16, "tkd_zaz_AtmPreview.url at 16");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_AtmPreview, localPath) == 32, "tkd_zaz_AtmPreview.localPath at 32");
/* The embedded preview, five numeric fields with their filler, and three views: 48 + 24 + 48 =
   120. */
TKD_STATIC_ASSERT(sizeof(tkd_zaz_AtmItem) == 120, "tkd_zaz_AtmItem is 120 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_AtmItem, size) == 48, "tkd_zaz_AtmItem.size at 48");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_AtmItem, width) == 56, "tkd_zaz_AtmItem.width at 56");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_AtmItem, height) == 60, "tkd_zaz_AtmItem.height at 60");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_AtmItem, value) == 64, "tkd_zaz_AtmItem.value at 64");
/* The numbers end at 68; the filler brings the first view to 72, where its 8-byte pointer is
   aligned. */
TKD_STATIC_ASSERT(offsetof(tkd_zaz_AtmItem, name) == 72, "tkd_zaz_AtmItem.name at 72");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_AtmItem, url) == 88, "tkd_zaz_AtmItem.url at 88");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_AtmItem, localPath) == 104, "tkd_zaz_AtmItem.localPath at 104");
/* The context and two callbacks, 3 x 8 = 24. The second link type is checked on its own below, as
   either could be changed alone. */
TKD_STATIC_ASSERT(sizeof(tkd_zaz_MessageSearchRequestLink) == 24, "tkd_zaz_MessageSearchRequestLink is 24 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MessageSearchRequestLink, onNewMessage) == 8, "onNewMessage at 8");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MessageSearchRequestLink, onStateChanged) == 16, "onStateChanged at 16");
TKD_STATIC_ASSERT(sizeof(tkd_zaz_SearchResultLink) == 24, "tkd_zaz_SearchResultLink is 24 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_SearchResultLink, onNewMessage) == 8, "onNewMessage at 8");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_SearchResultLink, onStateChanged) == 16, "onStateChanged at 16");

/* Messages, their attachments and the uploader's local files. */
TKD_API tkd_zaz_MsgInfo tkd_zaz_msg_info(tkd_zaz_msg* message, int32_t pieces) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_msg_addRef(tkd_zaz_msg* message) TKD_NOEXCEPT;
/* Each reference taken with tkd_zaz_msg_addRef needs one call of this. After it, neither the
   handle nor views taken from the message should be used. */
TKD_API uint32_t tkd_zaz_msg_release(tkd_zaz_msg* message) TKD_NOEXCEPT;
/* Answers the neighbour in the chat's order, null at the end. A loop that releases the current
   message must fetch the neighbour first. */
TKD_API tkd_zaz_msg* tkd_zaz_msg_next(tkd_zaz_msg* message) TKD_NOEXCEPT;
TKD_API tkd_zaz_msg* tkd_zaz_msg_prev(tkd_zaz_msg* message) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_msg_isWipe(tkd_zaz_msg* message) TKD_NOEXCEPT;
/* Counts from 0 to reactions - 1 of the message's info. Read the info again after a change,
   because the limit may have moved. */
TKD_API tkd_zaz_MsgEmoji tkd_zaz_msg_emoji(tkd_zaz_msg* message, uint32_t index) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_zaz_msg_peerName(tkd_zaz_msg* message) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_zaz_msg_userData(tkd_zaz_msg* message) TKD_NOEXCEPT;
/* Meant for messages about a call. The record has no room for an error, so an all-zero answer must
   be taken as no call data. */
TKD_API tkd_zaz_CallMsg tkd_zaz_msg_parseCallMsg(tkd_zaz_msg* message) TKD_NOEXCEPT;
/* The user id decides the myVotes part of the answer, while the totals are those of the whole
   poll. Pass the persona's own id to show the person's choice. */
TKD_API tkd_zaz_PollResults tkd_zaz_msg_pollResults(tkd_zaz_msg* message, uint64_t userId) TKD_NOEXCEPT;
/* Answers the yes-or-no question without building the record of all options. */
TKD_API int32_t tkd_zaz_msg_isUserVoteInPollMsg(tkd_zaz_msg* message, uint64_t userId) TKD_NOEXCEPT;
TKD_API tkd_zaz_uad* tkd_zaz_msg_uad(tkd_zaz_msg* message) TKD_NOEXCEPT;
/* These are the uploader's files on this computer, by attachment index. The preview has a separate
   function with the same index. */
TKD_API tkd_EString tkd_zaz_uad_filePath(tkd_zaz_uad* appData, int32_t index) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_zaz_uad_previewPath(tkd_zaz_uad* appData, int32_t index) TKD_NOEXCEPT;
TKD_API tkd_zaz_atm* tkd_zaz_atm_create(tkd_zaz_msg* message) TKD_NOEXCEPT;
/* The view is a separate object, so destroying it does not give back a reference to the message,
   nor the other way round. */
TKD_API void tkd_zaz_atm_destroy(tkd_zaz_atm* view) TKD_NOEXCEPT;
/* The limit for the index of tkd_zaz_atm_item. It is unsigned while that index is signed, so
   convert before comparing. */
TKD_API uint32_t tkd_zaz_atm_itemsCount(tkd_zaz_atm* view) TKD_NOEXCEPT;
TKD_API tkd_zaz_AtmItem tkd_zaz_atm_item(tkd_zaz_atm* view, int32_t index) TKD_NOEXCEPT;
TKD_API uint32_t tkd_zaz_atm_status(tkd_zaz_atm* view) TKD_NOEXCEPT;
/* Takes the message although its name has the chat's prefix; the setter further down takes both
   chat and message. */
TKD_API int32_t tkd_zaz_chat_getVmTranscriptRemoved(tkd_zaz_msg* message) TKD_NOEXCEPT;

/* Message search and a found message's context. */
TKD_API tkd_zaz_msr* tkd_zaz_msr_create(tkd_zaz_chat* chat) TKD_NOEXCEPT;
/* Set the link before the search starts, since hits are reported through it one message at a time. */
TKD_API void tkd_zaz_msr_setLink(tkd_zaz_msr* request, const tkd_zaz_MessageSearchRequestLink* link) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_msr_getRefId(tkd_zaz_msr* request) TKD_NOEXCEPT;
TKD_API void tkd_zaz_msr_setRefId(tkd_zaz_msr* request, int32_t refId) TKD_NOEXCEPT;
/* Starts with a text. Further hits for the same text are asked for with tkd_zaz_msr_loadMore,
   which takes a count and no text. */
TKD_API void tkd_zaz_msr_search(tkd_zaz_msr* request, tkd_string* text) TKD_NOEXCEPT;
TKD_API void tkd_zaz_msr_loadMore(tkd_zaz_msr* request, uint32_t count) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_msr_isLoading(tkd_zaz_msr* request) TKD_NOEXCEPT;
/* Check this together with tkd_zaz_msr_isLoading before asking for more, so that a scroll event
   does not send a second request. */
TKD_API int32_t tkd_zaz_msr_isCanLoadmore(tkd_zaz_msr* request) TKD_NOEXCEPT;
TKD_API void tkd_zaz_msr_destroy(tkd_zaz_msr* request) TKD_NOEXCEPT;
/* Needs a time stamp that this search reported. The object answered has its own reference id, link
   and release. */
TKD_API tkd_zaz_sr* tkd_zaz_sr_getFromResponse(tkd_zaz_msr* request, uint64_t ts) TKD_NOEXCEPT;
TKD_API void tkd_zaz_sr_setLink(tkd_zaz_sr* result, const tkd_zaz_SearchResultLink* link) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_sr_getRefId(tkd_zaz_sr* result) TKD_NOEXCEPT;
TKD_API void tkd_zaz_sr_setRefId(tkd_zaz_sr* result, int32_t refId) TKD_NOEXCEPT;
TKD_API tkd_zaz_msg* tkd_zaz_sr_foundMessage(tkd_zaz_sr* result) TKD_NOEXCEPT;
/* Available apart from the message handle, so the UI can mark or scroll to the place by number. */
TKD_API uint64_t tkd_zaz_sr_foundMessageTS(tkd_zaz_sr* result) TKD_NOEXCEPT;
/* The link's state callback is the moment to ask this again. */
TKD_API int32_t tkd_zaz_sr_isReady(tkd_zaz_sr* result) TKD_NOEXCEPT;
TKD_API void tkd_zaz_sr_release(tkd_zaz_sr* result) TKD_NOEXCEPT;

/* Sending and changing messages. */
TKD_API tkd_zaz_smr* tkd_zaz_smr_create(void) TKD_NOEXCEPT;
TKD_API void tkd_zaz_smr_destroy(tkd_zaz_smr* request) TKD_NOEXCEPT;
/* Swaps the text in, while the app data below is set. After the swap the caller's string no longer
   holds the message text. */
TKD_API void tkd_zaz_smr_swapText(tkd_zaz_smr* request, tkd_string* text) TKD_NOEXCEPT;
TKD_API void tkd_zaz_smr_setAppMeta(tkd_zaz_smr* request, tkd_string* text) TKD_NOEXCEPT;
/* Takes the quoted message and a text of its own, so the quotation shown can be a part of the
   original. */
TKD_API void tkd_zaz_smr_setQuoted(tkd_zaz_smr* request, tkd_zaz_msg* message, tkd_string* text) TKD_NOEXCEPT;
/* Two files with two sizes in one call. Width and height of the file come before the preview's
   path and the preview's own size after it, all four as the same type. */
TKD_API void tkd_zaz_smr_addAttachment(tkd_zaz_smr* request, tkd_string* path, uint32_t width, uint32_t height, tkd_string* previewPath, uint32_t previewWidth, uint32_t previewHeight) TKD_NOEXCEPT;
/* For a file that is reached by URL and has no local path. Size and dimensions cannot be read from
   disk here, so the caller has to supply them. */
TKD_API void tkd_zaz_smr_addExternalFile(tkd_zaz_smr* request, tkd_string* url, tkd_string* name, uint64_t size, int32_t image, uint32_t width, uint32_t height) TKD_NOEXCEPT;
/* Position and length refer to the composed text. A change of that text after the mention was
   added leaves them at the old place. */
TKD_API void tkd_zaz_smr_addMention(tkd_zaz_smr* request, uint64_t userId, uint32_t position, uint32_t length) TKD_NOEXCEPT;
TKD_API tkd_zaz_msg* tkd_zaz_chat_sendMessageEx(tkd_zaz_chat* chat, tkd_zaz_smr* request) TKD_NOEXCEPT;
/* The short form for plain text. Attachments, quotations and mentions need the request object and
   tkd_zaz_chat_sendMessageEx. */
TKD_API tkd_zaz_msg* tkd_zaz_chat_sendMessage(tkd_zaz_chat* chat, tkd_string* text) TKD_NOEXCEPT;
/* The target comes first and the source last. Both are chats, so the compiler does not notice when
   they are exchanged. */
TKD_API tkd_zaz_msg* tkd_zaz_chat_forwardMessage(tkd_zaz_chat* chat, tkd_zaz_msg* message, tkd_zaz_chat* sourceChat) TKD_NOEXCEPT;
/* Works on a message that is already in the chat and answers a message again; use the answered
   handle from then on. */
TKD_API tkd_zaz_msg* tkd_zaz_chat_resendMessage(tkd_zaz_chat* chat, tkd_zaz_msg* message) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chat_removeFailedMessage(tkd_zaz_chat* chat, tkd_zaz_msg* message) TKD_NOEXCEPT;
/* Takes a text and a request object together, unlike sending, where the choice is between two
   functions. */
TKD_API void tkd_zaz_chat_editMessage(tkd_zaz_chat* chat, tkd_zaz_msg* message, tkd_string* text, tkd_zaz_smr* request) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chat_deleteMessage(tkd_zaz_chat* chat, tkd_zaz_msg* message) TKD_NOEXCEPT;
/* Names the message by its stamp, so it can be called without a handle, whereas
   tkd_zaz_chat_deleteMessage needs one. */
TKD_API void tkd_zaz_chat_wipeMessageById(tkd_zaz_chat* chat, uint64_t ts) TKD_NOEXCEPT;
/* Takes a single code per call, the same kind of number as code in tkd_zaz_MsgEmoji. */
TKD_API void tkd_zaz_chat_setMsgEmoji(tkd_zaz_chat* chat, tkd_zaz_msg* message, uint32_t code) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chat_setMsgMUD(tkd_zaz_chat* chat, tkd_zaz_msg* message, tkd_string* userData) TKD_NOEXCEPT;
TKD_API void tkd_zaz_chat_setVmTranscriptRemoved(tkd_zaz_chat* chat, tkd_zaz_msg* message) TKD_NOEXCEPT;

/* End of: Messages, message search and sending. */

/* Contacts, users and personas. Records first, then the functions. */

/* Link records of the contacts list, the contacts filter and the users list: the UI object's
 * reference id (the low half of an 8-byte index), then the callbacks, each called with that id. */
typedef void (*tkd_zaz_cnl_ContactFn)(int32_t refId, tkd_zaz_cnt* contact);
/* The only information is that the first load is done; the contacts themselves have come through
   the added callback or are read from the list. */
typedef void (*tkd_zaz_cnl_ReadyFn)(int32_t refId);
typedef void (*tkd_zaz_ul_UserFn)(int32_t refId, tkd_zaz_user* user);
/* A group is named by its 64-bit id, while a changed user is handed over as an object. */
typedef void (*tkd_zaz_ul_GroupFn)(int32_t refId, uint64_t groupId);

typedef struct tkd_zaz_ContactsListLink {
    /* The first four bytes of what the UI writes as one 8-byte index. On a little-endian machine
       an index of 7 is read here as 7 with 0 in the next field. */
    int32_t refId;
    /* The high half of that index. It is not passed to the callbacks, but it must stay in place to
       keep the first callback at 8. */
    uint32_t reserved;
    tkd_zaz_cnl_ContactFn onContactAdded;
    tkd_zaz_cnl_ContactFn onContactChanged;
    tkd_zaz_cnl_ContactFn onContactRemoved;
    tkd_zaz_cnl_ReadyFn onContactsReady;
} tkd_zaz_ContactsListLink;

/* Equal to the contacts-list link up to the removed callback. After that it has two ready
   callbacks where the list has one, so the two records cannot replace each other. */
typedef struct tkd_zaz_ContactsFilterLink {
    int32_t refId;
    uint32_t reserved;
    tkd_zaz_cnl_ContactFn onContactAdded;
    tkd_zaz_cnl_ContactFn onContactChanged;
    tkd_zaz_cnl_ContactFn onContactRemoved;
    tkd_zaz_cnl_ReadyFn onSourceReady;
    /* Separate from onSourceReady, since suggestions can arrive after the contacts themselves;
       tkd_zaz_cnf_isSuggestionsReady gives the same state on demand. */
    tkd_zaz_cnl_ReadyFn onSuggestionsUpdated;
} tkd_zaz_ContactsFilterLink;

typedef struct tkd_zaz_UsersListLink {
    int32_t refId;
    uint32_t reserved;
    tkd_zaz_ul_UserFn onUserChanged;
    /* Brings the group's id; the group's data is then read with tkd_zaz_ul_groupInfo and the
       related functions. */
    tkd_zaz_ul_GroupFn onGroupInfoChanged;
} tkd_zaz_UsersListLink;

/* A contact-info record; source is the contact-info object for tkd_zaz_cni_number/socialId. */
typedef struct tkd_zaz_ContactInfo {
    uint64_t id;
    uint64_t userId;
    uint64_t userId2;
    uint64_t extra;
    /* The limit for the index of tkd_zaz_cni_number; socialIdsCount plays the same part for
       tkd_zaz_cni_socialId. */
    uint32_t numbersCount;
    uint32_t socialIdsCount;
    uint32_t kind;
    uint32_t reserved;
    tkd_EString firstName;
    tkd_EString lastName;
    tkd_EString avatarUrl;
    tkd_EString bio;
    /* The numbers and social ids are not in this record. They are read one by one by passing this
       handle on. */
    tkd_zaz_cni* source;
} tkd_zaz_ContactInfo;

/* Offers the same number in several written forms. It is larger than tkd_PhoneNumberInfo of the
   subscriptions, whose name differs only by the middle part. */
typedef struct tkd_zaz_PhoneNumberInfo {
    uint32_t flags;
    uint32_t type;
    tkd_EString country;
    tkd_EString display;
    /* E.164 is the international form with a plus sign and digits only, at most fifteen, and is
       the form suited for comparing two numbers. */
    tkd_EString e164;
    tkd_EString international;
    tkd_EString local;
    tkd_EString raw;
    tkd_EString label;
} tkd_zaz_PhoneNumberInfo;

/* The type word at the start sets it apart from tkd_SocialIdInfo, which has just the three texts. */
typedef struct tkd_zaz_SocialIdInfo {
    uint32_t type;
    uint32_t reserved;
    tkd_EString protocol;
    tkd_EString label;
    tkd_EString value;
} tkd_zaz_SocialIdInfo;

/* What a list row shows of a contact; flags bit 16: callNumber is an E.164 form. */
typedef struct tkd_zaz_ShortContactInfo {
    uint64_t id;
    uint64_t userId;
    /* The row shows one number at most, in display; this count tells whether there are more to
       read from the full record. */
    uint32_t numbersCount;
    uint32_t flags;
    uint64_t acl;
    uint32_t mcStatus2;
    uint32_t reserved;
    tkd_EString key;
    tkd_EString name;
    tkd_EString avatar;
    tkd_EString display;
    /* The form to dial, apart from display, the form to show. Do not dial the display text. */
    tkd_EString callNumber;
} tkd_zaz_ShortContactInfo;

/* A user; flags bit 0: in one of the persona's groups or the persona itself; bit 1: info received. */
typedef struct tkd_zaz_UserInfo {
    uint64_t uid;
    /* The two bits are independent: 3 means both, and 0 a user outside the groups whose name and
       picture may still be missing. */
    uint32_t flags;
    uint32_t reserved;
    tkd_EString name;
    tkd_EString avatar;
} tkd_zaz_UserInfo;

/* The 8-byte index and four callbacks: 8 + 4 x 8 = 40. The filter's link has one callback more and
   reaches 48. */
TKD_STATIC_ASSERT(sizeof(tkd_zaz_ContactsListLink) == 40, "tkd_zaz_ContactsListLink is 40 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_ContactsListLink, onContactAdded) == 8, "ContactsListLink.onContactAdded at 8");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_ContactsListLink, onContactsReady) == 32, "ContactsListLink.onContactsReady at 32");
TKD_STATIC_ASSERT(sizeof(tkd_zaz_ContactsFilterLink) == 48, "tkd_zaz_ContactsFilterLink is 48 bytes");
/* This offset is also where onContactsReady sits in the other link, so a record passed to the
   wrong function would call the wrong code without a crash at first. */
TKD_STATIC_ASSERT(offsetof(tkd_zaz_ContactsFilterLink, onSourceReady) == 32, "ContactsFilterLink.onSourceReady at 32");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_ContactsFilterLink, onSuggestionsUpdated) == 40, "ContactsFilterLink.onSuggestionsUpdated at 40");
TKD_STATIC_ASSERT(sizeof(tkd_zaz_UsersListLink) == 24, "tkd_zaz_UsersListLink is 24 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_UsersListLink, onGroupInfoChanged) == 16, "UsersListLink.onGroupInfoChanged at 16");
/* Four ids, four 32-bit words, four views and the source handle: 32 + 16 + 64 + 8 = 120. */
TKD_STATIC_ASSERT(sizeof(tkd_zaz_ContactInfo) == 120, "tkd_zaz_ContactInfo is 120 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_ContactInfo, extra) == 24, "ContactInfo.extra at 24");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_ContactInfo, numbersCount) == 32, "ContactInfo.numbersCount at 32");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_ContactInfo, kind) == 40, "ContactInfo.kind at 40");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_ContactInfo, firstName) == 48, "ContactInfo.firstName at 48");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_ContactInfo, bio) == 96, "ContactInfo.bio at 96");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_ContactInfo, source) == 112, "ContactInfo.source at 112");
/* Two 32-bit words and seven views: 8 + 7 x 16 = 120. */
TKD_STATIC_ASSERT(sizeof(tkd_zaz_PhoneNumberInfo) == 120, "tkd_zaz_PhoneNumberInfo is 120 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PhoneNumberInfo, country) == 8, "PhoneNumberInfo.country at 8");
/* The sixth of the seven views: 8 + 5 x 16 = 88. */
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PhoneNumberInfo, raw) == 88, "PhoneNumberInfo.raw at 88");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PhoneNumberInfo, label) == 104, "PhoneNumberInfo.label at 104");
TKD_STATIC_ASSERT(sizeof(tkd_zaz_SocialIdInfo) == 56, "tkd_zaz_SocialIdInfo is 56 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_SocialIdInfo, protocol) == 8, "SocialIdInfo.protocol at 8");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_SocialIdInfo, value) == 40, "SocialIdInfo.value at 40");
/* Also 120 bytes, like the two records before it. The size alone would not notice if two of them
   were confused, so single offsets are checked as well. */
TKD_STATIC_ASSERT(sizeof(tkd_zaz_ShortContactInfo) == 120, "tkd_zaz_ShortContactInfo is 120 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_ShortContactInfo, numbersCount) == 16, "ShortContactInfo.numbersCount at 16");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_ShortContactInfo, acl) == 24, "ShortContactInfo.acl at 24");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_ShortContactInfo, mcStatus2) == 32, "ShortContactInfo.mcStatus2 at 32");
/* Two ids, two words, the 64-bit field and two more words: 16 + 8 + 8 + 8 = 40, where the five
   views begin. */
TKD_STATIC_ASSERT(offsetof(tkd_zaz_ShortContactInfo, key) == 40, "ShortContactInfo.key at 40");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_ShortContactInfo, callNumber) == 104, "ShortContactInfo.callNumber at 104");
TKD_STATIC_ASSERT(sizeof(tkd_zaz_UserInfo) == 48, "tkd_zaz_UserInfo is 48 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_UserInfo, flags) == 8, "UserInfo.flags at 8");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_UserInfo, name) == 16, "UserInfo.name at 16");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_UserInfo, avatar) == 32, "UserInfo.avatar at 32");

/* Contacts list of a persona. */
TKD_API void tkd_zaz_cnl_setLink(tkd_zaz_cnl* list, const tkd_zaz_ContactsListLink* link) TKD_NOEXCEPT;
/* Changes just the id, without giving the callbacks again as tkd_zaz_cnl_setLink does. */
TKD_API void tkd_zaz_cnl_setRefId(tkd_zaz_cnl* list, int32_t refId) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_cnl_getRefId(tkd_zaz_cnl* list) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_cnl_refId(tkd_zaz_cnl* list) TKD_NOEXCEPT;
TKD_API uint32_t tkd_zaz_cnl_size(tkd_zaz_cnl* list) TKD_NOEXCEPT;
TKD_API uint64_t tkd_zaz_cnl_ownerUID(tkd_zaz_cnl* list) TKD_NOEXCEPT;
/* The flag at the end widens the search beyond the user id, so 0 and 1 can give different contacts
   for the same user. */
TKD_API tkd_zaz_cnt* tkd_zaz_cnl_findByUID(tkd_zaz_cnl* list, uint64_t userId, int32_t matchPhone) TKD_NOEXCEPT;
TKD_API tkd_zaz_cnt* tkd_zaz_cnl_findForPhoneNumber(tkd_zaz_cnl* list, tkd_string* number) TKD_NOEXCEPT;
TKD_API tkd_zaz_cnt* tkd_zaz_cnl_needForUser(tkd_zaz_cnl* list, uint64_t userId) TKD_NOEXCEPT;
/* Takes a contact-info object that the UI has filled and answers the new contact. The info object
   has to be released separately. */
TKD_API tkd_zaz_cnt* tkd_zaz_cnl_createContact(tkd_zaz_cnl* list, tkd_zaz_cni* info) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cnl_addUserToAdressBook(tkd_zaz_cnl* list, uint64_t userId, tkd_zaz_cnt* contact) TKD_NOEXCEPT;
/* Takes the contact's id, not the user's; both are 64-bit numbers, and tkd_zaz_ShortContactInfo
   lists them side by side. */
TKD_API void tkd_zaz_cnl_removeFromAdressBook(tkd_zaz_cnl* list, uint64_t contactId) TKD_NOEXCEPT;
/* The changed data comes as a contact-info object, so the editor fills the same kind of record as
   for a new contact. */
TKD_API void tkd_zaz_cnl_saveContact(tkd_zaz_cnl* list, uint64_t contactId, tkd_zaz_cni* info) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cnl_setFavorite(tkd_zaz_cnl* list, uint64_t contactId, int32_t favorite) TKD_NOEXCEPT;
/* Answers a contact; continue with that one instead of the one passed in. */
TKD_API tkd_zaz_cnt* tkd_zaz_cnl_requestToConnect(tkd_zaz_cnl* list, tkd_zaz_cnt* contact) TKD_NOEXCEPT;
/* One function for both answers: 1 accepts and 0 refuses, so a flag left at 0 by mistake is a
   refusal. */
TKD_API void tkd_zaz_cnl_applyConnectRequest(tkd_zaz_cnl* list, tkd_zaz_cnt* contact, int32_t accept) TKD_NOEXCEPT;
TKD_API tkd_zaz_cnf* tkd_zaz_cnl_createFilter(tkd_zaz_cnl* list, int32_t source) TKD_NOEXCEPT;
/* Limits the filter to one group's members by the group's id. The result is used and destroyed
   like any other filter. */
TKD_API tkd_zaz_cnf* tkd_zaz_cnl_createGroupFilter(tkd_zaz_cnl* list, uint64_t groupId) TKD_NOEXCEPT;

/* Contacts filter (the caller's, destroyed with tkd_zaz_cnf_destroy). */
TKD_API void tkd_zaz_cnf_setLink(tkd_zaz_cnf* filter, const tkd_zaz_ContactsFilterLink* link) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cnf_setRefId(tkd_zaz_cnf* filter, int32_t refId) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_cnf_getRefId(tkd_zaz_cnf* filter) TKD_NOEXCEPT;
/* Gives mode and text for the first time. Later changes go through tkd_zaz_cnf_setFilter, which
   has a force flag in addition. */
TKD_API void tkd_zaz_cnf_init(tkd_zaz_cnf* filter, uint32_t mode, tkd_string* text) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cnf_setFilter(tkd_zaz_cnf* filter, uint32_t mode, tkd_string* text, int32_t force) TKD_NOEXCEPT;
TKD_API uint32_t tkd_zaz_cnf_size(tkd_zaz_cnf* filter) TKD_NOEXCEPT;
/* The index is valid for the filter's present content. After a changed text or an added or removed
   callback, read the size again. */
TKD_API tkd_zaz_cnt* tkd_zaz_cnf_contact(tkd_zaz_cnf* filter, uint32_t index) TKD_NOEXCEPT;
/* Tells whether the typed text looks like a phone number, which lets the UI offer to dial it. */
TKD_API int32_t tkd_zaz_cnf_isLikeNumber(tkd_zaz_cnf* filter) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_cnf_isSuggestionsReady(tkd_zaz_cnf* filter) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cnf_addIgnoreUID(tkd_zaz_cnf* filter, uint64_t userId) TKD_NOEXCEPT;
/* Clears the whole ignore list. As ids are added one at a time and there is no single removal,
   taking one back means a reset followed by adding the others again. */
TKD_API void tkd_zaz_cnf_resetIgnoreUIDs(tkd_zaz_cnf* filter) TKD_NOEXCEPT;
/* The turn functions each set one option to the given 0 or 1 and leave the text and mode alone. */
TKD_API void tkd_zaz_cnf_turnGroupsOnly(tkd_zaz_cnf* filter, int32_t on) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cnf_turnNumberSuggestions(tkd_zaz_cnf* filter, int32_t on) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cnf_turnSelfContact(tkd_zaz_cnf* filter, int32_t on) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cnf_turnWithDuplicates(tkd_zaz_cnf* filter, int32_t on) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cnf_turnWithGroups(tkd_zaz_cnf* filter, int32_t on) TKD_NOEXCEPT;
TKD_API uint64_t tkd_zaz_cnf_personaUID(tkd_zaz_cnf* filter) TKD_NOEXCEPT;
/* A filter came from a list but is owned by the caller, so this has to be called even though the
   list lives on. */
TKD_API void tkd_zaz_cnf_destroy(tkd_zaz_cnf* filter) TKD_NOEXCEPT;

/* Contacts. */
TKD_API int32_t tkd_zaz_cnt_addRef(tkd_zaz_cnt* contact) TKD_NOEXCEPT;
/* Balances one tkd_zaz_cnt_addRef. The texts of an info record view native memory, so finish with
   them first. */
TKD_API uint32_t tkd_zaz_cnt_release(tkd_zaz_cnt* contact) TKD_NOEXCEPT;
/* Takes the filter as well, because the row is described in the context of that filter's search. */
TKD_API tkd_zaz_ShortContactInfo tkd_zaz_cnt_shortInfo(tkd_zaz_cnt* contact, tkd_zaz_cnf* filter) TKD_NOEXCEPT;
TKD_API tkd_zaz_ContactInfo tkd_zaz_cnt_userInfo(tkd_zaz_cnt* contact, tkd_zaz_cli* client) TKD_NOEXCEPT;
/* The address-book side of a contact, in the same record type as the user side above. A screen
   showing both must keep apart which record came from which call. */
TKD_API tkd_zaz_ContactInfo tkd_zaz_cnt_abInfo(tkd_zaz_cnt* contact) TKD_NOEXCEPT;
/* Writes through a string of the caller, so the same string cannot hold the texts of two contacts
   at once. */
TKD_API tkd_EString tkd_zaz_cnt_chatHexStr(tkd_zaz_cnt* contact, tkd_string* str) TKD_NOEXCEPT;
TKD_API uint32_t tkd_zaz_cnt_connectionStatus(tkd_zaz_cnt* contact) TKD_NOEXCEPT;
TKD_API uint32_t tkd_zaz_cnt_mcStatus(tkd_zaz_cnt* contact) TKD_NOEXCEPT;
/* The number comes as a native string; answers whether this contact has it, without the caller
   going through all forms. */
TKD_API int32_t tkd_zaz_cnt_isHaveNumber(tkd_zaz_cnt* contact, tkd_string* number) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_cnt_isHavePendingRequest(tkd_zaz_cnt* contact) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_cnt_isResolved(tkd_zaz_cnt* contact) TKD_NOEXCEPT;
TKD_API tkd_zaz_user* tkd_zaz_cnt_user(tkd_zaz_cnt* contact) TKD_NOEXCEPT;

/* Contact-info, phone-number and social-id objects built by the UI. */
TKD_API tkd_zaz_cni* tkd_zaz_cni_create(void) TKD_NOEXCEPT;
TKD_API uint32_t tkd_zaz_cni_release(tkd_zaz_cni* info) TKD_NOEXCEPT;
/* Reads an info object back into the flat record, so an editor can show what it has collected so
   far. */
TKD_API tkd_zaz_ContactInfo tkd_zaz_cni_info(tkd_zaz_cni* info) TKD_NOEXCEPT;
/* Counts from 0 to numbersCount - 1 and answers a copy whose texts still point into the info
   object. */
TKD_API tkd_zaz_PhoneNumberInfo tkd_zaz_cni_number(tkd_zaz_cni* info, uint32_t index) TKD_NOEXCEPT;
TKD_API tkd_zaz_SocialIdInfo tkd_zaz_cni_socialId(tkd_zaz_cni* info, uint32_t index) TKD_NOEXCEPT;
/* Takes the id as a number directly; the names, avatar and bio around it use the swap pattern. */
TKD_API void tkd_zaz_cni_setUserId(tkd_zaz_cni* info, uint64_t userId) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cni_swapFirstName(tkd_zaz_cni* info, tkd_string* str) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cni_swapLastName(tkd_zaz_cni* info, tkd_string* str) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cni_swapAvatarURL(tkd_zaz_cni* info, tkd_string* str) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cni_swapBIO(tkd_zaz_cni* info, tkd_string* str) TKD_NOEXCEPT;
/* Takes a finished number record: create it, swap in its texts, set type and flags, and then add
   it. Changes made after adding should not be relied on. */
TKD_API void tkd_zaz_cni_addPhoneNumber(tkd_zaz_cni* info, tkd_zaz_pni* number) TKD_NOEXCEPT;
TKD_API void tkd_zaz_cni_addSocialId(tkd_zaz_cni* info, tkd_zaz_sid* socialId) TKD_NOEXCEPT;
TKD_API tkd_zaz_pni* tkd_zaz_pni_create(void) TKD_NOEXCEPT;
/* The counterpart of tkd_zaz_pni_create, for records that are added as well as for those given up. */
TKD_API void tkd_zaz_pni_delete(tkd_zaz_pni* number) TKD_NOEXCEPT;
TKD_API void tkd_zaz_pni_swapCountry(tkd_zaz_pni* number, tkd_string* str) TKD_NOEXCEPT;
TKD_API void tkd_zaz_pni_swapRaw(tkd_zaz_pni* number, tkd_string* str) TKD_NOEXCEPT;
TKD_API void tkd_zaz_pni_swapE164(tkd_zaz_pni* number, tkd_string* str) TKD_NOEXCEPT;
TKD_API void tkd_zaz_pni_swapInternational(tkd_zaz_pni* number, tkd_string* str) TKD_NOEXCEPT;
TKD_API void tkd_zaz_pni_swapLocal(tkd_zaz_pni* number, tkd_string* str) TKD_NOEXCEPT;
TKD_API void tkd_zaz_pni_setType(tkd_zaz_pni* number, uint32_t type) TKD_NOEXCEPT;
/* Takes the whole flag word at once, so combine the bits before the call. */
TKD_API void tkd_zaz_pni_setFlagsValue(tkd_zaz_pni* number, uint32_t flags) TKD_NOEXCEPT;
TKD_API tkd_zaz_sid* tkd_zaz_sid_create(void) TKD_NOEXCEPT;
TKD_API void tkd_zaz_sid_delete(tkd_zaz_sid* socialId) TKD_NOEXCEPT;
TKD_API void tkd_zaz_sid_swapProtocol(tkd_zaz_sid* socialId, tkd_string* str) TKD_NOEXCEPT;
TKD_API void tkd_zaz_sid_swapLabel(tkd_zaz_sid* socialId, tkd_string* str) TKD_NOEXCEPT;
/* Protocol, label and value are three strings of the same type with three functions; the value is
   the identifier itself. */
TKD_API void tkd_zaz_sid_swapValue(tkd_zaz_sid* socialId, tkd_string* str) TKD_NOEXCEPT;
TKD_API void tkd_zaz_sid_setType(tkd_zaz_sid* socialId, uint32_t type) TKD_NOEXCEPT;

/* Personas. */
TKD_API uint64_t tkd_zaz_per_uid(tkd_zaz_per* persona) TKD_NOEXCEPT;
TKD_API tkd_zaz_user* tkd_zaz_per_user(tkd_zaz_per* persona) TKD_NOEXCEPT;
/* This and the next four lead to lists that belong to the persona. They are reached, not created,
   so there is nothing to destroy afterwards. */
TKD_API tkd_zaz_ul* tkd_zaz_per_usersList(tkd_zaz_per* persona) TKD_NOEXCEPT;
TKD_API tkd_zaz_cnl* tkd_zaz_per_contacts(tkd_zaz_per* persona) TKD_NOEXCEPT;
TKD_API tkd_zaz_ph* tkd_zaz_per_phoneHistory(tkd_zaz_per* persona) TKD_NOEXCEPT;
TKD_API tkd_zaz_mm* tkd_zaz_per_meetings(tkd_zaz_per* persona) TKD_NOEXCEPT;
TKD_API tkd_zaz_chl* tkd_zaz_per_chatsList(tkd_zaz_per* persona) TKD_NOEXCEPT;

/* Users list of a persona. */
TKD_API void tkd_zaz_ul_setLink(tkd_zaz_ul* list, const tkd_zaz_UsersListLink* link) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_ul_refId(tkd_zaz_ul* list) TKD_NOEXCEPT;
TKD_API tkd_zaz_user* tkd_zaz_ul_me(tkd_zaz_ul* list) TKD_NOEXCEPT;
TKD_API uint64_t tkd_zaz_ul_myUID(tkd_zaz_ul* list) TKD_NOEXCEPT;
/* Find and need have the same signature but separate exports; a UI that just wants to know whether
   a user is known should use this one. */
TKD_API tkd_zaz_user* tkd_zaz_ul_findUser(tkd_zaz_ul* list, uint64_t userId) TKD_NOEXCEPT;
TKD_API tkd_zaz_user* tkd_zaz_ul_needUser(tkd_zaz_ul* list, uint64_t userId) TKD_NOEXCEPT;
/* Answers a group as a contact handle, so the contact functions read its name and picture. */
TKD_API tkd_zaz_cnt* tkd_zaz_ul_groupInfo(tkd_zaz_ul* list, uint64_t groupId) TKD_NOEXCEPT;
TKD_API uint64_t tkd_zaz_ul_groupOwner(tkd_zaz_ul* list, uint64_t groupId) TKD_NOEXCEPT;
TKD_API uint32_t tkd_zaz_ul_groupMembersCount(tkd_zaz_ul* list, uint64_t groupId) TKD_NOEXCEPT;
TKD_API void tkd_zaz_ul_watchUser(tkd_zaz_ul* list, tkd_zaz_user* user) TKD_NOEXCEPT;
/* Ends one tkd_zaz_ul_watchUser. Call it with the same user when the row or page that watched goes
   away. */
TKD_API void tkd_zaz_ul_unWatchUser(tkd_zaz_ul* list, tkd_zaz_user* user) TKD_NOEXCEPT;
TKD_API void tkd_zaz_ul_watchContact(tkd_zaz_ul* list, tkd_zaz_cnt* contact) TKD_NOEXCEPT;
/* The same pairing for contacts, apart from that for users; watching a contact is not ended by the
   user function. */
TKD_API void tkd_zaz_ul_unWatchContact(tkd_zaz_ul* list, tkd_zaz_cnt* contact) TKD_NOEXCEPT;

/* Users. */
TKD_API uint64_t tkd_zaz_user_uid(tkd_zaz_user* user) TKD_NOEXCEPT;
TKD_API tkd_zaz_UserInfo tkd_zaz_user_info(tkd_zaz_user* user) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_user_onlineStatus(tkd_zaz_user* user) TKD_NOEXCEPT;
/* The limit for the index of tkd_zaz_user_groupId. */
TKD_API uint32_t tkd_zaz_user_groupsCount(tkd_zaz_user* user) TKD_NOEXCEPT;
TKD_API uint64_t tkd_zaz_user_groupId(tkd_zaz_user* user, uint32_t index) TKD_NOEXCEPT;
/* Answers membership for one group directly, without going through the ids by index. */
TKD_API int32_t tkd_zaz_user_isInGroup(tkd_zaz_user* user, uint64_t groupId) TKD_NOEXCEPT;
/* Makes a contact-info object from a user, for example as a start for a new contact. Release it
   with tkd_zaz_cni_release. */
TKD_API tkd_zaz_cni* tkd_zaz_user_makeContactInfo(tkd_zaz_user* user) TKD_NOEXCEPT;

/* End of: Contacts, users and personas. */

/* Numbers, call history, meetings and client API requests. Records first, then the functions. */

/* A number-lookup entry: the user found for the number (0 not supported), prices in 1/100000
 * dollar, a view of the number, answered 1 once a lookup answered. */
typedef struct tkd_zaz_NLCEntry {
    /* 0 has two readings: with answered 0 nothing is known yet, with answered 1 the number is not
       supported. */
    uint64_t result;
    /* In 1/100000 dollar, so 1500 is 0.015 dollar. That equals 1/1000 cent, the unit used for
       costs and balances elsewhere, so the numbers compare directly. */
    int32_t callPrice;
    int32_t messagePrice;
    tkd_EString number;
    uint32_t answered;
    uint32_t reserved;
} tkd_zaz_NLCEntry;

/* The phone-number manager's link: failure (error object), completion (request code), change;
 * callbacks only, in that order. */
typedef void (*tkd_zaz_pnm_FailedFn)(tkd_zaz_error* error);
/* The code tells which kind of request was completed, since one link serves all requests of the
   manager. */
typedef void (*tkd_zaz_pnm_CompletedFn)(uint32_t code);
typedef void (*tkd_zaz_pnm_ChangedFn)(void);
/* Has neither context nor index, so the callbacks cannot tell two managers apart. */
typedef struct tkd_zaz_PNMLink {
    tkd_zaz_pnm_FailedFn onRequestFailed;
    tkd_zaz_pnm_CompletedFn onRequestCompleted;
    tkd_zaz_pnm_ChangedFn onChanged;
} tkd_zaz_PNMLink;

/* One number of the account. type: 1 converted, 2 of the service (takes a slot); state 1 active. */
typedef struct tkd_zaz_PNMNumber {
    /* Release, restore and save name a number by this id, not by its index in the manager's list. */
    uint64_t id;
    tkd_EString number;
    tkd_EString country;
    tkd_EString international;
    tkd_EString local;
    uint64_t value65;
    /* Only type 2 counts against the slots, so the number of list entries is not the number of
       slots in use. */
    uint32_t type;
    uint32_t state;
    uint32_t value29;
    uint32_t reserved;
} tkd_zaz_PNMNumber;

/* The call history's link: index, then group changed (refId, group, flag), alert added and alert
 * removed (refId, group). */
typedef void (*tkd_zaz_ph_GroupChangedFn)(int32_t refId, tkd_zaz_phg* group, int32_t flag);
/* Used for alerts added and removed alike; the meaning comes from the slot it is put in. */
typedef void (*tkd_zaz_ph_AlertFn)(int32_t refId, tkd_zaz_phg* group);
typedef struct tkd_zaz_PhoneHistoryLink {
    /* Stored with 8 bytes and passed on as the 32-bit refId. */
    int64_t index;
    tkd_zaz_ph_GroupChangedFn onGroupChanged;
    tkd_zaz_ph_AlertFn onAlertAdded;
    tkd_zaz_ph_AlertFn onAlertRemoved;
} tkd_zaz_PhoneHistoryLink;

/* The summary of one call-history group. flags: 1 a real user, 8 a missed-call alert. */
typedef struct tkd_zaz_PHItemInfo {
    /* The other party of the group's calls; whether it is a real user is told by bit 1 in flags. */
    uint64_t peerId;
    uint32_t time;
    uint32_t groupKind;
    /* 9 means both: a real user and an open missed-call alert. */
    uint32_t flags;
    /* The limit for the index of tkd_zaz_ph_groupEntryInfo on this group. */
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
    /* 150000 is 150 cents, or 1.50 dollars. Divide late and keep the 64-bit type while adding up
       several calls. */
    int64_t cost;
} tkd_zaz_PHGroupEntryInfo;

/* The meetings manager's link: index, then meeting added, updated, removed (refId, meeting). */
typedef void (*tkd_zaz_mm_MeetingFn)(int32_t refId, tkd_zaz_mo* meeting);
/* All three callbacks have one type and get the meeting itself. In the removed callback the handle
   should be used to find the UI's entry, not to be kept. */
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
    /* 32 bits, the same type as the startTime argument when a meeting is created or changed. */
    uint32_t startTime;
    uint32_t value1;
    uint32_t value2;
    /* Monday and Wednesday are bits 1 and 3, so 2 + 8 = 10. The same value goes back in as
       repeatDays. */
    uint32_t value3;
    uint32_t flags;
    uint32_t status;
    tkd_EString title;
    tkd_EString description;
    tkd_EString accessCode;
    tkd_EString text4;
} tkd_zaz_MeetingInfo;

typedef struct tkd_zaz_MeetingAttendee {
    /* The user id here is what tkd_zaz_mo_removeAttendee expects, not the index the attendee was
       read with. */
    uint64_t userId;
    uint32_t state;
    uint32_t reserved;
} tkd_zaz_MeetingAttendee;

/* A client API request's link: index, then completed (refId) and failed (refId, error object). */
typedef void (*tkd_zaz_api_CompletedFn)(int32_t refId);
/* Brings an error object in addition to the reference id; read type, code and message from it
   within the callback. */
typedef void (*tkd_zaz_api_FailedFn)(int32_t refId, tkd_zaz_error* error);
/* The index and two callbacks. The completed callback brings no data, so the results are read from
   the request afterwards. */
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
    /* 250000 is 2.50 dollars. Signed, like the cost of a call. */
    int64_t balance;
    int32_t value1;
    /* The same unit as the balance but with 32 bits, so widen it before adding the two. */
    int32_t autoTopUpAmount;
} tkd_zaz_WalletState;

typedef struct tkd_zaz_CreditCardInfo {
    tkd_EString type;
    tkd_EString name;
    /* The end of the card number is given as text, which keeps leading zeros. */
    tkd_EString lastDigits;
} tkd_zaz_CreditCardInfo;

/* value64 the price in 1/1000 cent (0 none), value32 the flags (2 premium). */
typedef struct tkd_zaz_PNMAvailableNumber {
    tkd_EString country;
    tkd_EString international;
    tkd_EString local;
    /* 0 means that there is no price of its own, not that the price is unknown; 500000 would be 5
       dollars. */
    uint64_t value64;
    uint32_t value32;
    uint32_t reserved;
} tkd_zaz_PNMAvailableNumber;

/* 8 + 4 + 4 + 16 + 4 + 4 = 40. The client callback passes this record by address, and
   tkd_zaz_cli_getNLCEntry answers it by value. */
TKD_STATIC_ASSERT(sizeof(tkd_zaz_NLCEntry) == 40, "tkd_zaz_NLCEntry is 40 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_NLCEntry, callPrice) == 8, "tkd_zaz_NLCEntry.callPrice at 8");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_NLCEntry, messagePrice) == 12, "tkd_zaz_NLCEntry.messagePrice at 12");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_NLCEntry, number) == 16, "tkd_zaz_NLCEntry.number at 16");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_NLCEntry, answered) == 32, "tkd_zaz_NLCEntry.answered at 32");
TKD_STATIC_ASSERT(sizeof(tkd_zaz_PNMLink) == 24, "tkd_zaz_PNMLink is three callbacks");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PNMLink, onRequestCompleted) == 8, "tkd_zaz_PNMLink.onRequestCompleted at 8");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PNMLink, onChanged) == 16, "tkd_zaz_PNMLink.onChanged at 16");
/* The id, four views, a 64-bit field and four 32-bit words: 8 + 64 + 8 + 16 = 96. */
TKD_STATIC_ASSERT(sizeof(tkd_zaz_PNMNumber) == 96, "tkd_zaz_PNMNumber is 96 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PNMNumber, number) == 8, "tkd_zaz_PNMNumber.number at 8");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PNMNumber, country) == 24, "tkd_zaz_PNMNumber.country at 24");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PNMNumber, international) == 40, "tkd_zaz_PNMNumber.international at 40");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PNMNumber, local) == 56, "tkd_zaz_PNMNumber.local at 56");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PNMNumber, value65) == 72, "tkd_zaz_PNMNumber.value65 at 72");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PNMNumber, type) == 80, "tkd_zaz_PNMNumber.type at 80");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PNMNumber, state) == 84, "tkd_zaz_PNMNumber.state at 84");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PNMNumber, value29) == 88, "tkd_zaz_PNMNumber.value29 at 88");
/* The index and three callbacks: 8 + 24 = 32. */
TKD_STATIC_ASSERT(sizeof(tkd_zaz_PhoneHistoryLink) == 32, "tkd_zaz_PhoneHistoryLink is 32 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PhoneHistoryLink, onGroupChanged) == 8, "tkd_zaz_PhoneHistoryLink.onGroupChanged at 8");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PhoneHistoryLink, onAlertAdded) == 16, "tkd_zaz_PhoneHistoryLink.onAlertAdded at 16");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PhoneHistoryLink, onAlertRemoved) == 24, "tkd_zaz_PhoneHistoryLink.onAlertRemoved at 24");
/* The peer id, four 32-bit words and four views: 8 + 16 + 64 = 88. */
TKD_STATIC_ASSERT(sizeof(tkd_zaz_PHItemInfo) == 88, "tkd_zaz_PHItemInfo is 88 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PHItemInfo, time) == 8, "tkd_zaz_PHItemInfo.time at 8");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PHItemInfo, groupKind) == 12, "tkd_zaz_PHItemInfo.groupKind at 12");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PHItemInfo, flags) == 16, "tkd_zaz_PHItemInfo.flags at 16");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PHItemInfo, entriesCount) == 20, "tkd_zaz_PHItemInfo.entriesCount at 20");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PHItemInfo, name) == 24, "tkd_zaz_PHItemInfo.name at 24");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PHItemInfo, displayNumber) == 40, "tkd_zaz_PHItemInfo.displayNumber at 40");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PHItemInfo, callNumber) == 56, "tkd_zaz_PHItemInfo.callNumber at 56");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PHItemInfo, localNumber) == 72, "tkd_zaz_PHItemInfo.localNumber at 72");
/* Four 32-bit words bring the 64-bit cost to 16, so no filler is needed. */
TKD_STATIC_ASSERT(sizeof(tkd_zaz_PHGroupEntryInfo) == 24, "tkd_zaz_PHGroupEntryInfo is 24 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PHGroupEntryInfo, duration) == 4, "tkd_zaz_PHGroupEntryInfo.duration at 4");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PHGroupEntryInfo, extraValue) == 8, "tkd_zaz_PHGroupEntryInfo.extraValue at 8");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PHGroupEntryInfo, kind) == 12, "tkd_zaz_PHGroupEntryInfo.kind at 12");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PHGroupEntryInfo, cost) == 16, "tkd_zaz_PHGroupEntryInfo.cost at 16");
TKD_STATIC_ASSERT(sizeof(tkd_zaz_mm_Link) == 32, "tkd_zaz_mm_Link is 32 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_mm_Link, onMeetingAdded) == 8, "tkd_zaz_mm_Link.onMeetingAdded at 8");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_mm_Link, onMeetingUpdated) == 16, "tkd_zaz_mm_Link.onMeetingUpdated at 16");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_mm_Link, onMeetingRemoved) == 24, "tkd_zaz_mm_Link.onMeetingRemoved at 24");
/* Two ids, six 32-bit words and four views: 16 + 24 + 64 = 104. */
TKD_STATIC_ASSERT(sizeof(tkd_zaz_MeetingInfo) == 104, "tkd_zaz_MeetingInfo is 104 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MeetingInfo, hostId) == 8, "tkd_zaz_MeetingInfo.hostId at 8");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MeetingInfo, startTime) == 16, "tkd_zaz_MeetingInfo.startTime at 16");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MeetingInfo, value1) == 20, "tkd_zaz_MeetingInfo.value1 at 20");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MeetingInfo, value2) == 24, "tkd_zaz_MeetingInfo.value2 at 24");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MeetingInfo, value3) == 28, "tkd_zaz_MeetingInfo.value3 at 28");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MeetingInfo, flags) == 32, "tkd_zaz_MeetingInfo.flags at 32");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MeetingInfo, status) == 36, "tkd_zaz_MeetingInfo.status at 36");
/* An even number of 32-bit words stands before it, so the first view is aligned at 40 without
   padding. */
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MeetingInfo, title) == 40, "tkd_zaz_MeetingInfo.title at 40");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MeetingInfo, description) == 56, "tkd_zaz_MeetingInfo.description at 56");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MeetingInfo, accessCode) == 72, "tkd_zaz_MeetingInfo.accessCode at 72");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MeetingInfo, text4) == 88, "tkd_zaz_MeetingInfo.text4 at 88");
TKD_STATIC_ASSERT(sizeof(tkd_zaz_MeetingAttendee) == 16, "tkd_zaz_MeetingAttendee is 16 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_MeetingAttendee, state) == 8, "tkd_zaz_MeetingAttendee.state at 8");
TKD_STATIC_ASSERT(sizeof(tkd_zaz_api_Link) == 24, "tkd_zaz_api_Link is 24 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_api_Link, onCompleted) == 8, "tkd_zaz_api_Link.onCompleted at 8");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_api_Link, onFailed) == 16, "tkd_zaz_api_Link.onFailed at 16");
/* The 32-bit state is followed by a named filler: 8 + 8 + 4 + 4 = 24. */
TKD_STATIC_ASSERT(sizeof(tkd_zaz_ULRResult) == 24, "tkd_zaz_ULRResult is 24 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_ULRResult, value2) == 8, "tkd_zaz_ULRResult.value2 at 8");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_ULRResult, state) == 16, "tkd_zaz_ULRResult.state at 16");
/* The 64-bit balance first and then two 32-bit values, 16 in all. */
TKD_STATIC_ASSERT(sizeof(tkd_zaz_WalletState) == 16, "tkd_zaz_WalletState is 16 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_WalletState, value1) == 8, "tkd_zaz_WalletState.value1 at 8");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_WalletState, autoTopUpAmount) == 12, "tkd_zaz_WalletState.autoTopUpAmount at 12");
TKD_STATIC_ASSERT(sizeof(tkd_zaz_CreditCardInfo) == 48, "tkd_zaz_CreditCardInfo is 48 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_CreditCardInfo, name) == 16, "tkd_zaz_CreditCardInfo.name at 16");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_CreditCardInfo, lastDigits) == 32, "tkd_zaz_CreditCardInfo.lastDigits at 32");
/* Three views, the price and two 32-bit words: 48 + 8 + 8 = 64. */
TKD_STATIC_ASSERT(sizeof(tkd_zaz_PNMAvailableNumber) == 64, "tkd_zaz_PNMAvailableNumber is 64 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PNMAvailableNumber, international) == 16, "tkd_zaz_PNMAvailableNumber.international at 16");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PNMAvailableNumber, local) == 32, "tkd_zaz_PNMAvailableNumber.local at 32");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PNMAvailableNumber, value64) == 48, "tkd_zaz_PNMAvailableNumber.value64 at 48");
TKD_STATIC_ASSERT(offsetof(tkd_zaz_PNMAvailableNumber, value32) == 56, "tkd_zaz_PNMAvailableNumber.value32 at 56");

/* Phone-number manager (from the client). */
TKD_API void tkd_zaz_pnm_setLink(tkd_zaz_pnm* manager, const tkd_zaz_PNMLink* link) TKD_NOEXCEPT;
TKD_API uint32_t tkd_zaz_pnm_size(tkd_zaz_pnm* manager) TKD_NOEXCEPT;
/* By position, from 0 to size - 1. Keep the record's id for later actions, since positions can
   shift when the list changes. */
TKD_API tkd_zaz_PNMNumber tkd_zaz_pnm_number(tkd_zaz_pnm* manager, uint32_t index) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_pnm_slotsCount(tkd_zaz_pnm* manager) TKD_NOEXCEPT;
/* Ask this before offering to buy; the slot count alone leaves out other conditions. */
TKD_API int32_t tkd_zaz_pnm_isAbleBuyMoreNumbers(tkd_zaz_pnm* manager) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_pnm_isHavePendingRequest(tkd_zaz_pnm* manager) TKD_NOEXCEPT;
/* Names the request that failed. The failure callback brings just the error, so both are needed to
   tell the person what went wrong. */
TKD_API uint32_t tkd_zaz_pnm_failedRequest(tkd_zaz_pnm* manager) TKD_NOEXCEPT;
/* The error stays with the manager until it is reset, so reset it once it has been shown or before
   trying again. */
TKD_API void tkd_zaz_pnm_resetError(tkd_zaz_pnm* manager) TKD_NOEXCEPT;
TKD_API void tkd_zaz_pnm_tryUpdate(tkd_zaz_pnm* manager, int32_t force) TKD_NOEXCEPT;
TKD_API void tkd_zaz_pnm_onChangedViaRest(tkd_zaz_pnm* manager) TKD_NOEXCEPT;
TKD_API void tkd_zaz_pnm_addNumber(tkd_zaz_pnm* manager, tkd_string* number, int32_t assignToMe) TKD_NOEXCEPT;
/* Releasing and restoring take the same id, so keep it after a release to be able to undo it. */
TKD_API void tkd_zaz_pnm_releaseNumber(tkd_zaz_pnm* manager, uint64_t numberId) TKD_NOEXCEPT;
TKD_API void tkd_zaz_pnm_restoreNumber(tkd_zaz_pnm* manager, uint64_t numberId) TKD_NOEXCEPT;
/* The number's id comes first and the user's second; both are 64-bit numbers. */
TKD_API void tkd_zaz_pnm_saveNumberInfo(tkd_zaz_pnm* manager, uint64_t numberId, uint64_t userId, tkd_string* name) TKD_NOEXCEPT;
/* The default country of number formatting (a native string with the country code): accepted, no effect. */
TKD_API void tkd_zaz_setPhoneNumberDefaultCountry(tkd_string* country) TKD_NOEXCEPT;

/* Call history of a persona, its groups, and two contact checks of its rows. */
TKD_API void tkd_zaz_ph_setLink(tkd_zaz_ph* history, const tkd_zaz_PhoneHistoryLink* link) TKD_NOEXCEPT;
TKD_API uint32_t tkd_zaz_ph_size(tkd_zaz_ph* history) TKD_NOEXCEPT;
TKD_API tkd_zaz_phg* tkd_zaz_ph_group(tkd_zaz_ph* history, uint32_t index) TKD_NOEXCEPT;
/* Takes the group alone, without the history it came from. */
TKD_API tkd_zaz_PHItemInfo tkd_zaz_ph_itemInfo(tkd_zaz_phg* group) TKD_NOEXCEPT;
/* One call of the group, from 0 to entriesCount - 1 of its summary. */
TKD_API tkd_zaz_PHGroupEntryInfo tkd_zaz_ph_groupEntryInfo(tkd_zaz_phg* group, uint32_t index) TKD_NOEXCEPT;
TKD_API uint64_t tkd_zaz_ph_ownerUID(tkd_zaz_ph* history) TKD_NOEXCEPT;
/* Needs the history as well as the group. That an alert has gone is reported by the link's
   onAlertRemoved. */
TKD_API void tkd_zaz_ph_clearAlert(tkd_zaz_ph* history, tkd_zaz_phg* group) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_ph_isHavePendingClearAlert(tkd_zaz_ph* history) TKD_NOEXCEPT;
/* Takes a contacts list despite the prefix of the call history, so pass the persona's contacts. */
TKD_API int32_t tkd_zaz_ph_isInAddressBook(tkd_zaz_cnl* contacts, uint64_t userId) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_ph_isInMyGroups(tkd_zaz_cnl* contacts, uint64_t userId) TKD_NOEXCEPT;

/* Meetings manager of a persona. */
TKD_API void tkd_zaz_mm_setLink(tkd_zaz_mm* manager, const tkd_zaz_mm_Link* link) TKD_NOEXCEPT;
/* Kind and days of the repetition come back as value2 and value3 of the meeting's info. Start
   time, kind and days are three neighbouring arguments of one type. */
TKD_API tkd_zaz_mo* tkd_zaz_mm_createNewMeeting(tkd_zaz_mm* manager, tkd_string* title, tkd_string* description, uint32_t startTime, uint32_t repeatKind, uint32_t repeatDays) TKD_NOEXCEPT;
TKD_API tkd_zaz_mo* tkd_zaz_mm_needMeeting(tkd_zaz_mm* manager, uint64_t meetingId) TKD_NOEXCEPT;
/* For a meeting that was made for editing and is being given up. It takes the manager too, because
   the meeting was made through it. */
TKD_API void tkd_zaz_mm_destroyTmpMeeting(tkd_zaz_mm* manager, tkd_zaz_mo* meeting) TKD_NOEXCEPT;

/* Meetings. */
TKD_API int32_t tkd_zaz_mo_addRef(tkd_zaz_mo* meeting) TKD_NOEXCEPT;
/* One call gives the fields of the meeting; attendees are not included and are read by index. */
TKD_API tkd_zaz_MeetingInfo tkd_zaz_mo_info(tkd_zaz_mo* meeting) TKD_NOEXCEPT;
TKD_API uint64_t tkd_zaz_mo_version(tkd_zaz_mo* meeting) TKD_NOEXCEPT;
TKD_API uint64_t tkd_zaz_mo_bridgeId(tkd_zaz_mo* meeting) TKD_NOEXCEPT;
TKD_API uint64_t tkd_zaz_mo_bridgeKey(tkd_zaz_mo* meeting) TKD_NOEXCEPT;
/* The limit for tkd_zaz_mo_attendee. Read it again after an update of the meeting. */
TKD_API uint32_t tkd_zaz_mo_attendeesCount(tkd_zaz_mo* meeting) TKD_NOEXCEPT;
TKD_API tkd_zaz_MeetingAttendee tkd_zaz_mo_attendee(tkd_zaz_mo* meeting, uint32_t index) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_zaz_mo_callDID(tkd_zaz_mo* meeting, tkd_string* str) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_mo_isMeHost(tkd_zaz_mo* meeting) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_mo_isCanCallNow(tkd_zaz_mo* meeting) TKD_NOEXCEPT;
/* Signed, so a start in the past can be told from one still ahead. */
TKD_API int32_t tkd_zaz_mo_seconds2start(tkd_zaz_mo* meeting) TKD_NOEXCEPT;
/* Takes all fields at once, so the unchanged ones have to be passed too. Fill them from
   tkd_zaz_mo_info first. */
TKD_API void tkd_zaz_mo_updateInfo(tkd_zaz_mo* meeting, tkd_string* title, tkd_string* description, uint32_t startTime, uint32_t repeatKind, uint32_t repeatDays) TKD_NOEXCEPT;
TKD_API void tkd_zaz_mo_cancel(tkd_zaz_mo* meeting) TKD_NOEXCEPT;
TKD_API void tkd_zaz_mo_inviteAttendee(tkd_zaz_mo* meeting, uint64_t userId) TKD_NOEXCEPT;
TKD_API void tkd_zaz_mo_removeAttendee(tkd_zaz_mo* meeting, uint64_t userId) TKD_NOEXCEPT;
/* The bulk form of the invitation: one call with a set instead of one call per user. The set is
   destroyed separately by its maker. */
TKD_API void tkd_zaz_mo_inviteAttendees(tkd_zaz_mo* meeting, tkd_zaz_uidset* userIds) TKD_NOEXCEPT;
TKD_API void tkd_zaz_mo_removeAttendees(tkd_zaz_mo* meeting, tkd_zaz_uidset* userIds) TKD_NOEXCEPT;
TKD_API tkd_zaz_error* tkd_zaz_mo_error(tkd_zaz_mo* meeting) TKD_NOEXCEPT;
/* Clears what tkd_zaz_mo_error answers, so that an old error is not shown for the next action. */
TKD_API void tkd_zaz_mo_resetError(tkd_zaz_mo* meeting) TKD_NOEXCEPT;

/* Client API requests: created on the network client with the calling window's UI queue. */
TKD_API tkd_zaz_api* tkd_zaz_api_gii_create(tkd_zaz_net* netClient, tkd_queue* queue) TKD_NOEXCEPT;
TKD_API tkd_zaz_api* tkd_zaz_api_ulr_create(tkd_zaz_net* netClient, tkd_queue* queue) TKD_NOEXCEPT;
TKD_API tkd_zaz_api* tkd_zaz_api_wl_create(tkd_zaz_net* netClient, tkd_queue* queue) TKD_NOEXCEPT;
/* The amount is fixed at creation, so another amount needs another request. Some other kinds get
   their values through a setParams function instead. */
TKD_API tkd_zaz_api* tkd_zaz_api_wtu_create(tkd_zaz_net* netClient, tkd_queue* queue, uint64_t amount, int32_t flag) TKD_NOEXCEPT;
TKD_API tkd_zaz_api* tkd_zaz_api_wsat_create(tkd_zaz_net* netClient, tkd_queue* queue, uint64_t amount) TKD_NOEXCEPT;
TKD_API tkd_zaz_api* tkd_zaz_api_cca_create(tkd_zaz_net* netClient, tkd_queue* queue) TKD_NOEXCEPT;
TKD_API tkd_zaz_api* tkd_zaz_api_ccd_create(tkd_zaz_net* netClient, tkd_queue* queue) TKD_NOEXCEPT;
TKD_API tkd_zaz_api* tkd_zaz_api_chn_create(tkd_zaz_net* netClient, tkd_queue* queue) TKD_NOEXCEPT;
/* Tied to one meeting by its id, as is the kind below; neither has a setParams function. */
TKD_API tkd_zaz_api* tkd_zaz_api_mai_create(tkd_zaz_net* netClient, tkd_queue* queue, uint64_t meetingId) TKD_NOEXCEPT;
TKD_API tkd_zaz_api* tkd_zaz_api_mri_create(tkd_zaz_net* netClient, tkd_queue* queue, uint64_t meetingId) TKD_NOEXCEPT;
/* Call this before tkd_zaz_api_start, as the request is made from these values. */
TKD_API void tkd_zaz_api_gii_setParams(tkd_zaz_api* request, uint64_t ownerId, tkd_string* hostNumber, uint64_t callId) TKD_NOEXCEPT;
TKD_API void tkd_zaz_api_ulr_setParams(tkd_zaz_api* request, tkd_string* accessCode) TKD_NOEXCEPT;
/* Country and filter are both strings, so mind their order; the number type follows as a plain
   number. */
TKD_API void tkd_zaz_api_chn_setParams(tkd_zaz_api* request, tkd_string* country, tkd_string* filter, uint32_t numberType) TKD_NOEXCEPT;
/* Set before the start, so that even a quick failure reaches the UI. */
TKD_API void tkd_zaz_api_setLink(tkd_zaz_api* request, const tkd_zaz_api_Link* link) TKD_NOEXCEPT;
TKD_API void tkd_zaz_api_setRefId(tkd_zaz_api* request, int32_t refId) TKD_NOEXCEPT;
TKD_API int32_t tkd_zaz_api_getRefId(tkd_zaz_api* request) TKD_NOEXCEPT;
/* Common to all kinds. The owner's id is given here and not at creation, although one kind also
   takes an owner among its parameters. */
TKD_API void tkd_zaz_api_start(tkd_zaz_api* request, uint64_t ownerId) TKD_NOEXCEPT;
/* Ends the request and its results together. Texts and records read from it must be copied before
   if they are still needed. */
TKD_API void tkd_zaz_api_destroy(tkd_zaz_api* request) TKD_NOEXCEPT;
/* Results of one kind carry its prefix. Read them after the completed callback and from a request
   that was created with the same prefix. */
TKD_API tkd_EString tkd_zaz_api_gii_url(tkd_zaz_api* request) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_zaz_api_cca_url(tkd_zaz_api* request) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_zaz_api_wtu_url(tkd_zaz_api* request) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_zaz_api_gii_ac(tkd_zaz_api* request) TKD_NOEXCEPT;
TKD_API uint32_t tkd_zaz_api_gii_numbersCount(tkd_zaz_api* request) TKD_NOEXCEPT;
/* Uses the general phone-number record, with tkd_zaz_api_gii_numbersCount as the limit. */
TKD_API tkd_zaz_PhoneNumberInfo tkd_zaz_api_gii_number(tkd_zaz_api* request, uint32_t index) TKD_NOEXCEPT;
TKD_API tkd_zaz_ULRResult tkd_zaz_api_ulr_result(tkd_zaz_api* request) TKD_NOEXCEPT;
TKD_API tkd_zaz_WalletState tkd_zaz_api_wl_state(tkd_zaz_api* request) TKD_NOEXCEPT;
/* The same request gives the wallet's state and the card, so one start serves both. */
TKD_API tkd_zaz_CreditCardInfo tkd_zaz_api_wl_cardInfo(tkd_zaz_api* request) TKD_NOEXCEPT;
TKD_API uint32_t tkd_zaz_api_chn_availableCountryCount(tkd_zaz_api* request) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_zaz_api_chn_availableCountry(tkd_zaz_api* request, uint32_t index) TKD_NOEXCEPT;
TKD_API uint32_t tkd_zaz_api_chn_availableNumberCount(tkd_zaz_api* request) TKD_NOEXCEPT;
/* Countries and numbers are two separate result lists of one request, each with its own count. */
TKD_API tkd_zaz_PNMAvailableNumber tkd_zaz_api_chn_availableNumber(tkd_zaz_api* request, uint32_t index) TKD_NOEXCEPT;

/* The client's number-lookup entry of a number (declared here, after its record). */
TKD_API tkd_zaz_NLCEntry tkd_zaz_cli_getNLCEntry(tkd_zaz_cli* client, tkd_string* number) TKD_NOEXCEPT;

/* End of: Numbers, call history, meetings and client API requests. */

/* User session, subscriptions and updates; web requests of the UI. Records first, then the functions. */

/* The user session's link: callback addresses only, in this order. */
typedef void (*tkd_us_BlockedFn)(const char* reason, uint32_t length);
/* Carries no data, so the UI reads the recent entries again. */
typedef void (*tkd_us_RecentChangedFn)(void);
typedef void (*tkd_us_CallForChatClosedFn)(uint64_t chatFirst, uint64_t chatSecond);
/* The direction is from the native side to the UI: it asks the UI to show this chat. */
typedef void (*tkd_us_SelectChatFn)(tkd_zaz_chat* chat);
/* Has no context, so the callbacks belong to the one UI that created the session. */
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
/* A 32-bit session id, the same kind of number that tkd_dsl_findPos and tkd_rest_dsrr_create take. */
typedef void (*tkd_dsl_RevokedFn)(uint32_t sessionId);
typedef void (*tkd_dsl_ChangedFn)(void);
/* Tells a single revoked session from a change of the whole list; the second callback means
   reading the list again. */
typedef struct tkd_dsl_Link {
    tkd_dsl_RevokedFn onDeviceSessionRevoked;
    tkd_dsl_ChangedFn onDeviceSessionsChanged;
} tkd_dsl_Link;

/* A phone number of a subscription. */
typedef struct tkd_PhoneNumberInfo {
    /* The id of the number itself, not of the subscription it belongs to. */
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
    /* The limit for the last argument of tkd_sl_atNumber; socialIdsCount does the same for
       tkd_sl_atSocialId. */
    uint32_t numbersCount;
    uint32_t socialIdsCount;
    tkd_EString firstName;
    tkd_EString lastName;
    tkd_EString bio;
    tkd_EString avatarUrl;
    tkd_EString email;
    tkd_EString meetingUrl;
    tkd_EString countryId;
    /* Embedded by value, so it is present even where the subscription has no such number; check
       its texts before showing it. */
    tkd_PhoneNumberInfo cellPhone;
    tkd_EString svs;
    uint32_t stripeVerified;
    uint32_t isReady;
} tkd_SubscriptionInfo;

/* A device session of the account. */
typedef struct tkd_DeviceSession {
    uint32_t id;
    /* Makes the gap after the 32-bit id visible; the view that follows must start at a multiple of
       8. */
    uint32_t padding0;
    tkd_EString city;
    tkd_EString country;
    tkd_EString deviceId;
    tkd_EString deviceName;
    tkd_EString ip;
    /* A 32-bit value between two views, which is why a second filler follows it. */
    uint32_t lastAccess;
    uint32_t padding1;
    tkd_EString state;
} tkd_DeviceSession;

/* The link of a web request: the UI's reference id, then the two callbacks. */
typedef void (*tkd_rest_CompletedFn)(int32_t refId);
/* Type and code are numbers for the program, the two texts are for people. The texts are views, so
   copy them when they are shown later. */
typedef void (*tkd_rest_FailedFn)(int32_t refId, int32_t type, int32_t code, tkd_EString description,
                                  tkd_EString message);
typedef struct tkd_rest_Link {
    /* Stored with 64 bits but handed to the callbacks with 32, like the indexes of the other
       links. */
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
    /* A lifetime, not a moment. tkd_cfg_identity_setExpiresAt stores a moment, so this value
       cannot be passed on as it is. */
    uint32_t expiresIn;
    uint32_t padding;
} tkd_rest_LoginInfo;

/* The first two sign-in channels and the first two captcha channels; 0 where absent. */
typedef struct tkd_rest_AuthChannelsInfo {
    /* 0 means absent, so stop at the first 0 when offering the channels. */
    int32_t channel0;
    int32_t channel1;
    int32_t captchaChannel0;
    int32_t captchaChannel1;
} tkd_rest_AuthChannelsInfo;

/* The id is what the polling request takes as its session id, which connects creating a QR session
   with waiting for its result. */
typedef struct tkd_rest_QRSession {
    tkd_EString id;
    tkd_EString clientId;
} tkd_rest_QRSession;

/* Signature and time stamp belong together. Pass both on unchanged to tkd_rest_signup_start, as a
   signature with another time stamp would not fit. */
typedef struct tkd_rest_SignupToken {
    tkd_EString signature;
    uint64_t timestamp;
} tkd_rest_SignupToken;

/* 4 x 8 = 32, with no leading index, so the first callback is at 0, not at 8 as in most indexed
   links. */
TKD_STATIC_ASSERT(sizeof(tkd_us_UxLink) == 32, "tkd_us_UxLink is four callbacks");
TKD_STATIC_ASSERT(offsetof(tkd_us_UxLink, onRecentChanged) == 8, "tkd_us_UxLink.onRecentChanged at 8");
TKD_STATIC_ASSERT(offsetof(tkd_us_UxLink, onCallForChatClosed) == 16, "tkd_us_UxLink.onCallForChatClosed at 16");
TKD_STATIC_ASSERT(offsetof(tkd_us_UxLink, selectChat) == 24, "tkd_us_UxLink.selectChat at 24");
TKD_STATIC_ASSERT(sizeof(tkd_sl_Link) == 8, "tkd_sl_Link is one callback");
TKD_STATIC_ASSERT(sizeof(tkd_dsl_Link) == 16, "tkd_dsl_Link is two callbacks");
TKD_STATIC_ASSERT(offsetof(tkd_dsl_Link, onDeviceSessionsChanged) == 8, "tkd_dsl_Link.onDeviceSessionsChanged at 8");
/* 8 + 4 x 16 = 72. This size matters twice, because the record is also embedded in
   tkd_SubscriptionInfo. */
TKD_STATIC_ASSERT(sizeof(tkd_PhoneNumberInfo) == 72, "tkd_PhoneNumberInfo is 72 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_PhoneNumberInfo, internationalFormat) == 8, "tkd_PhoneNumberInfo.internationalFormat at 8");
TKD_STATIC_ASSERT(offsetof(tkd_PhoneNumberInfo, inCountryFormat) == 24, "tkd_PhoneNumberInfo.inCountryFormat at 24");
TKD_STATIC_ASSERT(offsetof(tkd_PhoneNumberInfo, countryCode) == 40, "tkd_PhoneNumberInfo.countryCode at 40");
TKD_STATIC_ASSERT(offsetof(tkd_PhoneNumberInfo, name) == 56, "tkd_PhoneNumberInfo.name at 56");
TKD_STATIC_ASSERT(sizeof(tkd_SocialIdInfo) == 48, "tkd_SocialIdInfo is 48 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_SocialIdInfo, label) == 16, "tkd_SocialIdInfo.label at 16");
TKD_STATIC_ASSERT(offsetof(tkd_SocialIdInfo, value) == 32, "tkd_SocialIdInfo.value at 32");
/* Ids 16, four words 16, seven views 112, the embedded number 72, one view 16 and two words 8: 240
   in all. */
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
/* 32 + 7 x 16 = 144. A view added before it would move it and everything behind it. */
TKD_STATIC_ASSERT(offsetof(tkd_SubscriptionInfo, cellPhone) == 144, "tkd_SubscriptionInfo.cellPhone at 144");
/* Directly after the embedded number record: 144 + 72 = 216. */
TKD_STATIC_ASSERT(offsetof(tkd_SubscriptionInfo, svs) == 216, "tkd_SubscriptionInfo.svs at 216");
TKD_STATIC_ASSERT(offsetof(tkd_SubscriptionInfo, stripeVerified) == 232, "tkd_SubscriptionInfo.stripeVerified at 232");
TKD_STATIC_ASSERT(offsetof(tkd_SubscriptionInfo, isReady) == 236, "tkd_SubscriptionInfo.isReady at 236");
/* 4 + 4 for the id, five views, 4 + 4 for the last access and one more view: 8 + 80 + 8 + 16 =
   112. */
TKD_STATIC_ASSERT(sizeof(tkd_DeviceSession) == 112, "tkd_DeviceSession is 112 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_DeviceSession, city) == 8, "tkd_DeviceSession.city at 8");
TKD_STATIC_ASSERT(offsetof(tkd_DeviceSession, country) == 24, "tkd_DeviceSession.country at 24");
TKD_STATIC_ASSERT(offsetof(tkd_DeviceSession, deviceId) == 40, "tkd_DeviceSession.deviceId at 40");
TKD_STATIC_ASSERT(offsetof(tkd_DeviceSession, deviceName) == 56, "tkd_DeviceSession.deviceName at 56");
TKD_STATIC_ASSERT(offsetof(tkd_DeviceSession, ip) == 72, "tkd_DeviceSession.ip at 72");
TKD_STATIC_ASSERT(offsetof(tkd_DeviceSession, lastAccess) == 88, "tkd_DeviceSession.lastAccess at 88");
TKD_STATIC_ASSERT(offsetof(tkd_DeviceSession, state) == 96, "tkd_DeviceSession.state at 96");
/* The same three 8-byte slots as the link of an API request, but with another failed callback, so
   the two are not interchangeable. */
TKD_STATIC_ASSERT(sizeof(tkd_rest_Link) == 24, "tkd_rest_Link is 24 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_rest_Link, onCompleted) == 8, "tkd_rest_Link.onCompleted at 8");
TKD_STATIC_ASSERT(offsetof(tkd_rest_Link, onFailed) == 16, "tkd_rest_Link.onFailed at 16");
/* The id, four views and two 32-bit words: 8 + 64 + 8 = 80. */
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
TKD_API tkd_us* tkd_us_create(const tkd_us_UxLink* link) TKD_NOEXCEPT;
/* The id is passed as text here. All three arguments are strings of one type, so the compiler does
   not check their order. */
TKD_API void tkd_us_start(tkd_us* session, tkd_string* subscriptionId, tkd_string* wsToken, tkd_string* talkURL) TKD_NOEXCEPT;
/* Ends the session's work but not the handle, so the same session can be started again with other
   tokens. */
TKD_API void tkd_us_stop(tkd_us* session) TKD_NOEXCEPT;
TKD_API void tkd_us_setOnlineStatus(tkd_us* session, int32_t status) TKD_NOEXCEPT;
/* Answers the status that was chosen by hand, which need not be the one others see. */
TKD_API int32_t tkd_us_manualOnlineStatus(tkd_us* session) TKD_NOEXCEPT;
/* Client, subscriptions and device sessions are reached through the session and belong to it. */
TKD_API tkd_zaz_cli* tkd_us_ucClient(tkd_us* session) TKD_NOEXCEPT;
TKD_API tkd_sl* tkd_us_subscriptions(tkd_us* session) TKD_NOEXCEPT;
TKD_API tkd_dsl* tkd_us_deviceSessions(tkd_us* session) TKD_NOEXCEPT;
/* Takes no session, so it can be asked without holding the handle. */
TKD_API int32_t tkd_isHavePersonas(void) TKD_NOEXCEPT;

/* User session: tokens the service issued outside a refresh (a number change), taken by the
 * session's token manager for its next refresh; ignored unless the session owns the tokens.
 * expiresIn: the access token's lifetime in seconds (0: none given). */
TKD_API void tkd_us_replaceTokens(tkd_us* session, tkd_string* accessToken, tkd_string* refreshToken, uint32_t expiresIn) TKD_NOEXCEPT;

/* Subscription list. */
TKD_API void tkd_sl_setLink(tkd_sl* list, const tkd_sl_Link* link) TKD_NOEXCEPT;
TKD_API uint64_t tkd_sl_uid(tkd_sl* list) TKD_NOEXCEPT;
TKD_API int32_t tkd_sl_listSize(tkd_sl* list) TKD_NOEXCEPT;
/* Answers a copy of the fields with texts that view the list. After onSubscriptionChanged, read
   the entry again. */
TKD_API tkd_SubscriptionInfo tkd_sl_at(tkd_sl* list, int32_t index) TKD_NOEXCEPT;
/* The first index chooses the subscription and the second the number within it; both have the same
   type. */
TKD_API tkd_PhoneNumberInfo tkd_sl_atNumber(tkd_sl* list, int32_t index, int32_t numberIndex) TKD_NOEXCEPT;
TKD_API tkd_SocialIdInfo tkd_sl_atSocialId(tkd_sl* list, int32_t index, int32_t idIndex) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_sl_configuration(tkd_sl* list, int32_t index) TKD_NOEXCEPT;
/* Answers a position for tkd_sl_at. Use it at once, because a changed list can move the entry. */
TKD_API int32_t tkd_sl_findPos(tkd_sl* list, uint64_t subscriptionId) TKD_NOEXCEPT;
TKD_API int32_t tkd_sl_findPosByMeetingUrl(tkd_sl* list, tkd_string* url) TKD_NOEXCEPT;
/* Answers nothing itself; the new data is announced by the list link's callback with the same id. */
TKD_API void tkd_sl_refreshSubscription(tkd_sl* list, uint64_t subscriptionId) TKD_NOEXCEPT;

/* Device-session list. */
TKD_API void tkd_dsl_setLink(tkd_dsl* list, const tkd_dsl_Link* link) TKD_NOEXCEPT;
/* Starts the loading. The entries can be read when onDeviceSessionsChanged has come. */
TKD_API void tkd_dsl_load(tkd_dsl* list) TKD_NOEXCEPT;
TKD_API int32_t tkd_dsl_listSize(tkd_dsl* list) TKD_NOEXCEPT;
TKD_API tkd_DeviceSession tkd_dsl_at(tkd_dsl* list, int32_t index) TKD_NOEXCEPT;
TKD_API int32_t tkd_dsl_findPos(tkd_dsl* list, uint32_t sessionId) TKD_NOEXCEPT;
/* Searches by the device's text id, while the function above uses the numeric session id. */
TKD_API int32_t tkd_dsl_findDevicePos(tkd_dsl* list, tkd_string* deviceId) TKD_NOEXCEPT;

/* Self-update. */
TKD_API void tkd_us_getNewVersion(tkd_string* str) TKD_NOEXCEPT;
/* The update functions share the prefix of the user session but take none; they concern the
   program as a whole. */
TKD_API int32_t tkd_us_isHavePendingRequest(void) TKD_NOEXCEPT;
TKD_API int32_t tkd_us_isUpdating(void) TKD_NOEXCEPT;
/* Updates of the stable kind are asked about and started with functions of their own, so use the
   matching pair. */
TKD_API int32_t tkd_us_isUpdatingStable(void) TKD_NOEXCEPT;
/* Has no callback beside it here, so a UI that shows progress has to ask repeatedly. */
TKD_API int32_t tkd_us_progress(void) TKD_NOEXCEPT;
TKD_API void tkd_us_refresh(void) TKD_NOEXCEPT;
TKD_API void tkd_us_startUpdate(void) TKD_NOEXCEPT;
TKD_API void tkd_us_startUpdateStable(void) TKD_NOEXCEPT;

/* Web requests: common operations. */
TKD_API void tkd_rest_setLink(tkd_rest* request, const tkd_rest_Link* link) TKD_NOEXCEPT;
/* Lets a request be attached to another UI object while its callbacks stay the same. */
TKD_API void tkd_rest_setRefId(tkd_rest* request, int32_t refId) TKD_NOEXCEPT;
TKD_API int32_t tkd_rest_getRefId(tkd_rest* request) TKD_NOEXCEPT;
/* Ends a request of any kind. Login data, texts and other results view the request, so copy them
   first. */
TKD_API void tkd_rest_destroy(tkd_rest* request) TKD_NOEXCEPT;

/* Web requests: sign-in. */
TKD_API tkd_rest* tkd_rest_gac_create(tkd_queue* queue) TKD_NOEXCEPT;
TKD_API void tkd_rest_gac_start(tkd_rest* request, tkd_string* countryCode) TKD_NOEXCEPT;
/* Read after the completed callback. It gives two channels of each sort at most. */
TKD_API tkd_rest_AuthChannelsInfo tkd_rest_gac_info(tkd_rest* request) TKD_NOEXCEPT;
TKD_API tkd_rest* tkd_rest_rvc_create(tkd_queue* queue) TKD_NOEXCEPT;
/* The channel type is one of the numbers that the channel request answered. Country code, number
   and captcha follow as three strings. */
TKD_API void tkd_rest_rvc_start(tkd_rest* request, int32_t channelType, tkd_string* countryCode, tkd_string* phoneNumber, tkd_string* captcha) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_rest_rvc_challengeCode(tkd_rest* request) TKD_NOEXCEPT;
/* The session of the challenge has to be kept, since the check of the code asks for a session id
   again. */
TKD_API tkd_EString tkd_rest_rvc_challengeSession(tkd_rest* request) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_rest_rvc_challengeCallSid(tkd_rest* request) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_rest_rvc_code(tkd_rest* request) TKD_NOEXCEPT;
/* Lets the UI tell a wrong number from other failures and mark the right input field. */
TKD_API int32_t tkd_rest_rvc_phoneNumberError(tkd_rest* request) TKD_NOEXCEPT;
TKD_API tkd_rest* tkd_rest_vcr_create(tkd_queue* queue) TKD_NOEXCEPT;
/* Session, number and code are all strings; the session comes first. */
TKD_API void tkd_rest_vcr_start(tkd_rest* request, tkd_string* sessionId, tkd_string* phoneNumber, tkd_string* code) TKD_NOEXCEPT;
TKD_API tkd_rest_LoginInfo tkd_rest_vcr_loginInfo(tkd_rest* request) TKD_NOEXCEPT;
/* Used when the number still needs an account: signature and time stamp go into the sign-up
   request. */
TKD_API tkd_rest_SignupToken tkd_rest_vcr_signupToken(tkd_rest* request) TKD_NOEXCEPT;
TKD_API tkd_rest* tkd_rest_signup_create(tkd_queue* queue) TKD_NOEXCEPT;
/* Takes the sign-up token in its two parts between the number and the personal data. The six texts
   are of one type, so check the order with care. */
TKD_API void tkd_rest_signup_start(tkd_rest* request, tkd_string* phoneNumber, tkd_string* signature, uint64_t timestamp, tkd_string* timeZone, tkd_string* firstName, tkd_string* bio, int32_t flag) TKD_NOEXCEPT;
TKD_API tkd_rest_LoginInfo tkd_rest_signup_loginInfo(tkd_rest* request) TKD_NOEXCEPT;
TKD_API tkd_rest* tkd_rest_cqr_create(tkd_queue* queue) TKD_NOEXCEPT;
TKD_API void tkd_rest_cqr_start(tkd_rest* request) TKD_NOEXCEPT;
TKD_API tkd_rest_QRSession tkd_rest_cqr_info(tkd_rest* request) TKD_NOEXCEPT;
TKD_API tkd_rest* tkd_rest_pqr_create(tkd_queue* queue) TKD_NOEXCEPT;
/* Takes the id of the QR session created before. The login data is read from this request, not
   from the one that made the session. */
TKD_API void tkd_rest_pqr_start(tkd_rest* request, tkd_string* sessionId) TKD_NOEXCEPT;
TKD_API tkd_rest_LoginInfo tkd_rest_pqr_loginInfo(tkd_rest* request) TKD_NOEXCEPT;
/* Tells which session the answer is for, so a late answer for an older code can be ignored. */
TKD_API tkd_EString tkd_rest_pqr_sessionId(tkd_rest* request) TKD_NOEXCEPT;
TKD_API tkd_rest* tkd_rest_cn_create(tkd_queue* queue) TKD_NOEXCEPT;
TKD_API void tkd_rest_cn_start(tkd_rest* request, tkd_string* sessionId, tkd_string* phoneNumber, tkd_string* code) TKD_NOEXCEPT;
TKD_API uint64_t tkd_rest_cn_phoneNumberId(tkd_rest* request) TKD_NOEXCEPT;

/* Web requests: the account's subscriptions, widgets, device sessions and uploads. */
TKD_API tkd_rest* tkd_rest_su_create(tkd_queue* queue, uint64_t subscriptionId) TKD_NOEXCEPT;
/* Takes no values: what this kind sends is given at creation and through the fill functions before
   the start. */
TKD_API void tkd_rest_su_start(tkd_rest* request) TKD_NOEXCEPT;
TKD_API tkd_rest* tkd_rest_spu_create(tkd_queue* queue, uint64_t subscriptionId) TKD_NOEXCEPT;
TKD_API void tkd_rest_spu_start(tkd_rest* request) TKD_NOEXCEPT;
/* Number, signature and time stamp are all fixed at creation, in the same form in which the
   sign-up token brings them. */
TKD_API tkd_rest* tkd_rest_spnu_create(tkd_queue* queue, tkd_string* phoneNumber, tkd_string* signature, uint64_t timestamp) TKD_NOEXCEPT;
TKD_API void tkd_rest_spnu_start(tkd_rest* request) TKD_NOEXCEPT;
/* A change of the number brings new login data, which the UI has to store in place of the old
   tokens. */
TKD_API tkd_rest_LoginInfo tkd_rest_spnu_loginInfo(tkd_rest* request) TKD_NOEXCEPT;
TKD_API tkd_rest* tkd_rest_srr_create(tkd_queue* queue, uint64_t widgetId) TKD_NOEXCEPT;
TKD_API void tkd_rest_srr_start(tkd_rest* request) TKD_NOEXCEPT;
/* Connects the request with the subscription list. Set it before the start, and keep the list
   alive while the request runs. */
TKD_API void tkd_rest_srr_setSubscriptionList(tkd_rest* request, tkd_sl* list) TKD_NOEXCEPT;
/* Takes a template's id as a 32-bit number, while the kinds that work on an existing widget take
   its 64-bit id. */
TKD_API tkd_rest* tkd_rest_wcr_create(tkd_queue* queue, int32_t templateId) TKD_NOEXCEPT;
TKD_API void tkd_rest_wcr_start(tkd_rest* request) TKD_NOEXCEPT;
TKD_API tkd_rest* tkd_rest_wuc_create(tkd_queue* queue, uint64_t widgetId) TKD_NOEXCEPT;
TKD_API void tkd_rest_wuc_start(tkd_rest* request) TKD_NOEXCEPT;
/* Gives the new configuration before the start; the text is swapped in, so the caller's string
   does not keep it. */
TKD_API void tkd_rest_wuc_swapConfiguration(tkd_rest* request, tkd_string* configuration) TKD_NOEXCEPT;
/* There is no create function with this prefix: these functions fill a subscription request made
   by another one. All texts are swapped in by a single call. */
TKD_API void tkd_rest_subr_swapInfo(tkd_rest* request, tkd_string* firstName, tkd_string* lastName, tkd_string* bio, tkd_string* email, tkd_string* avatarUrl, int32_t denySearchByName) TKD_NOEXCEPT;
TKD_API void tkd_rest_subr_setCountryId(tkd_rest* request, tkd_string* countryId) TKD_NOEXCEPT;
/* Adds one id per call, so a request for several messenger ids calls this several times before the
   start. */
TKD_API void tkd_rest_subr_addSocialId(tkd_rest* request, tkd_string* protocol, tkd_string* label, tkd_string* identifier) TKD_NOEXCEPT;
TKD_API void tkd_rest_subr_setSubscriptionList(tkd_rest* request, tkd_sl* list) TKD_NOEXCEPT;
TKD_API tkd_rest* tkd_rest_dsrr_create(tkd_queue* queue, uint32_t sessionId) TKD_NOEXCEPT;
TKD_API void tkd_rest_dsrr_start(tkd_rest* request) TKD_NOEXCEPT;
/* The same connection as for subscriptions, here with the list of device sessions. */
TKD_API void tkd_rest_dsrr_setDeviceSessionList(tkd_rest* request, tkd_dsl* list) TKD_NOEXCEPT;
TKD_API tkd_rest* tkd_rest_fu_create(tkd_queue* queue) TKD_NOEXCEPT;
TKD_API void tkd_rest_fu_start(tkd_rest* request, tkd_string* path, int32_t resourceType) TKD_NOEXCEPT;
/* Can be asked between start and completion; the link has no progress callback. */
TKD_API uint32_t tkd_rest_fu_progress(tkd_rest* request) TKD_NOEXCEPT;
/* The address of the uploaded file, to be read after completion and copied before the request is
   destroyed. */
TKD_API tkd_EString tkd_rest_fu_fileURL(tkd_rest* request) TKD_NOEXCEPT;

/* End of: User session, subscriptions and updates. */

/* Network image cache, favicons, application icons and the image-cache bridge. Records first, then the functions. */

/* The bytes of a cached image, valid while the bridge holds its lock; empty: null and 0. */
typedef struct tkd_nic_Data {
    /* Can be null, with size 0, so check the size before handing it to a decoder. */
    const uint8_t* data;
    uint32_t size;
    uint32_t unused;
} tkd_nic_Data;

/* The image-cache bridge link: the UI object's index and the data callback. */
typedef void (*tkd_nic_DataFn)(int32_t index, tkd_nic_Data data);
typedef struct tkd_nic_Link {
    /* The callback gets it as 32 bits; tkd_nic_setRefId changes it without a new link. */
    int64_t index;
    tkd_nic_DataFn onData;
} tkd_nic_Link;

/* A snapshot of the image cache: records, bytes and the two idle lists. */
typedef struct tkd_nic_Stats {
    uint32_t images;
    /* Counts records whose bytes are in memory, apart from those known without bytes. */
    uint32_t withData;
    uint32_t withoutData;
    uint32_t unused;
    uint64_t bytes;
    /* Small and large idle images are kept in two lists, each with its own count and bytes;
       neither list alone shows all idle memory. */
    uint32_t smallIdleEntries;
    uint32_t largeIdleEntries;
    uint64_t smallIdleBytes;
    uint64_t largeIdleBytes;
} tkd_nic_Stats;

/* The application-icon link: the UI object's index and the icon callback (PNG bytes, 0 for none). */
typedef void (*tkd_ai_IconFn)(int32_t index, const uint8_t* png, uint32_t size);
/* Passed directly to tkd_ai_create, unlike the image bridge, which gets its link in a second step. */
typedef struct tkd_ai_Link {
    int64_t index;
    tkd_ai_IconFn onIcon;
} tkd_ai_Link;

TKD_STATIC_ASSERT(sizeof(tkd_nic_Data) == 16, "tkd_nic_Data is 16 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_nic_Data, size) == 8, "tkd_nic_Data.size at 8");
TKD_STATIC_ASSERT(sizeof(tkd_nic_Link) == 16, "tkd_nic_Link is 16 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_nic_Link, onData) == 8, "tkd_nic_Link.onData at 8");
/* Four words, a 64-bit sum, two words and two more sums: 16 + 8 + 8 + 16 = 48. */
TKD_STATIC_ASSERT(sizeof(tkd_nic_Stats) == 48, "tkd_nic_Stats is 48 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_nic_Stats, withData) == 4, "tkd_nic_Stats.withData at 4");
TKD_STATIC_ASSERT(offsetof(tkd_nic_Stats, withoutData) == 8, "tkd_nic_Stats.withoutData at 8");
/* The filler at 12 brings the 64-bit field to a multiple of 8. */
TKD_STATIC_ASSERT(offsetof(tkd_nic_Stats, bytes) == 16, "tkd_nic_Stats.bytes at 16");
TKD_STATIC_ASSERT(offsetof(tkd_nic_Stats, smallIdleEntries) == 24, "tkd_nic_Stats.smallIdleEntries at 24");
TKD_STATIC_ASSERT(offsetof(tkd_nic_Stats, largeIdleEntries) == 28, "tkd_nic_Stats.largeIdleEntries at 28");
TKD_STATIC_ASSERT(offsetof(tkd_nic_Stats, smallIdleBytes) == 32, "tkd_nic_Stats.smallIdleBytes at 32");
TKD_STATIC_ASSERT(offsetof(tkd_nic_Stats, largeIdleBytes) == 40, "tkd_nic_Stats.largeIdleBytes at 40");
TKD_STATIC_ASSERT(sizeof(tkd_ai_Link) == 16, "tkd_ai_Link is 16 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_ai_Link, onIcon) == 8, "tkd_ai_Link.onIcon at 8");

/* What a peer-chosen URL is loaded for. Attachment, preview and contact-card bytes come from the
 * storage origins of the signed-in clients only (another origin fails at once); other peer URLs
 * reach public addresses only. tkd_nic_create loads a TKD_URL_PEER. */
#define TKD_URL_PEER 0
/* The three special kinds are stricter than the default. Choose the kind by where the URL came
   from, as a wrong kind makes a valid picture fail. */
#define TKD_URL_ATTACHMENT 1
#define TKD_URL_PREVIEW 2
#define TKD_URL_VCARD 3

TKD_API tkd_nic* tkd_nic_create(tkd_string* url, tkd_queue* queue) TKD_NOEXCEPT;
/* Has the kind in the middle, before the queue. An attachment's preview needs this function, since
   tkd_nic_create treats each URL as a plain peer URL. */
TKD_API tkd_nic* tkd_nic_createOfKind(tkd_string* url, int32_t kind, tkd_queue* queue) TKD_NOEXCEPT;
/* Until this has been called there is nobody to tell when the bytes arrive. */
TKD_API void tkd_nic_setLink(tkd_nic* bridge, const tkd_nic_Link* link) TKD_NOEXCEPT;
TKD_API void tkd_nic_setRefId(tkd_nic* bridge, int32_t refId) TKD_NOEXCEPT;
TKD_API int32_t tkd_nic_getRefId(tkd_nic* bridge) TKD_NOEXCEPT;
/* The bytes stay valid while the bridge holds its lock. Decode or copy them, then call
   tkd_nic_unlockData. */
TKD_API tkd_nic_Data tkd_nic_data(tkd_nic* bridge) TKD_NOEXCEPT;
/* 1 when the URL's last load ended without bytes (the data callback then brings an empty record). */
TKD_API int32_t tkd_nic_failed(tkd_nic* bridge) TKD_NOEXCEPT;
/* After this the address from tkd_nic_data must not be read any more, because the cache is free to
   drop the bytes. */
TKD_API void tkd_nic_unlockData(tkd_nic* bridge) TKD_NOEXCEPT;
TKD_API void tkd_nic_destroy(tkd_nic* bridge) TKD_NOEXCEPT;
TKD_API tkd_nic_stats* tkd_nic_createStats(void) TKD_NOEXCEPT;
TKD_API void tkd_nic_statsRefresh(tkd_nic_stats* stats) TKD_NOEXCEPT;
/* Reads the numbers of the last refresh. Call tkd_nic_statsRefresh first for present values. */
TKD_API tkd_nic_Stats tkd_nic_getStats(tkd_nic_stats* stats) TKD_NOEXCEPT;
TKD_API void tkd_nic_destroyStats(tkd_nic_stats* stats) TKD_NOEXCEPT;
TKD_API tkd_fav* tkd_fav_create(void) TKD_NOEXCEPT;
TKD_API void tkd_fav_start(tkd_fav* finder, tkd_string* url) TKD_NOEXCEPT;
/* The finder has neither queue nor link, so the UI has to ask for the state until it is done. */
TKD_API int32_t tkd_fav_getState(tkd_fav* finder) TKD_NOEXCEPT;
TKD_API int32_t tkd_fav_getImagesSize(tkd_fav* finder) TKD_NOEXCEPT;
/* The count is signed and this index unsigned; make sure the count is above 0 before subtracting
   from it. */
TKD_API tkd_EString tkd_fav_getImageUrlByIndex(tkd_fav* finder, uint32_t index) TKD_NOEXCEPT;
TKD_API uint32_t tkd_fav_release(tkd_fav* finder) TKD_NOEXCEPT;
TKD_API tkd_ai* tkd_ai_create(tkd_string* path, tkd_queue* queue, const tkd_ai_Link* link) TKD_NOEXCEPT;
/* Gives back the PNG bytes while the loader stays, so copy or decode the icon in the callback
   before this is called. */
TKD_API void tkd_ai_freeImageBuffer(tkd_ai* loader) TKD_NOEXCEPT;
TKD_API void tkd_ai_destroy(tkd_ai* loader) TKD_NOEXCEPT;
TKD_API int32_t tkd_ai_addRef(tkd_ai* loader) TKD_NOEXCEPT;
/* Balances tkd_ai_addRef. The loader also has a destroy function, so keep clear which of the two
   ends the UI's own use. */
TKD_API uint32_t tkd_ai_release(tkd_ai* loader) TKD_NOEXCEPT;
TKD_API int32_t tkd_ai_getRefId(tkd_ai* loader) TKD_NOEXCEPT;
TKD_API void tkd_ai_setRefId(tkd_ai* loader, int32_t refId) TKD_NOEXCEPT;

/* End of: Network image cache, favicons, application icons and the image-cache bridge. */

/* Voicemail player, downloader, audio player bridge and virtual-background plug-ins. Records first, then the functions. */

/* A voicemail player's snapshot; levels (i32 each) is null and levelsCount 0 while state is 0. */
typedef struct tkd_vmp_Info {
    uint32_t playing;
    /* While this is 0 there are no levels, so the wave form must not be drawn from levels yet. */
    uint32_t state;
    uint32_t duration;
    uint32_t position;
    /* 64-bit sizes of the file, while duration and position above are 32-bit values of the
       playback. */
    int64_t totalSize;
    int64_t downloaded;
    /* Points to levelsCount numbers inside the player. Copy them if the player may be released
       while they are still drawn. */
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
    /* May not be known yet when the download starts, so check for a value above 0 before working
       out a percentage. */
    int64_t expectedSize;
    int64_t downloaded;
    /* Only 200 and 500 are final. Test for these two instead of for values above 3, so the intent
       stays readable. */
    uint32_t state;
    uint32_t unused;
} tkd_dnl_Status;

/* An audio player's state and times in milliseconds. */
typedef struct tkd_ap_Info {
    /* Signed, while the two times are unsigned; position divided by duration needs a check for 0
       first. */
    int32_t state;
    uint32_t duration;
    uint32_t position;
} tkd_ap_Info;

/* Four words, two 64-bit sizes, the pointer and two words: 16 + 16 + 8 + 8 = 48. */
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
/* 8 + 8 + 4 + 4 = 24, the last four bytes being the named filler. */
TKD_STATIC_ASSERT(sizeof(tkd_dnl_Status) == 24, "tkd_dnl_Status is 24 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_dnl_Status, downloaded) == 8, "tkd_dnl_Status.downloaded at 8");
TKD_STATIC_ASSERT(offsetof(tkd_dnl_Status, state) == 16, "tkd_dnl_Status.state at 16");
/* Three 4-byte fields, so the alignment is 4 and no filler is needed to reach a multiple of 8. */
TKD_STATIC_ASSERT(sizeof(tkd_ap_Info) == 12, "tkd_ap_Info is 12 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_ap_Info, duration) == 4, "tkd_ap_Info.duration at 4");
TKD_STATIC_ASSERT(offsetof(tkd_ap_Info, position) == 8, "tkd_ap_Info.position at 8");

/* Voicemail player. */
TKD_API tkd_vmp* tkd_vmp_request(uint64_t messageId) TKD_NOEXCEPT;
/* Gives back what tkd_vmp_request answered, one release for each request. */
TKD_API uint32_t tkd_vmp_release(tkd_vmp* player) TKD_NOEXCEPT;
/* The URL is given with each start of the playback and not when the player is requested. */
TKD_API void tkd_vmp_play(tkd_vmp* player, tkd_string* url) TKD_NOEXCEPT;
TKD_API void tkd_vmp_pause(tkd_vmp* player) TKD_NOEXCEPT;
/* In milliseconds, as the parameter says, so scale a slider with the duration from the same
   player's info. */
TKD_API void tkd_vmp_seek(tkd_vmp* player, uint32_t positionMs) TKD_NOEXCEPT;
/* The player has no link. While it is playing, the UI has to ask for this snapshot at intervals. */
TKD_API tkd_vmp_Info tkd_vmp_info(tkd_vmp* player) TKD_NOEXCEPT;
TKD_API void tkd_vmp_loadTranscript(tkd_vmp* player, tkd_string* url) TKD_NOEXCEPT;
/* Load first with tkd_vmp_loadTranscript and watch transcriptState in the info; the text is a view
   of the player. */
TKD_API tkd_EString tkd_vmp_getTranscript(tkd_vmp* player) TKD_NOEXCEPT;
/* Works with the message's id and needs no player. Target path and URL are both strings, with the
   target first. */
TKD_API void tkd_vmp_saveAs(uint64_t messageId, tkd_string* targetPath, tkd_string* url) TKD_NOEXCEPT;

/* Downloader. */
TKD_API tkd_dnl* tkd_dnl_create(tkd_queue* queue) TKD_NOEXCEPT;
/* Set the link, the size limit and the kind before the start, as the last two apply to the next
   started download. */
TKD_API void tkd_dnl_setLink(tkd_dnl* downloader, const tkd_dnl_Link* link) TKD_NOEXCEPT;
TKD_API void tkd_dnl_setRefId(tkd_dnl* downloader, int32_t refId) TKD_NOEXCEPT;
TKD_API int32_t tkd_dnl_refId(tkd_dnl* downloader) TKD_NOEXCEPT;
/* Takes just the URL; where the file ends up is asked afterwards with tkd_dnl_dstPath. */
TKD_API void tkd_dnl_start(tkd_dnl* downloader, tkd_string* url) TKD_NOEXCEPT;
/* The size the next started download may reach, such as the announced size (0: the hard bound). */
TKD_API void tkd_dnl_setMaxSize(tkd_dnl* downloader, uint64_t bytes) TKD_NOEXCEPT;
/* What the next started download's URL is (TKD_URL_*; TKD_URL_PEER unless set): its rules and bound. */
TKD_API void tkd_dnl_setKind(tkd_dnl* downloader, int32_t kind) TKD_NOEXCEPT;
/* Use the file when the state is 200. Before that the path may name a file that is incomplete. */
TKD_API tkd_EString tkd_dnl_dstPath(tkd_dnl* downloader) TKD_NOEXCEPT;
TKD_API tkd_dnl_Status tkd_dnl_status(tkd_dnl* downloader) TKD_NOEXCEPT;
/* Ends the downloader; copy the path first if the file is to be used later, because it was handed
   out as a view. */
TKD_API void tkd_dnl_destroy(tkd_dnl* downloader) TKD_NOEXCEPT;

/* Audio player. */
TKD_API tkd_ap* tkd_ap_create(tkd_string* path) TKD_NOEXCEPT;
TKD_API void tkd_ap_play(tkd_ap* player) TKD_NOEXCEPT;
TKD_API void tkd_ap_pause(tkd_ap* player) TKD_NOEXCEPT;
/* Uses the same unit as duration and position in tkd_ap_Info, so a position read from there can be
   set again unchanged. */
TKD_API void tkd_ap_setTimeMs(tkd_ap* player, uint32_t positionMs) TKD_NOEXCEPT;
/* The UI asks for this while playing, as no callback reports the position or the end. */
TKD_API tkd_ap_Info tkd_ap_info(tkd_ap* player) TKD_NOEXCEPT;
TKD_API void tkd_ap_destroy(tkd_ap* player) TKD_NOEXCEPT;

/* Virtual-background plug-in loader. */
TKD_API void tkd_vbl_startLoad(void) TKD_NOEXCEPT;
/* The loader functions have no handle. There is one loading for the whole process, so cancelling
   it affects each window that waits for it. */
TKD_API void tkd_vbl_cancelLoading(void) TKD_NOEXCEPT;
TKD_API int32_t tkd_vbl_isLoading(void) TKD_NOEXCEPT;
/* A second loading query beside the plain one; use the one that matches how the loading is meant
   to end. */
TKD_API int32_t tkd_vbl_isLoadingTillSuccess(void) TKD_NOEXCEPT;
/* Check this before offering effects, since a finished loading alone does not say that the plug-in
   can be used. */
TKD_API int32_t tkd_vbl_isPluginValid(void) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_vbl_pluginsDir(void) TKD_NOEXCEPT;
TKD_API int32_t tkd_vbl_progress(void) TKD_NOEXCEPT;
TKD_API int32_t tkd_vbl_state(void) TKD_NOEXCEPT;


/* End of: Voicemail player, downloader, audio player bridge and virtual-background plug-ins. */

/* ---- Call bridges: call sessions, the call list, call-peer records, participants, video views,
 * camera previews, display capture, media settings and the audio-device test. ----
 * The call sessions, the call list, the call-peer, participant and start-call records, the media
 * settings, the audio-device test, the display capture, the video views and the camera previews
 * are exported (TKD_API). The families the executable does not export yet are declared with
 * TKD_CSB_API instead, so the export list (lines beginning with TKD_API) leaves them out, while the
 * UI's bindings and the fake native core are generated from them like any other. They become
 * TKD_API lines when their subsystem defines them. */
#define TKD_CSB_API TKD_API

/* One party of a call. */
typedef struct tkd_csb_CallPeerInfo {
    /* The user's id, while the number is given twice below: once for showing and once for
       dialling. */
    uint64_t uid;
    tkd_EString numberDisplay;
    tkd_EString numberValue;
    tkd_EString name;
    tkd_EString avatar;
} tkd_csb_CallPeerInfo;

/* The state words of a call session: three codes and two flag words. */
typedef struct tkd_csb_CallSessionState {
    uint32_t voipSessionId;
    uint32_t status;
    uint32_t unreadCount;
    /* Two separate flag words: this one is about the phone call, the next about the session. The
       same bit can mean different things in them. */
    uint32_t phoneCallFlags;
    uint32_t sessionFlags;
} tkd_csb_CallSessionState;

/* One conference participant; all zero for a bad index or an unknown call id. */
typedef struct tkd_csb_ParticipantInfo {
    /* Participants have their own id and a call id. Muting and dropping take this one, while
       tkd_csb_participantInfoForCallID searches by the other. */
    uint32_t participantId;
    uint32_t callId;
    uint64_t memberId;
    uint32_t state;
    uint32_t reaction;
    uint64_t userId;
    uint64_t contactId;
    uint32_t profileFlags;
    uint32_t memberState;
    tkd_EString displayName;
    tkd_EString numberDisplay;
    tkd_EString numberValue;
    tkd_EString avatarURL;
} tkd_csb_ParticipantInfo;

/* One audio or video device of the media settings. */
typedef struct tkd_msb_DeviceInfo {
    /* The id is what the select functions expect; the name is for the person to read and may occur
       twice. */
    tkd_EString id;
    tkd_EString name;
} tkd_msb_DeviceInfo;

/* One video slot: a tile of the conference view, its screen-sharing slot or the camera preview. */
typedef struct tkd_cvv_SlotInfo {
    /* The id of the picture source. Width and height below describe its frames, so the UI can keep
       the proportions. */
    int64_t textureId;
    uint32_t callId;
    uint32_t width;
    uint32_t height;
    uint32_t unused;
} tkd_cvv_SlotInfo;

/* The visible part of the shared screen. */
typedef struct tkd_cvv_Rect {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
} tkd_cvv_Rect;

/* The remote cursor's shape: encoded image bytes and hot spot; all zero without a shape. */
typedef struct tkd_cvv_CursorShapeInfo {
    const uint8_t* data;
    /* The image is encoded, so this is the number of bytes and not width times height. */
    uint32_t size;
    uint32_t hotSpotX;
    uint32_t hotSpotY;
    uint32_t unused;
} tkd_cvv_CursorShapeInfo;

/* One monitor that can be shared. */
typedef struct tkd_dcb_MonitorInfo {
    /* Signed, because a monitor to the left of or above the main one has negative coordinates on a
       shared desktop. */
    int32_t x;
    int32_t y;
    uint32_t width;
    uint32_t height;
    int64_t textureId;
    tkd_EString name;
} tkd_dcb_MonitorInfo;

/* One shareable item (an application window) of a monitor; all zero for an index out of range. */
typedef struct tkd_dcb_SharedItemInfo {
    tkd_EString name;
    tkd_EString iconSource;
    /* Selecting and toggling use this id. The index the item was read with is valid for reading
       only. */
    uint32_t itemId;
    int32_t selected;
} tkd_dcb_SharedItemInfo;

/* The call-session link: the UI session's instance index (its low 32 bits reach every callback),
 * then nine callbacks in this order. */
typedef void (*tkd_csb_SessionFn)(int32_t index);
/* Adds a reason to the index, while the stopped callback has none; a UI that shows why a call
   ended needs this one. */
typedef void (*tkd_csb_EndedFn)(int32_t index, int32_t reason);
/* Shared by four callbacks. Both the id and the object are given, so a removal can be handled by
   id alone. */
typedef void (*tkd_csb_ParticipantFn)(int32_t index, uint32_t participantId, tkd_cp* participant);
typedef struct tkd_csb_UxLink {
    /* Only the low 32 bits reach the callbacks, where they arrive as a signed number. */
    int64_t index;
    tkd_csb_SessionFn onBridgeReady;
    tkd_csb_SessionFn onSessionInfoChanged;
    tkd_csb_SessionFn onSessionStateChanged;
    tkd_csb_EndedFn onSessionEnded;
    tkd_csb_SessionFn onSessionStopped;
    tkd_csb_ParticipantFn onParticipantAdded;
    tkd_csb_ParticipantFn onParticipantInfoChanged;
    tkd_csb_ParticipantFn onParticipantStateChanged;
    tkd_csb_ParticipantFn onParticipantRemoved;
} tkd_csb_UxLink;

/* The call-list link: the UI list's instance index, then the new-call and call-finished
 * callbacks (index, session number, the call's bridge). */
typedef void (*tkd_csl_CallFn)(int32_t index, uint32_t sessionNumber, tkd_csb* bridge);
/* Both callbacks have the same type. The bridge passed to the finished callback is the one the UI
   has to let go of. */
typedef struct tkd_csl_UxLink {
    int64_t index;
    tkd_csl_CallFn onNewCall;
    tkd_csl_CallFn onCallFinished;
} tkd_csl_UxLink;

/* The media-settings link: the instance index, then the state callback. */
typedef void (*tkd_msb_StateFn)(int32_t index);
/* Reports that something changed without naming it, so read devices, volumes and selections again. */
typedef struct tkd_msb_UxLink {
    int64_t index;
    tkd_msb_StateFn onStateChanged;
} tkd_msb_UxLink;

/* The display-capture link: the instance index, then three callbacks; the last one carries the
 * monitor index. */
typedef void (*tkd_dcb_InfoFn)(int32_t index);
/* Adds the monitor's index, so that just this monitor's items need to be read again. */
typedef void (*tkd_dcb_ItemsFn)(int32_t index, int32_t monitor);
typedef struct tkd_dcb_UxLink {
    int64_t index;
    tkd_dcb_InfoFn onInfoChanged;
    tkd_dcb_InfoFn onMonitorsChanged;
    tkd_dcb_ItemsFn onSharedItemsChanged;
} tkd_dcb_UxLink;

/* 8 + 4 x 16 = 72. */
TKD_STATIC_ASSERT(sizeof(tkd_csb_CallPeerInfo) == 72, "tkd_csb_CallPeerInfo is 72 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_csb_CallPeerInfo, numberDisplay) == 8, "CallPeerInfo.numberDisplay at 8");
TKD_STATIC_ASSERT(offsetof(tkd_csb_CallPeerInfo, numberValue) == 24, "CallPeerInfo.numberValue at 24");
TKD_STATIC_ASSERT(offsetof(tkd_csb_CallPeerInfo, name) == 40, "CallPeerInfo.name at 40");
TKD_STATIC_ASSERT(offsetof(tkd_csb_CallPeerInfo, avatar) == 56, "CallPeerInfo.avatar at 56");
/* Five 4-byte words. Nothing in it needs 8-byte alignment, so the size stays at 20 without a
   filler. */
TKD_STATIC_ASSERT(sizeof(tkd_csb_CallSessionState) == 20, "tkd_csb_CallSessionState is 20 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_csb_CallSessionState, sessionFlags) == 16, "CallSessionState.sessionFlags at 16");
/* Two words, an id, two words, two ids, two words and four views: 8 + 8 + 8 + 16 + 8 + 64 = 112. */
TKD_STATIC_ASSERT(sizeof(tkd_csb_ParticipantInfo) == 112, "tkd_csb_ParticipantInfo is 112 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_csb_ParticipantInfo, memberId) == 8, "ParticipantInfo.memberId at 8");
TKD_STATIC_ASSERT(offsetof(tkd_csb_ParticipantInfo, state) == 16, "ParticipantInfo.state at 16");
TKD_STATIC_ASSERT(offsetof(tkd_csb_ParticipantInfo, userId) == 24, "ParticipantInfo.userId at 24");
TKD_STATIC_ASSERT(offsetof(tkd_csb_ParticipantInfo, contactId) == 32, "ParticipantInfo.contactId at 32");
TKD_STATIC_ASSERT(offsetof(tkd_csb_ParticipantInfo, profileFlags) == 40, "ParticipantInfo.profileFlags at 40");
TKD_STATIC_ASSERT(offsetof(tkd_csb_ParticipantInfo, displayName) == 48, "ParticipantInfo.displayName at 48");
TKD_STATIC_ASSERT(offsetof(tkd_csb_ParticipantInfo, numberDisplay) == 64, "ParticipantInfo.numberDisplay at 64");
TKD_STATIC_ASSERT(offsetof(tkd_csb_ParticipantInfo, numberValue) == 80, "ParticipantInfo.numberValue at 80");
TKD_STATIC_ASSERT(offsetof(tkd_csb_ParticipantInfo, avatarURL) == 96, "ParticipantInfo.avatarURL at 96");
TKD_STATIC_ASSERT(sizeof(tkd_msb_DeviceInfo) == 32, "tkd_msb_DeviceInfo is 32 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_msb_DeviceInfo, name) == 16, "DeviceInfo.name at 16");
TKD_STATIC_ASSERT(sizeof(tkd_cvv_SlotInfo) == 24, "tkd_cvv_SlotInfo is 24 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_cvv_SlotInfo, callId) == 8, "SlotInfo.callId at 8");
TKD_STATIC_ASSERT(offsetof(tkd_cvv_SlotInfo, height) == 16, "SlotInfo.height at 16");
TKD_STATIC_ASSERT(sizeof(tkd_cvv_Rect) == 16, "tkd_cvv_Rect is 16 bytes");
/* A pointer and four 32-bit words: 8 + 16 = 24. */
TKD_STATIC_ASSERT(sizeof(tkd_cvv_CursorShapeInfo) == 24, "tkd_cvv_CursorShapeInfo is 24 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_cvv_CursorShapeInfo, size) == 8, "CursorShapeInfo.size at 8");
TKD_STATIC_ASSERT(offsetof(tkd_cvv_CursorShapeInfo, hotSpotY) == 16, "CursorShapeInfo.hotSpotY at 16");
/* Four 32-bit words, the texture id and one view: 16 + 8 + 16 = 40. */
TKD_STATIC_ASSERT(sizeof(tkd_dcb_MonitorInfo) == 40, "tkd_dcb_MonitorInfo is 40 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_dcb_MonitorInfo, textureId) == 16, "MonitorInfo.textureId at 16");
TKD_STATIC_ASSERT(offsetof(tkd_dcb_MonitorInfo, name) == 24, "MonitorInfo.name at 24");
/* Also 40 bytes but with the views in front, so the size alone would not tell it from the monitor
   record. */
TKD_STATIC_ASSERT(sizeof(tkd_dcb_SharedItemInfo) == 40, "tkd_dcb_SharedItemInfo is 40 bytes");
TKD_STATIC_ASSERT(offsetof(tkd_dcb_SharedItemInfo, itemId) == 32, "SharedItemInfo.itemId at 32");
TKD_STATIC_ASSERT(offsetof(tkd_dcb_SharedItemInfo, selected) == 36, "SharedItemInfo.selected at 36");
TKD_STATIC_ASSERT(sizeof(tkd_csb_UxLink) == 80, "tkd_csb_UxLink is ten 8-byte slots");
/* The fourth callback: 8 + 3 x 8 = 32. It is the one with a different signature among the session
   callbacks, so a shift here would be harmful. */
TKD_STATIC_ASSERT(offsetof(tkd_csb_UxLink, onSessionEnded) == 32, "tkd_csb_UxLink.onSessionEnded at 32");
/* The last of nine callbacks: 8 + 8 x 8 = 72. */
TKD_STATIC_ASSERT(offsetof(tkd_csb_UxLink, onParticipantRemoved) == 72, "tkd_csb_UxLink.onParticipantRemoved at 72");
TKD_STATIC_ASSERT(sizeof(tkd_csl_UxLink) == 24, "tkd_csl_UxLink is three 8-byte slots");
TKD_STATIC_ASSERT(sizeof(tkd_msb_UxLink) == 16, "tkd_msb_UxLink is two 8-byte slots");
TKD_STATIC_ASSERT(sizeof(tkd_dcb_UxLink) == 32, "tkd_dcb_UxLink is 32 bytes");

/* Call-peer records of a new call: filled through scratch strings (swapped in), handed to
 * tkd_csl_start or tkd_csb_addCall, then freed by the caller. */
TKD_API tkd_cpi* tkd_cpi_create(void) TKD_NOEXCEPT;
TKD_API void tkd_cpi_setUID(tkd_cpi* peer, uint64_t uid) TKD_NOEXCEPT;
/* The form to show; the form to dial has its own function below. Both take a string of the same
   type, so a mix-up is not noticed by the compiler. */
TKD_API void tkd_cpi_swapNumberDisplay(tkd_cpi* peer, tkd_string* str) TKD_NOEXCEPT;
TKD_API void tkd_cpi_swapNumberValue(tkd_cpi* peer, tkd_string* str) TKD_NOEXCEPT;
TKD_API void tkd_cpi_swapName(tkd_cpi* peer, tkd_string* str) TKD_NOEXCEPT;
TKD_API void tkd_cpi_swapAvatar(tkd_cpi* peer, tkd_string* str) TKD_NOEXCEPT;
/* The caller frees both records of a started call, the one for itself and the one for the other
   party. */
TKD_API void tkd_cpi_destroy(tkd_cpi* peer) TKD_NOEXCEPT;
/* A participant object handed to a participant callback. */
TKD_API tkd_csb_ParticipantInfo tkd_cp_info(tkd_cp* participant) TKD_NOEXCEPT;
/* The start-call SIP record: three strings (SBC URL, dial string, own name), filled by swaps. */
TKD_API tkd_sci* tkd_sci_create(void) TKD_NOEXCEPT;
TKD_API void tkd_sci_destroy(tkd_sci* record) TKD_NOEXCEPT;
/* The three swaps of this record are independent; strings that were not set stay as they were at
   creation. */
TKD_API void tkd_sci_swapSbcURL(tkd_sci* record, tkd_string* str) TKD_NOEXCEPT;
TKD_API void tkd_sci_swapDid(tkd_sci* record, tkd_string* str) TKD_NOEXCEPT;
TKD_API void tkd_sci_swapMyName(tkd_sci* record, tkd_string* str) TKD_NOEXCEPT;

/* The call list of a window. isActive: always 1 from the UI. */
TKD_API tkd_csl* tkd_csl_create(tkd_queue* queue) TKD_NOEXCEPT;
/* Empties and unregisters the list, then drops the caller's reference. */
TKD_API void tkd_csl_destroy(tkd_csl* list) TKD_NOEXCEPT;
/* Set it right after creating the list, so that no incoming call is missed. */
TKD_API void tkd_csl_setLink(tkd_csl* list, const tkd_csl_UxLink* link) TKD_NOEXCEPT;
/* The link's index; 0 until set. */
TKD_API int32_t tkd_csl_refId(tkd_csl* list) TKD_NOEXCEPT;
TKD_API void tkd_csl_setRefId(tkd_csl* list, int32_t refId) TKD_NOEXCEPT;
TKD_API uint32_t tkd_csl_callsCount(tkd_csl* list) TKD_NOEXCEPT;
/* By position, from 0 to callsCount - 1. The position of a call can change when another one ends. */
TKD_API tkd_csb* tkd_csl_call(tkd_csl* list, uint32_t index) TKD_NOEXCEPT;
/* Both parties have the same type, first the caller's own side and then the other. The flags after
   them are plain integers, so their order needs care as well. */
TKD_API tkd_csb* tkd_csl_start(tkd_csl* list, tkd_cpi* from, tkd_cpi* to, int32_t isMeeting, int32_t withVideo, int32_t isActive, uint32_t transferCallId) TKD_NOEXCEPT;
/* Not implemented: logs and answers null. */
TKD_API tkd_csb* tkd_csl_startConfCall(void) TKD_NOEXCEPT;

/* One call's bridge. tkd_csb_create makes one on the queue (index -1, no callbacks) whose one
 * reference the caller holds; tkd_csb_joinToSession attaches it to a session by number. */
TKD_API tkd_csb* tkd_csb_create(tkd_queue* queue) TKD_NOEXCEPT;
/* The number is what the list's callbacks bring as the session number, though it is signed here. */
TKD_API void tkd_csb_joinToSession(tkd_csb* session, int32_t sessionNumber) TKD_NOEXCEPT;
/* Not implemented: logs. */
TKD_API void tkd_csb_startConfCall(void) TKD_NOEXCEPT;
/* That participant's state word; 0 when there is no such participant. */
TKD_API uint32_t tkd_csb_participantState(tkd_csb* session, int32_t participantId) TKD_NOEXCEPT;
/* 1 when the chat's id is the call's chat id; 0 for a null chat. */
TKD_API int32_t tkd_csb_testChat(tkd_csb* session, tkd_zaz_chat* chat) TKD_NOEXCEPT;
TKD_API void tkd_csb_setLink(tkd_csb* session, const tkd_csb_UxLink* link) TKD_NOEXCEPT;
/* Gives the bridge the user session, which it does not get at creation. */
TKD_API void tkd_csb_setUserSession(tkd_csb* session, tkd_us* userSession) TKD_NOEXCEPT;
TKD_API int32_t tkd_csb_refId(tkd_csb* session) TKD_NOEXCEPT;
TKD_API void tkd_csb_setRefId(tkd_csb* session, int32_t refId) TKD_NOEXCEPT;
/* The bridge's object number, not to be confused with the session's id that follows. */
TKD_API uint32_t tkd_csb_objectId(tkd_csb* session) TKD_NOEXCEPT;
TKD_API uint32_t tkd_csb_sessionId(tkd_csb* session) TKD_NOEXCEPT;
TKD_API uint64_t tkd_csb_phoneCallId(tkd_csb* session) TKD_NOEXCEPT;
TKD_API uint64_t tkd_csb_meetingId(tkd_csb* session) TKD_NOEXCEPT;
TKD_API uint64_t tkd_csb_bridgeId(tkd_csb* session) TKD_NOEXCEPT;
TKD_API uint32_t tkd_csb_callDirection(tkd_csb* session) TKD_NOEXCEPT;
/* Uses the same record as the other party, so one piece of UI code can show either side. */
TKD_API tkd_csb_CallPeerInfo tkd_csb_localInfo(tkd_csb* session) TKD_NOEXCEPT;
TKD_API tkd_csb_CallPeerInfo tkd_csb_peerInfo(tkd_csb* session) TKD_NOEXCEPT;
/* All five words come from one call, so they belong to the same moment. */
TKD_API tkd_csb_CallSessionState tkd_csb_sessionState(tkd_csb* session) TKD_NOEXCEPT;
TKD_API int32_t tkd_csb_isChatCall(tkd_csb* session) TKD_NOEXCEPT;
TKD_API int32_t tkd_csb_participantsCount(tkd_csb* session) TKD_NOEXCEPT;
/* By position in the list, while the next function searches by call id. A record of all zeros
   means that there was no match. */
TKD_API tkd_csb_ParticipantInfo tkd_csb_participantInfo(tkd_csb* session, int32_t index) TKD_NOEXCEPT;
TKD_API tkd_csb_ParticipantInfo tkd_csb_participantInfoForCallID(tkd_csb* session, uint32_t callId) TKD_NOEXCEPT;
/* Takes a call-peer record filled as for a new call; the caller frees it afterwards. */
TKD_API void tkd_csb_addCall(tkd_csb* session, tkd_cpi* peer) TKD_NOEXCEPT;
TKD_API void tkd_csb_markAsHostCall(tkd_csb* session) TKD_NOEXCEPT;
TKD_API void tkd_csb_upgradeToGroup(tkd_csb* session) TKD_NOEXCEPT;
TKD_API void tkd_csb_hungup(tkd_csb* session) TKD_NOEXCEPT;
TKD_API void tkd_csb_turnActiveFlag(tkd_csb* session, int32_t on) TKD_NOEXCEPT;
/* Sets the state instead of flipping it, so the UI should take the present state from the
   session's flags. */
TKD_API void tkd_csb_turnHold(tkd_csb* session, int32_t on) TKD_NOEXCEPT;
TKD_API void tkd_csb_selfMute(tkd_csb* session, int32_t on) TKD_NOEXCEPT;
TKD_API void tkd_csb_requestViewer(tkd_csb* session, int32_t want) TKD_NOEXCEPT;
TKD_API void tkd_csb_accept(tkd_csb* session, int32_t isTransfer) TKD_NOEXCEPT;
/* Names the participant by id, not by position in the list. */
TKD_API void tkd_csb_participantMute(tkd_csb* session, uint32_t participantId, int32_t mute) TKD_NOEXCEPT;
TKD_API void tkd_csb_dropParticipant(tkd_csb* session, uint32_t participantId) TKD_NOEXCEPT;
/* The other session is a 32-bit id and the meeting a 64-bit one. */
TKD_API void tkd_csb_merge(tkd_csb* session, uint32_t otherSessionId, uint64_t meetingId) TKD_NOEXCEPT;
/* The screen-sharing list: each entry holds an id in bits 0-27 and a 4-bit state in bits 32-35. */
TKD_API int32_t tkd_csb_asnRefresh(tkd_csb* session) TKD_NOEXCEPT;
/* Refresh first, then read the size and the data together, before anything refreshes the list
   again. */
TKD_API uint32_t tkd_csb_asnSize(tkd_csb* session) TKD_NOEXCEPT;
/* Entry 0x300000005 has the id 5 (value & 0x0FFFFFFF) and the state 3 (value >> 32 & 0xF). Mask
   the id, as bits 28 to 31 are not part of it. */
TKD_API const uint64_t* tkd_csb_asnData(tkd_csb* session) TKD_NOEXCEPT;
TKD_API void tkd_csb_destroy(tkd_csb* session) TKD_NOEXCEPT;
/* A second way to end a handle beside destroy. The reference from tkd_csb_create is to be given
   back once, not through both. */
TKD_API void tkd_csb_release(tkd_csb* session) TKD_NOEXCEPT;
TKD_API void tkd_csb_ackStart(tkd_csb* session) TKD_NOEXCEPT;
/* Needs the client as well, because the call knows its chat by id and the chat object belongs to
   the client. */
TKD_API tkd_zaz_chat* tkd_csb_chat(tkd_csb* session, tkd_zaz_cli* client) TKD_NOEXCEPT;
TKD_API void tkd_csb_completeTransfer(tkd_csb* session, uint32_t callId) TKD_NOEXCEPT;
TKD_API int64_t tkd_csb_cost(tkd_csb* session) TKD_NOEXCEPT;
TKD_API int32_t tkd_csb_isHaveChat(tkd_csb* session) TKD_NOEXCEPT;
TKD_API int32_t tkd_csb_isHaveMutedVoice(tkd_csb* session) TKD_NOEXCEPT;
TKD_API int32_t tkd_csb_isHaveNoise(tkd_csb* session) TKD_NOEXCEPT;
/* A value to be asked for repeatedly while a level meter is shown; no callback of the link reports
   it. */
TKD_API int32_t tkd_csb_micLevel(tkd_csb* session) TKD_NOEXCEPT;
TKD_API void tkd_csb_openChat(tkd_csb* session) TKD_NOEXCEPT;
/* The digits come as one string, so several tones can be sent with a single call. */
TKD_API void tkd_csb_sendDTMF(tkd_csb* session, tkd_string* digits) TKD_NOEXCEPT;
TKD_API void tkd_csb_setASQuolity(tkd_csb* session, int32_t quality) TKD_NOEXCEPT;
TKD_API void tkd_csb_setReaction(tkd_csb* session, uint32_t reaction) TKD_NOEXCEPT;
TKD_API void tkd_csb_setSlotsConfig(tkd_csb* session, int32_t sideBar, uint32_t slots, uint32_t quality) TKD_NOEXCEPT;
TKD_API void tkd_csb_setUnreadMessages(tkd_csb* session, uint32_t count) TKD_NOEXCEPT;
/* Connects a video view with the call. View and call are created and destroyed separately. */
TKD_API void tkd_csb_setVideoView(tkd_csb* session, tkd_cvv* view) TKD_NOEXCEPT;
TKD_API void tkd_csb_showAS(tkd_csb* session, int32_t on) TKD_NOEXCEPT;
/* Needs a display capture in which the monitor or windows have already been chosen. */
TKD_API void tkd_csb_startScreenSharing(tkd_csb* session, tkd_dcb* capture) TKD_NOEXCEPT;
TKD_API uint64_t tkd_csb_startTime(tkd_csb* session) TKD_NOEXCEPT;
TKD_API void tkd_csb_stopScreenShaering(tkd_csb* session) TKD_NOEXCEPT;
TKD_API uint32_t tkd_csb_transferCallId(tkd_csb* session) TKD_NOEXCEPT;
/* Starts from a number as text. tkd_csb_completeTransfer works on a call that exists already and
   takes its id. */
TKD_API void tkd_csb_transferToNumber(tkd_csb* session, tkd_string* number) TKD_NOEXCEPT;
TKD_API void tkd_csb_turnAudio(tkd_csb* session, int32_t on) TKD_NOEXCEPT;
TKD_API void tkd_csb_turnRecording(tkd_csb* session, int32_t on) TKD_NOEXCEPT;
TKD_API void tkd_csb_turnWebCam(tkd_csb* session, int32_t on) TKD_NOEXCEPT;

/* Conference video view. */
TKD_API tkd_cvv* tkd_cvv_create(tkd_window* window) TKD_NOEXCEPT;
TKD_API tkd_cvv_CursorShapeInfo tkd_cvv_cursorShapeInfo(tkd_cvv* view) TKD_NOEXCEPT;
TKD_API void tkd_cvv_destroy(tkd_cvv* view) TKD_NOEXCEPT;
TKD_API uint64_t tkd_cvv_nextCursorPos(tkd_cvv* view) TKD_NOEXCEPT;
/* Call this before reading the slots, so that count and slot records describe the same state. */
TKD_API int32_t tkd_cvv_refresh(tkd_cvv* view) TKD_NOEXCEPT;
TKD_API int32_t tkd_cvv_slotsCount(tkd_cvv* view) TKD_NOEXCEPT;
/* The slot number is unsigned, while the count is signed. Tiles are read here; the shared screen
   has its own function below. */
TKD_API tkd_cvv_SlotInfo tkd_cvv_slotsInfo(tkd_cvv* view, uint32_t slot) TKD_NOEXCEPT;
TKD_API tkd_cvv_SlotInfo tkd_cvv_ssSlotInfo(tkd_cvv* view) TKD_NOEXCEPT;
/* The part of the shared screen that can be seen, to be applied to the picture of the
   screen-sharing slot. */
TKD_API tkd_cvv_Rect tkd_cvv_ssVisibleRect(tkd_cvv* view) TKD_NOEXCEPT;

/* Camera preview. effectFailed: 1 while the chosen background effect could not start, so the
 * camera stays off. */
TKD_API void tkd_vpc_attachToCall(tkd_vpc* preview, uint32_t callId) TKD_NOEXCEPT;
/* Takes the window's id, while the conference view takes the window's handle. */
TKD_API tkd_vpc* tkd_vpc_create(uint32_t windowId) TKD_NOEXCEPT;
TKD_API void tkd_vpc_destroy(tkd_vpc* preview) TKD_NOEXCEPT;
TKD_API int32_t tkd_vpc_effectFailed(tkd_vpc* preview) TKD_NOEXCEPT;
/* Uses the slot record of the conference view, so the same drawing code can show the preview. */
TKD_API tkd_cvv_SlotInfo tkd_vpc_info(tkd_vpc* preview) TKD_NOEXCEPT;
TKD_API int32_t tkd_vpc_refresh(tkd_vpc* preview) TKD_NOEXCEPT;

/* Display capture for screen sharing. */
TKD_API tkd_dcb* tkd_dcb_create(tkd_queue* queue, uint32_t windowId, const tkd_dcb_UxLink* link, int32_t singleItems) TKD_NOEXCEPT;
/* End the sharing that uses the capture first, then the capture itself. */
TKD_API void tkd_dcb_destroy(tkd_dcb* capture) TKD_NOEXCEPT;
TKD_API int32_t tkd_dcb_isSISMode(void) TKD_NOEXCEPT;
TKD_API int32_t tkd_dcb_isSelectNewWindows(tkd_dcb* capture) TKD_NOEXCEPT;
/* From 0 to monitorsCount - 1, after the monitors have been requested and the link has reported
   them. */
TKD_API tkd_dcb_MonitorInfo tkd_dcb_monitorInfo(tkd_dcb* capture, uint32_t monitor) TKD_NOEXCEPT;
TKD_API uint32_t tkd_dcb_monitorsCount(tkd_dcb* capture) TKD_NOEXCEPT;
TKD_API int32_t tkd_dcb_refId(tkd_dcb* capture) TKD_NOEXCEPT;
TKD_API int32_t tkd_dcb_refreshPreview(tkd_dcb* capture) TKD_NOEXCEPT;
TKD_API void tkd_dcb_requestMonitors(tkd_dcb* capture) TKD_NOEXCEPT;
/* The answer comes through onSharedItemsChanged with the same monitor index. The last flag asks
   for the items once more. */
TKD_API void tkd_dcb_requestSharedItems(tkd_dcb* capture, uint32_t monitor, int32_t again) TKD_NOEXCEPT;
TKD_API void tkd_dcb_selectAllitemsOnMonitor(tkd_dcb* capture, int32_t monitor) TKD_NOEXCEPT;
TKD_API void tkd_dcb_selectMonitor(tkd_dcb* capture, int32_t monitor) TKD_NOEXCEPT;
/* Chooses one item by its id, whereas toggling below changes one item and leaves the others as
   they are. */
TKD_API void tkd_dcb_selectSingleItem(tkd_dcb* capture, uint32_t itemId) TKD_NOEXCEPT;
/* Signed, unlike the monitor index used for reading, so compare with care. */
TKD_API int32_t tkd_dcb_selectedMonitorIndex(tkd_dcb* capture) TKD_NOEXCEPT;
TKD_API void tkd_dcb_setRefId(tkd_dcb* capture, int32_t refId) TKD_NOEXCEPT;
/* Decides whether windows opened later join the shared ones, which matters for what others get to
   see. */
TKD_API void tkd_dcb_setSelectNewWindows(tkd_dcb* capture, int32_t on) TKD_NOEXCEPT;
/* Monitor first and item second; both are positions of the same type. Use the itemId of the answer
   for selecting. */
TKD_API tkd_dcb_SharedItemInfo tkd_dcb_sharedItem(tkd_dcb* capture, uint32_t monitor, uint32_t item) TKD_NOEXCEPT;
TKD_API uint32_t tkd_dcb_sharedItemsCount(tkd_dcb* capture, uint32_t monitor) TKD_NOEXCEPT;
TKD_API void tkd_dcb_togleSharedItem(tkd_dcb* capture, uint32_t itemId) TKD_NOEXCEPT;

/* Media settings of a window. flag: always 0 from the UI. */
TKD_API tkd_msb_DeviceInfo tkd_msb_audioInDevice(tkd_msb* settings, uint32_t index) TKD_NOEXCEPT;
TKD_API uint32_t tkd_msb_audioInDevicesCount(tkd_msb* settings) TKD_NOEXCEPT;
TKD_API tkd_msb_DeviceInfo tkd_msb_audioOutDevice(tkd_msb* settings, uint32_t index) TKD_NOEXCEPT;
TKD_API uint32_t tkd_msb_audioOutDevicesCount(tkd_msb* settings) TKD_NOEXCEPT;
/* The link is given at creation, so state changes can be reported from the start. */
TKD_API tkd_msb* tkd_msb_create(tkd_queue* queue, const tkd_msb_UxLink* link, int32_t flag) TKD_NOEXCEPT;
/* Current devices are given by id and by name in two functions; compare by id when marking the
   entry in a list. */
TKD_API tkd_EString tkd_msb_currentAudioInDeviceId(tkd_msb* settings) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_msb_currentAudioInDeviceName(tkd_msb* settings) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_msb_currentAudioOutDeviceId(tkd_msb* settings) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_msb_currentAudioOutDeviceName(tkd_msb* settings) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_msb_currentVideoInDeviceId(tkd_msb* settings) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_msb_currentVideoInDeviceName(tkd_msb* settings) TKD_NOEXCEPT;
TKD_API tkd_EString tkd_msb_currentVirtualBackgroundEffect(tkd_msb* settings) TKD_NOEXCEPT;
TKD_API void tkd_msb_destroy(tkd_msb* settings) TKD_NOEXCEPT;
TKD_API int32_t tkd_msb_getRefId(tkd_msb* settings) TKD_NOEXCEPT;
TKD_API int32_t tkd_msb_inDeviceVolume(tkd_msb* settings) TKD_NOEXCEPT;
/* When the automatic adjustment is on, the input volume may change without the person's doing, so
   read it again instead of keeping it. */
TKD_API int32_t tkd_msb_isAutomaticAdjustLevelOn(tkd_msb* settings) TKD_NOEXCEPT;
TKD_API int32_t tkd_msb_noiseReduction(tkd_msb* settings) TKD_NOEXCEPT;
TKD_API int32_t tkd_msb_outDeviceVolume(tkd_msb* settings) TKD_NOEXCEPT;
TKD_API void tkd_msb_refresh(tkd_msb* settings) TKD_NOEXCEPT;
/* Expects the id from tkd_msb_DeviceInfo, not the name and not the position. */
TKD_API void tkd_msb_selectAudioInDevice(tkd_msb* settings, tkd_string* id) TKD_NOEXCEPT;
TKD_API void tkd_msb_selectAudioOutDevice(tkd_msb* settings, tkd_string* id) TKD_NOEXCEPT;
TKD_API void tkd_msb_selectVideoInDevice(tkd_msb* settings, tkd_string* id) TKD_NOEXCEPT;
/* Effects are chosen by name, unlike devices. The same text comes back from
   tkd_msb_currentVirtualBackgroundEffect. */
TKD_API void tkd_msb_selectVirtualBackgroundEffect(tkd_msb* settings, tkd_string* name) TKD_NOEXCEPT;
TKD_API void tkd_msb_setAutomaticAdjustLevel(tkd_msb* settings, int32_t on) TKD_NOEXCEPT;
TKD_API void tkd_msb_setInDeviceVolume(tkd_msb* settings, int32_t volume) TKD_NOEXCEPT;
TKD_API void tkd_msb_setNoiseReduction(tkd_msb* settings, int32_t on) TKD_NOEXCEPT;
TKD_API void tkd_msb_setOutDeviceVolume(tkd_msb* settings, int32_t volume) TKD_NOEXCEPT;
TKD_API void tkd_msb_setRefId(tkd_msb* settings, int32_t refId) TKD_NOEXCEPT;
/* Cameras have a list of their own, with its own count below. */
TKD_API tkd_msb_DeviceInfo tkd_msb_videoInDevice(tkd_msb* settings, uint32_t index) TKD_NOEXCEPT;
TKD_API uint32_t tkd_msb_videoInDevicesCount(tkd_msb* settings) TKD_NOEXCEPT;

/* Audio-device test. */
TKD_API tkd_apc* tkd_apc_create(void) TKD_NOEXCEPT;
/* End the test when its page closes, as it uses microphone and loudspeaker of its own accord apart
   from a call. */
TKD_API void tkd_apc_destroy(tkd_apc* test) TKD_NOEXCEPT;
/* The test has no link, so both levels are asked for at intervals while the meters are shown. */
TKD_API uint32_t tkd_apc_micLevel(tkd_apc* test) TKD_NOEXCEPT;
TKD_API void tkd_apc_setInDevice(tkd_apc* test, tkd_string* id) TKD_NOEXCEPT;
TKD_API void tkd_apc_setOutDevice(tkd_apc* test, tkd_string* id) TKD_NOEXCEPT;
TKD_API uint32_t tkd_apc_speakerLevel(tkd_apc* test) TKD_NOEXCEPT;
/* Names the device to be tried directly, so a loudspeaker can be tested without being selected
   first. */
TKD_API void tkd_apc_testOutDevice(tkd_apc* test, tkd_string* id) TKD_NOEXCEPT;

/* ---- End of the call bridges. ---- */

#endif /* TKD_API_H */
