/*
 * Holds picture data either as a plain pointer with a size, as a block, or as an I420 picture
 * whose planes are exposed through pointers and strides. setBuffer derives the pointers, size and
 * dimensions from the picture, and copying a frame runs through it again so the copy's pointers
 * match the picture it holds.
 */
#include "ViE/Frame.h"

namespace qv::ViE {

void FrameBuffer::setData(const uint8_t* data, uint64_t size)
{
    m_block.reset();
    m_data = data;
    m_size = size;
}

void FrameBuffer::setBlock(Block block)
{
    m_block = std::move(block);
    m_size = m_block ? m_block->size() : 0;
}

Frame::Frame(const Frame& other) : FrameBuffer()
{
    *this = other;
}

Frame& Frame::operator=(const Frame& other)
{
    if (this == &other) return *this;
    m_format = other.m_format;
    m_width = other.m_width;
    m_height = other.m_height;
    m_owner = other.m_owner;
    m_sourceType = other.m_sourceType;
    m_bss = other.m_bss;
    m_sequence = other.m_sequence;
    m_block = other.m_block;
    m_size = other.m_size;
    // The pointers are cleared first and filled again only from a picture, so a copy of a frame
    // without one has null planes and strides of -1.
    m_data = nullptr;
    m_picture = nullptr;
    for (int i = 0; i < 3; ++i) {
        m_planes[i] = nullptr;
        m_strides[i] = -1;
    }
    if (other.m_picture) setBuffer(other.m_picture, other.m_format);
    return *this;
}

void Frame::setBuffer(Media::Video::I420Buffer::Ptr picture, uint32_t pixelFormat)
{
    m_picture = std::move(picture);
    if (!m_picture) return;
    // Widening to 64 bits before multiplying avoids 32-bit overflow. The size leaves out stride
    // padding: 640 x 360 at 12 bits per pixel gives 345600 bytes.
    const uint64_t size = uint64_t(m_picture->width()) * uint64_t(m_picture->height()) * bitsPerPixel(pixelFormat) / 8;
    setData(m_picture->dataY(), size);
    m_planes[0] = m_picture->dataY();
    m_planes[1] = m_picture->dataU();
    m_planes[2] = m_picture->dataV();
    m_strides[0] = m_picture->strideY();
    m_strides[1] = m_picture->strideU();
    m_strides[2] = m_picture->strideV();
    m_width = uint32_t(m_picture->width());
    m_height = uint32_t(m_picture->height());
    m_format = pixelFormat;
}

} // namespace qv::ViE
