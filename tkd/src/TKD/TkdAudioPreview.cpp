/*
 * Wraps one native audio preview, made in the constructor and released by destroy. Each call
 * checks the handle first, so a destroyed preview reads as silent and ignores device changes.
 */
#include "TKD/TkdAudioPreview.h"

#include "TKD/UiContext.h"

namespace TKD {

TkdAudioPreview::TkdAudioPreview(UiContext& ctx) : m_ctx(ctx), m_handle(ctx.csb.apc_create()) {}

double TkdAudioPreview::micLevel() const
{
    // Native levels are divided by 255, so 51 reads as 0.2.
    return m_handle ? m_ctx.csb.apc_micLevel(m_handle) / 255.0 : 0.0;
}

double TkdAudioPreview::speakerLevel() const
{
    return m_handle ? m_ctx.csb.apc_speakerLevel(m_handle) / 255.0 : 0.0;
}

void TkdAudioPreview::setInDevice(const QString& id)
{
    // The id travels in scratch string 1, which the next tmpStr1 call overwrites.
    if (m_handle) m_ctx.csb.apc_setInDevice(m_handle, m_ctx.tkd.tmpStr1(id));
}

void TkdAudioPreview::setOutDevice(const QString& id)
{
    if (m_handle) m_ctx.csb.apc_setOutDevice(m_handle, m_ctx.tkd.tmpStr1(id));
}

void TkdAudioPreview::testOutDevice(const QString& id)
{
    if (m_handle) m_ctx.csb.apc_testOutDevice(m_handle, m_ctx.tkd.tmpStr1(id));
}

void TkdAudioPreview::destroy()
{
    if (!m_handle) return;
    m_ctx.csb.apc_destroy(m_handle);
    // Clearing the handle lets the destructor call destroy again without a second release.
    m_handle = nullptr;
}

} // namespace TKD
