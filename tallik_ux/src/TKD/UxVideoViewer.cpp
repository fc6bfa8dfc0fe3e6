/*
 * Keeps a UI-thread copy of the conference viewer's slots and screen share, and hands texture
 * creation and bring-to-front to the owner window. Each refresh compares the live values with the
 * last copy and updates that copy in the same pass, so a difference is reported once. The shared
 * screen-share fields are read under m_shareLock, while the texture refreshes run outside it.
 */
#include "TKD/UxVideoViewer.h"

#include "Log/Log.h"
#include "TKE/Application.h"


namespace TKD {

UxVideoViewer::UxVideoViewer(UxWindow::Ptr owner) : m_owner(std::move(owner))
{
    LOG_MA1("TKD::UxVideoViewer[%p]::UxVideoViewer(%u)", static_cast<void*>(this), m_owner ? m_owner->id() : 0);
}

UxVideoViewer::~UxVideoViewer()
{
    LOG_MA1("TKD::UxVideoViewer[%p]::~UxVideoViewer()", static_cast<void*>(this));
}

TKE::UI::Texture::Ptr UxVideoViewer::createTexture()
{
    return m_owner ? TKE::UI::Texture::Ptr(m_owner->createTexture()) : nullptr;
}

void UxVideoViewer::bringToFront()
{
    TKE::Application* app = TKE::Application::instance();
    if (!app || !m_owner) return;
    UxWindow::Ptr owner = m_owner;
    // The task holds the window itself and not this viewer, which may be gone when it runs.
    app->postToMain([owner] { owner->main_bringToFront(); });
}

bool UxVideoViewer::refreshTexture(const TKE::UI::Texture::Ptr& texture, int64_t& announcedId)
{
    // A null texture fails the cast too. An id that goes from 0 to 7 is stored and answered true;
    // the next call with 7 answers false.
    auto* ux = dynamic_cast<UxTexture*>(texture.get());
    if (!ux) return false;
    ux->refresh();
    int64_t id = ux->textureId();
    if (id == announcedId) return false;
    announcedId = id;
    return true;
}

bool UxVideoViewer::refresh()
{
    bool changed = copySlots(m_snapshot);
    // The compound assignment always makes the call, so each texture is refreshed even when
    // changed is already true.
    for (uint32_t i = 0; i < m_snapshot.count; ++i)
        changed |= refreshTexture(m_snapshot.slots[i].texture, m_slotIds[i]);
    // Emptied slots name no texture.
    for (uint32_t i = m_snapshot.count; i < kMaxSlots; ++i) m_slotIds[i] = 0;
    m_shareLock.lock();
    TKE::UI::Texture::Ptr shareTexture = m_shareTexture;
    m_shareLock.unlock();
    changed |= refreshTexture(shareTexture, m_shareId);

    TKE::UI::CursorShape::Ptr newCursor;
    m_shareLock.lock();
    if (m_share.width != m_shareSnapshot.width || m_share.height != m_shareSnapshot.height ||
        m_share.presenterId != m_shareSnapshot.presenterId) {
        m_shareSnapshot.width = m_share.width;
        m_shareSnapshot.height = m_share.height;
        m_shareSnapshot.presenterId = m_share.presenterId;
        changed = true;
    }
    if (m_share.visible != m_shareSnapshot.visible) {
        m_shareSnapshot.visible = m_share.visible;
        changed = true;
    }
    bool cursorMoved = !(m_share.cursorShape == m_shareSnapshot.cursorShape);
    if (cursorMoved) newCursor = m_share.cursorShape;
    m_shareLock.unlock();
    if (cursorMoved) {
        // Assigned after unlocking, so the old shape's reference is dropped outside m_shareLock.
        m_shareSnapshot.cursorShape = std::move(newCursor);
        changed = true;
    }
    return changed;
}

} // namespace TKD
