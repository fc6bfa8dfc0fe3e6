#pragma once
// qv::ViE::FrameBuffer and qv::ViE::Frame: the render frame lent to the UI's video views. The
// buffer points at pixel data owned elsewhere or holds a shared block; the frame adds who it shows
// and the planes of its picture. The frame holds a counted reference on its picture, so a copied
// frame keeps the planes it points into alive on its own, whoever else lets the picture go.

#include "Media/Video/I420Buffer.h"
#include "ViE/Types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace qv::ViE {

class FrameBuffer {
public:
    using Block = std::shared_ptr<std::vector<uint8_t>>;

    const uint8_t* data() const { return m_block ? m_block->data() : m_data; }
    // Drops the shared block and points at data.
    void setData(const uint8_t* data, uint64_t size);
    void setBlock(Block block);
    const Block& block() const { return m_block; }
    uint64_t size() const { return m_size; }
    uint32_t pixelFormat() const { return m_format; }
    uint32_t width() const { return m_width; }
    uint32_t height() const { return m_height; }
    bool operator==(const FrameBuffer& o) const
    {
        return m_data == o.m_data && m_size == o.m_size && m_width == o.m_width && m_height == o.m_height &&
               m_format == o.m_format;
    }

protected:
    const uint8_t* m_data = nullptr;
    Block m_block;
    uint64_t m_size = 0;
    uint32_t m_format = PF_NONE;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
};

class Frame : public FrameBuffer {
public:
    Frame() = default;
    Frame(const Frame& other);
    Frame& operator=(const Frame& other);
    virtual ~Frame() = default;

    // Points the frame into the picture's planes (no copy) and keeps a reference on it.
    void setBuffer(Media::Video::I420Buffer::Ptr picture, uint32_t pixelFormat);
    const Media::Video::I420Buffer::Ptr& picture() const { return m_picture; }
    uint32_t owner() const { return m_owner; }
    void setOwner(uint32_t owner) { m_owner = owner; }
    uint32_t sourceType() const { return m_sourceType; }
    void setSourceType(uint32_t type) { m_sourceType = type; }
    bool bss() const { return m_bss; }
    void setBss(bool bss) { m_bss = bss; }
    // The render stream's number of the picture (one counter for the process).
    uint64_t sequence() const { return m_sequence; }
    void setSequence(uint64_t sequence) { m_sequence = sequence; }
    // The size of a record without picture.
    void setSize(uint32_t width, uint32_t height)
    {
        m_width = width;
        m_height = height;
    }
    // Plane 0, 1 or 2 (Y, U, V); null and -1 for any other index.
    const uint8_t* data(int plane) const { return plane >= 0 && plane < 3 ? m_planes[plane] : nullptr; }
    int32_t stride(int plane) const { return plane >= 0 && plane < 3 ? m_strides[plane] : -1; }
    using FrameBuffer::data;

private:
    uint32_t m_owner = 0;
    uint32_t m_sourceType = kNoSourceType;
    bool m_bss = false;
    uint64_t m_sequence = 0;
    Media::Video::I420Buffer::Ptr m_picture;
    const uint8_t* m_planes[3] = {nullptr, nullptr, nullptr};
    int32_t m_strides[3] = {-1, -1, -1};
};

} // namespace qv::ViE
