#pragma once
// TextureRegistrar: the textures of one window's UI instance by id (from 1, never reused). The
// instance takes a picture by id through the host table's copy and gives it back by release;
// frame announcements go to the instance as queued events. Thread: the GUI thread; a picture's
// copy and release may come from the instance's render thread.
#include "TextureSource.h"
#include "tkapp_host.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

class TextureRegistrar {
public:
    using FrameSink = std::function<void(int64_t id)>;
    using Poster = std::function<void(std::function<void()>)>;

    // frames: announces a frame to the instance; post: runs a completion later on the GUI thread.
    TextureRegistrar(FrameSink frames, Poster post);
    ~TextureRegistrar();
    TextureRegistrar(const TextureRegistrar&) = delete;
    TextureRegistrar& operator=(const TextureRegistrar&) = delete;

    // Keeps one reference to the texture; the new id.
    int64_t registerTexture(TextureSource* texture);
    // False when no texture has the id.
    bool markFrameAvailable(int64_t id);
    // Forgets the id; done runs later, once the instance can no longer take its picture.
    void unregisterTexture(int64_t id, std::function<void()> done);

    // The instance's picture of id: 1 with pixels filled, 0 without a picture.
    int32_t copy(int64_t id, tkapp_Pixels* pixels);
    void release(int64_t id);

    size_t size() const;

private:
    FrameSink m_frames;
    Poster m_post;
    mutable std::mutex m_lock;
    std::map<int64_t, TextureSource*> m_textures; // one reference each
    std::map<int64_t, TextureSource*> m_inUse;    // one reference each, a picture being drawn
    int64_t m_lastId = 0;
};
