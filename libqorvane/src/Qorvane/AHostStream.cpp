#include "Qorvane/AHostStream.h"

#include "DP/Data.h"
#include "Exception.h"
#include "Log/Log.h"

namespace Qorvane {

AHostStream::AHostStream(AClient& client, std::string name) : ADPStream(client)
{
    m_isHost = true;
    m_name = std::move(name);
}

AHostStream::~AHostStream()
{
    m_encoder.setStream(nullptr);
}

void AHostStream::app_attachQVStream(DP::QVStream* stream)
{
    LOG_DBG("Qorvane::AHostStream[%p]::app_attachQVStream(%p)", static_cast<void*>(this), static_cast<void*>(stream));
    m_encoder.setStream(nullptr);
    ADPStream::app_attachQVStream(stream);
    m_encoder.setStream(m_stream.get());
    if (m_stream && m_painter) {
        announcePainter();
        std::lock_guard<std::mutex> lock(m_painter->picture().lock);
        m_painter->markAllUsersChanged();
    }
    if (m_stream && m_painter) sendDrawStates();
    if (m_stream && m_encoder.hasEncoder()) m_encoder.resend();
}

void AHostStream::requestPainterID(uint32_t id)
{
    run([this, id] {
        if (id == 0) {
            m_painter = nullptr;
        } else if (!m_painter || m_painter->painterId() != id) {
            m_painter = RefObj::Ptr<WhiteBoard::LocalPainter>::adopt(
                new WhiteBoard::LocalPainter(id, m_myUserId, std::max(1, m_width), std::max(1, m_height), 0));
        }
        if (m_stream) announcePainter();
        painterChanged();
    });
}

void AHostStream::announcePainter()
{
    const uint32_t id = m_painter ? m_painter->painterId() : 0;
    m_stream->sendProperty(reinterpret_cast<const uint8_t*>(&id), 4, 0x80000000u);
}

void AHostStream::sendDrawStates()
{
    WhiteBoard::State state;
    uint32_t user;
    std::vector<std::pair<uint32_t, WhiteBoard::State>> states;
    {
        std::lock_guard<std::mutex> lock(m_painter->picture().lock);
        while ((user = m_painter->takeChangedUser(state)) != 0) states.emplace_back(user, state);
    }
    for (const auto& [u, st] : states) {
        LOG_DBG("WhiteBoard::AHostStream[%p] set draw state for user %u to %u.%u", static_cast<void*>(this), u, st.id,
                st.version);
        const uint32_t value[2] = {st.id, st.version};
        m_stream->sendProperty(reinterpret_cast<const uint8_t*>(value), 8, u | 0x80000000u);
    }
}

void AHostStream::app_onImage(const Picture& picture)
{
    if (!picture.pixels) return;
    if (picture.width != m_width || picture.height != m_height) {
        m_width = picture.width;
        m_height = picture.height;
        if (m_painter) {
            m_painter->resize(m_width, m_height);
            painterChanged();
        }
    }
    m_encoder.encode(picture, true, false);
}

void AHostStream::app_sendProperty(uint32_t id, const std::vector<uint8_t>& value)
{
    if (m_stream) m_stream->sendProperty(value.data(), static_cast<uint32_t>(value.size()), id);
}

void AHostStream::app_sendCursorPositions(const std::vector<uint8_t>& positions)
{
    if (m_stream) m_stream->sendLatestData(positions.data(), static_cast<uint32_t>(positions.size()));
}

void AHostStream::processRData()
{
    if (!m_stream) return;
    if (!m_painter) {
        while (RefObj::Ptr<DP::Data> d = m_stream->getNextRData()) {
            LOG_PNC("Qorvane::RData received but white board not configured");
        }
        return;
    }
    bool items = false;
    while (RefObj::Ptr<DP::Data> d = m_stream->getNextRData()) {
        if (d->rdataType() == 1) {
            try {
                m_painter->onRemoteData(d->sid() & 0x0FFFFFFFu, d->data(), d->size());
            } catch (const Exception& e) {
                LOG_PNC("Exception in DEC task: %s", e.what());
            }
            items = true;
        } else {
            LOG_PNC("Qorvane:: Ignore RData type %u", d->rdataType());
        }
    }
    if (items) sendDrawStates();
}

} // namespace Qorvane
