#include "Qorvane/AParticipantStream.h"

#include "DP/Data.h"
#include "Log/Log.h"

#include <cstring>

namespace Qorvane {

AParticipantStream::AParticipantStream(AClient& client) : ADPStream(client) {}

AParticipantStream::~AParticipantStream() = default;

void AParticipantStream::app_attachQVStream(DP::QVStream* stream)
{
    ADPStream::app_attachQVStream(stream);
    m_remotePainterId = 0;
    m_ready = false;
}

void AParticipantStream::app_processData()
{
    if (!m_stream) return;
    while (RefObj::Ptr<DP::Data> d = m_stream->getNextData()) {
        const uint32_t kind = d->flags() & 0xFFFF, size = d->size(); // block count in the high half
        const uint8_t* p = d->data();
        switch (kind) {
        case 1:
        case 8:
        case 9:
            if (!m_decoder.processData(*d)) break;
            {
                const auto& img = m_decoder.image();
                if (static_cast<uint32_t>(img.width) != m_width || static_cast<uint32_t>(img.height) != m_height) {
                    m_width = static_cast<uint32_t>(img.width);
                    m_height = static_cast<uint32_t>(img.height);
                    onImageSizeChanged();
                }
                if (!m_ready) {
                    LOG_DBG("Qorvane::AParticipantStream[%p] QV stream ready with image size %ix%i",
                            static_cast<void*>(this), img.width, img.height);
                    m_ready = true;
                }
                app_onScreenDecoded();
            }
            break;
        case 4: {
            uint32_t word = 0;
            if (size > 3) std::memcpy(&word, p, 4);
            if (size > 3 && word == 1) {
                app_onAppData(p + 4, size - 4);
            } else if (size > 3 && word == 2) {
                if (size < 20) LOG_PNC("Qorvane:: too small bytes %u for draw info response", size);
            } else {
                app_onAppData(p, size);
            }
            break;
        }
        case 5: app_onCursorPositions(p, size); break;
        case 6: {
            if (size < 4) break;
            uint32_t key;
            std::memcpy(&key, p + size - 4, 4);
            if (key == 0x80000000u) {
                if (size >= 8) std::memcpy(&m_remotePainterId, p, 4);
            } else if (!(key & 0x80000000u)) {
                app_onProperty(key, p, size - 4);
            }
            break;
        }
        default: LOG_PNC("SSE:: drop packet type %u", kind); break;
        }
    }
}

} // namespace Qorvane
