/* The test virtual-background plug-in: it paints the luma plane one value per effect (none 50,
 * blur 100, image 200) and the first U byte 1 when the last setEffect came from the worker "VB"
 * (which process runs on), else 0; the rest of the chroma is left. Built twice: complete, and without setEffect
 * (VB_TEST_NO_SET_EFFECT) to show a plug-in that lacks an export. */
#define _GNU_SOURCE
#include <pthread.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#define VB_EXPORT __attribute__((visibility("default")))

typedef struct {
    uint8_t* y;
    uint16_t strideY;
    uint8_t pad0[6];
    uint8_t* u;
    uint16_t strideU;
    uint8_t pad1[6];
    uint8_t* v;
    uint16_t strideV;
    uint16_t width;
    uint16_t height;
    uint8_t pad2[2];
} VBFrame;

typedef struct {
    /* setEffect may come from another thread while process runs. */
    _Atomic int32_t effect;
    _Atomic int effectFromWorker;
    int stopped;
} VBInstance;

VB_EXPORT void* init(const char* modelPath)
{
    /* No model, no instance: how a plug-in reports that it cannot run. */
    if (!modelPath || !*modelPath) return NULL;
    VBInstance* vb = calloc(1, sizeof(VBInstance));
    if (vb) vb->effect = 1;
    return vb;
}

VB_EXPORT void start(void) {}

VB_EXPORT void stop(void* handle)
{
    if (handle) ((VBInstance*)handle)->stopped = 1;
}

VB_EXPORT void destroy(void* handle)
{
    free(handle);
}

#ifndef VB_TEST_NO_SET_EFFECT
VB_EXPORT void setEffect(void* handle, int32_t effect, const char* imagePath)
{
    (void)imagePath;
    if (!handle) return;
    char name[16] = "";
    pthread_getname_np(pthread_self(), name, sizeof name);
    ((VBInstance*)handle)->effectFromWorker = strcmp(name, "VB") == 0;
    ((VBInstance*)handle)->effect = effect;
}
#endif

VB_EXPORT void process(void* handle, VBFrame* frame)
{
    if (!handle || !frame || !frame->y) return;
    const VBInstance* vb = handle;
    const uint8_t luma = vb->effect == 2 ? 100 : vb->effect == 3 ? 200 : 50;
    for (uint16_t row = 0; row < frame->height; ++row)
        memset(frame->y + (size_t)row * frame->strideY, luma, frame->width);
    if (frame->u && frame->width > 0) frame->u[0] = vb->effectFromWorker ? 1 : 0;
}
