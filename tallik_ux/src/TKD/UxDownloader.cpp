#include "TKD/UxDownloader.h"

#include "Log/Log.h"
#include "TKD/PeerPolicy.h"
#include "TKE/Application.h"
#include "TKE/EngineThread.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace TKD {

namespace {

std::atomic<uint32_t> g_downloads{0};

ASIO::EventLoop& engineLoop()
{
    TKE::EngineThread* engine = TKE::EngineThread::instance();
    if (!engine) throw std::runtime_error("no engine thread");
    return *engine;
}

} // namespace

UxDownloader::UxDownloader(TKE::UIQueue::Ptr queue)
    : HTTPDownloader(engineLoop(), kReadChunk), m_queue(std::move(queue))
{}

UxDownloader::~UxDownloader() = default;

std::string UxDownloader::extensionOf(const std::string& url)
{
    size_t dot = url.rfind('.');
    if (dot == std::string::npos) return "bin";
    std::string ext = url.substr(dot + 1);
    if (ext.empty() || ext.size() > 8) return "bin";
    for (char c : ext) {
        if (!std::isalnum(static_cast<unsigned char>(c))) return "bin";
    }
    return ext;
}

void UxDownloader::start(const std::string& url)
{
    const uint32_t n = g_downloads.fetch_add(1, std::memory_order_relaxed) + 1;
    if (m_dstPath.empty()) {
        TKE::Application* app = TKE::Application::instance();
        const std::string dir = app ? app->appDir : std::string(".");
        const std::string ext = extensionOf(url);
        char name[64];
        std::snprintf(name, sizeof(name), "/tmp/dnl%u_%u.", static_cast<uint32_t>(std::time(nullptr)), n);
        m_dstPath = dir + name + ext;
    }
    // The rules go to the engine thread ahead of the start posted after them.
    Ptr self(this);
    loop.post([self, policy = peerPolicy(m_kind), max = std::min(m_maxSize, maxBytesOf(m_kind))]() mutable {
        self->setPeerPolicy(std::move(policy));
        self->setMaxBodySize(max);
    });
    HTTPDownloader::start(url, m_dstPath);
}

void UxDownloader::destroy()
{
    m_link = Link<Callbacks>{};
    cancel();
    release();
}

tkd_dnl_Status UxDownloader::status() const noexcept
{
    return tkd_dnl_Status{m_expected.load(std::memory_order_acquire), m_downloaded.load(std::memory_order_acquire),
                          m_state.load(std::memory_order_acquire), 0};
}

void UxDownloader::onDownloadStateChanged(uint32_t previous)
{
    HTTPDownloader::onDownloadStateChanged(previous);
    m_expected.exchange(static_cast<int64_t>(expectedSize), std::memory_order_acq_rel);
    m_state.exchange(downloadState, std::memory_order_acq_rel);
    if (!m_queue) return;
    Ptr self(this);
    m_queue->post([self] {
        if (TKE::Application::isRunning()) self->m_link.call(&Callbacks::onChanged);
    });
}

void UxDownloader::onProgress(uint64_t bytes)
{
    m_downloaded.exchange(static_cast<int64_t>(bytes), std::memory_order_acq_rel);
}

} // namespace TKD
