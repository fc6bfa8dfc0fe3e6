#include "Qorvane/AHostStream.h"

#include "DP/Data.h"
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
    if (m_stream && m_encoder.hasEncoder()) m_encoder.resend();
}

void AHostStream::app_onImage(const Picture& picture)
{
    if (!picture.pixels) return;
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
    // No whiteboard here: reliable data is taken and dropped.
    while (RefObj::Ptr<DP::Data> d = m_stream->getNextRData()) {
        LOG_PNC("Qorvane::RData received but white board not configured");
    }
}

} // namespace Qorvane
