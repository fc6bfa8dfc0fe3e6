#ifndef TKAPP_HOST_H
#define TKAPP_HOST_H
/* The C interface between the desktop host and the UI module (data/libapp.so).
 *
 * The host loads the module with dlopen(RTLD_NOW | RTLD_LOCAL) and looks up the four entry
 * points below. Each host window makes one module instance; the instance keeps all its state
 * inside (no module globals) and runs on the GUI thread only. It creates exactly one child
 * QWidget of the parent it is given; the host reports the instance ready after that widget's
 * first paint.
 *
 * Messages on a channel are encoded with the method channel's codec. Every delivery is queued:
 * send() returns before the host reads the message, and tkapp_onMethod runs from the host's
 * event loop, never inside a call of the module into the host. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TKAPP_HOST_VERSION 3

/* Receives the encoded reply to one message (size 0: not implemented). Called once, later, on
 * the GUI thread; context is the value given with the message. */
typedef void (*tkapp_ReplyFn)(void* context, const uint8_t* data, int32_t size);

/* 8-bit pixels of one texture frame in bytes B, G, R, A (the word 0xAARRGGBB on a little-endian
 * host: Qt's RGB32, opaque), rows of stride bytes. */
typedef struct tkapp_Pixels {
    const uint8_t* data;
    int32_t width;
    int32_t height;
    int32_t stride;
} tkapp_Pixels;

typedef struct tkapp_HostTable {
    uint32_t version; /* TKAPP_HOST_VERSION */
    void* host;       /* passed back with every call */
    /* Id of the window this instance runs in (1 = main window). */
    uint32_t windowId;
    /* Queues an encoded message for the host's receiver of channel. reply may be null (no answer
     * awaited); otherwise it is called once with replyContext and the answer. */
    void (*send)(void* host, const char* channel, const uint8_t* data, int32_t size,
                 tkapp_ReplyFn reply, void* replyContext);
    /* Copies the latest frame of texture id into the host's buffer of that texture and fills
     * pixels; the buffer stays valid until releaseTexture. 0 when the texture has no frame. */
    int32_t (*copyTexture)(void* host, int64_t id, tkapp_Pixels* pixels);
    void (*releaseTexture)(void* host, int64_t id);
    /* The executable's setting text of name (UTF-8, e.g. "TK_WEB_SITE_URL"): copies at most
     * capacity bytes of it into buffer (no terminator) and returns its whole length in bytes, or
     * -1 when the host has no such setting. Null when the host offers no settings. */
    int32_t (*setting)(void* host, const char* name, char* buffer, int32_t capacity);
} tkapp_HostTable;

typedef struct tkapp_Instance tkapp_Instance;

/* Makes the instance of one window. table stays valid until tkapp_destroy; parent is the
 * window's QWidget*; argv holds the window's entry arguments (UTF-8). Null on failure. */
typedef tkapp_Instance* (*tkapp_CreateFn)(const tkapp_HostTable* table, void* parent, int32_t argc,
                                         const char* const* argv);
/* One encoded message from the host on channel; the instance answers through reply. */
typedef void (*tkapp_OnMethodFn)(tkapp_Instance* instance, const char* channel, const uint8_t* data,
                                 int32_t size, tkapp_ReplyFn reply, void* replyContext);
/* A new frame of texture id is available (copy it with copyTexture). */
typedef void (*tkapp_OnTextureFrameFn)(tkapp_Instance* instance, int64_t id);
/* Ends the instance; its widget is deleted by the instance or with its parent. */
typedef void (*tkapp_DestroyFn)(tkapp_Instance* instance);

#define TKAPP_CREATE "tkapp_create"
#define TKAPP_ON_METHOD "tkapp_onMethod"
#define TKAPP_ON_TEXTURE_FRAME "tkapp_onTextureFrame"
#define TKAPP_DESTROY "tkapp_destroy"

#ifdef __cplusplus
}
#endif

#endif /* TKAPP_HOST_H */
