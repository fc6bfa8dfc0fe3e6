#pragma once
// TextureSource: what a texture registrar asks of a registered texture: a counted object whose
// newest picture is taken and given back. WinTexture implements it; the registrar knows nothing
// else of the texture. Thread: hold and drop on any thread; the picture on the instance's render
// thread.
#include <cstdint>

class TextureSource {
public:
    // What the instance receives: rows packed at width × 4 bytes.
    struct PixelBuffer {
        const uint8_t* data = nullptr;
        uint64_t width = 0;
        uint64_t height = 0;
    };

    virtual void holdSource() = 0;
    virtual void dropSource() = 0;
    // The picture (one reference kept until releasePicture), or null.
    virtual const PixelBuffer* copyPicture() = 0;
    virtual void releasePicture() = 0;

protected:
    ~TextureSource() = default;
};
