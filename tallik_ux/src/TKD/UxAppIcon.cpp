#include "TKD/UxAppIcon.h"

#include "ASIO/EventLoop.h"
#include "Log/Log.h"
#include "TKD/FileIconSource.h"
#include "TKD/Text.h"
#include "TKE/Application.h"
#include "TKE/EngineThread.h"

#include <cstdlib>
#include <cstring>
#include <vector>

// Last: Xlib's macros.
#include "SharedItemsListWin.h"

namespace TKD {

UxAppIcon::UxAppIcon(tkd_string* path, TKE::UIQueue::Ptr queue, const tkd_ai_Link* link, ASIO::EventLoop* loop)
    : m_queue(std::move(queue))
{
    LOG_MA1("UxAppIcon[%p]::UxAppIcon()", static_cast<void*>(this));
    if (link) m_link.assign(link);
    swapField(m_path, path);
    if (!loop) loop = TKE::EngineThread::instance();
    if (!loop) return;
    Ptr self(this);
    loop->post([self] {
        if (TKE::Application::isRunning()) self->work();
    });
}

UxAppIcon::~UxAppIcon()
{
    LOG_MA1("UxAppIcon[%p]::~UxAppIcon()", static_cast<void*>(this));
    m_queue = nullptr;
    std::free(m_png);
}

void UxAppIcon::work()
{
    // The application's own icon first; the installed source gives the icon of the file's type.
    uint8_t* own = nullptr;
    const int32_t ownSize = QVCapture::SharedItemsListWin::getFileIconPng(m_path.c_str(), &own);
    if (ownSize > 0 && own) {
        m_png = own;
        m_size = ownSize;
    } else {
        std::free(own);
        takeFromSource();
    }
    if (!m_queue) return;
    Ptr self(this);
    m_queue->post([self] {
        if (TKE::Application::isRunning()) self->deliver();
    });
}

void UxAppIcon::takeFromSource()
{
    std::vector<uint8_t> png;
    if (FileIconSource* source = FileIconSource::current()) png = source->iconPng(m_path);
    if (!png.empty() && png.size() <= 0x7FFFFFFF) {
        if (auto* bytes = static_cast<uint8_t*>(std::malloc(png.size()))) {
            std::memcpy(bytes, png.data(), png.size());
            m_png = bytes;
            m_size = static_cast<int32_t>(png.size());
        }
    }
}

void UxAppIcon::deliver()
{
    m_link.call(&Callbacks::onIcon, static_cast<const uint8_t*>(m_png), static_cast<uint32_t>(m_size));
}

void UxAppIcon::freeImageBuffer() noexcept
{
    std::free(m_png);
    m_png = nullptr;
    m_size = 0;
}

void UxAppIcon::destroy()
{
    m_link = Link<Callbacks>{};
    release();
}

} // namespace TKD
