#include "NIC/ImageCache.h"

#include "ASIO/EventLoop.h"
#include "JSON/Object.h"
#include "JSON/Parser.h"
#include "JSON/Writer.h"
#include "Log/Log.h"
#include "Log/Redact.h"
#include "NIC/ImageFiles.h"
#include "NIC/ImageLoader.h"
#include "TKE/Application.h"
#include "TKD/PeerPolicy.h"
#include "Utils/Format.h"

#include <sys/stat.h>
#include <sys/time.h>

#include <cerrno>
#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <ctime>
#include <utility>
#include <exception>
#include <filesystem>
#include <vector>

namespace NIC {

namespace {

std::atomic<ImageCache*> g_cache{nullptr};

// Reads the leading digits of base in text (up to the first other character); false on overflow.
bool readNumber(const std::string& text, int base, uint64_t& value)
{
    value = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        if (value > (UINT64_MAX - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base)) return false;
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    }
    return true;
}

} // namespace

ImageCache::ImageCache(ASIO::EventLoop& loop, ZAZ::UI::LoopClock::Ptr clock, Options options)
    : m_loop(loop),
      m_clock(std::move(clock)),
      m_options(options),
      m_small(*this, options.smallBudget),
      m_large(*this, options.largeBudget)
{
    g_cache.store(this);
}

ImageCache::ImageCache(ASIO::EventLoop& loop) : ImageCache(loop, ZAZ::UI::LoopClock::makeSystem(loop), Options{}) {}

ImageCache::~ImageCache()
{
    g_cache.store(nullptr);
    std::vector<ImageData*> images;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        images.reserve(m_images.size());
        for (auto& [key, image] : m_images) images.push_back(image);
        m_images.clear();
    }
    m_loading.clear();
    for (ImageData* image = m_syncHead.exchange(nullptr); image;) {
        ImageData* next = std::exchange(image->syncNext, nullptr);
        image->release();
        image = next;
    }
    for (ImageData* image : images) {
        image->dropWaiting();
        image->release();
    }
}

ImageCache* ImageCache::instance() noexcept
{
    return g_cache.load();
}

ImageCache::Counters& ImageCache::counters() noexcept
{
    static Counters counters;
    return counters;
}

uint64_t ImageCache::hashOf(std::string_view text) noexcept
{
    uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : text) h = (h ^ c) * 0x100000001B3ull;
    return h;
}

void ImageCache::init(const std::string& appDir)
{
    m_folder = appDir + "/tmp/avatars";
    if (::mkdir(m_folder.c_str(), 0700) != 0 && errno != EEXIST) {
        int err = errno;
        LOG_FLT("Fail create directory [%s]: %i %s", m_folder.c_str(), err, std::strerror(err));
    }
    post([this] { scan(); });
}

void ImageCache::scan()
{
    std::error_code ec;
    std::filesystem::directory_iterator it(m_folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const size_t dot = name.find('.');
        if (dot == std::string::npos || name.compare(dot + 1, std::string::npos, "meta") != 0) continue;
        const std::string base = name.substr(0, dot);
        const size_t dash = base.find('-');
        // A name without "-" reads as slot 0 of hash 0.
        uint64_t hash = 0, slot = 0;
        if (dash != std::string::npos && (!readNumber(base.substr(0, dash), 16, hash) ||
                                          !readNumber(base.substr(dash + 1), 10, slot) || slot >= ImageData::kNoSlot))
            continue;
        m_slots[hash].mark(static_cast<uint32_t>(slot), SlotTable::OnDisk);
    }
    if (ec) LOG_FLT("Fail scan avatars folder [%s]: %s", m_folder.c_str(), ec.message().c_str());
}

ImageData::Ptr ImageCache::getImage(const std::string& url, TKD::URLKind kind)
{
    if (!TKD::mayLoad(kind, url)) {
        // Neither loaded nor read from the folder: a record of its own that has failed for good.
        LOG_FLT("NIC:: image [%s] refused: not of the storage origin", Log::urlHost(url).c_str());
        auto image = makeRef<ImageData>(*this, hashOf(url), url);
        image->m_refused = true;
        image->m_failed.store(true, std::memory_order_release);
        return image;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_images.find(url);
    if (it != m_images.end()) {
        if (TKD::isStorageKind(kind)) it->second->m_storageBound.store(true, std::memory_order_release);
        return ImageData::Ptr(it->second);
    }
    auto* image = new ImageData(*this, hashOf(url), url);
    if (TKD::isStorageKind(kind)) image->m_storageBound.store(true, std::memory_order_release);
    m_images.emplace(image->url(), image);
    return ImageData::Ptr(image);
}

size_t ImageCache::imageCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_images.size();
}

uint32_t ImageCache::slotState(uint64_t hash, uint32_t slot) const
{
    auto it = m_slots.find(hash);
    return it == m_slots.end() ? SlotTable::Free : it->second.state(slot);
}

std::string ImageCache::stem(uint64_t hash, uint32_t slot) const
{
    return Utils::format("%s/%016llX-%u.", m_folder.c_str(), static_cast<unsigned long long>(hash), slot);
}

void ImageCache::store(ImageData& image)
{
    if (!(image.flags & ImageData::SlotAssigned)) {
        SlotTable& table = m_slots[image.hash()];
        const uint32_t slot = table.lowestFree();
        table.mark(slot, SlotTable::Claimed);
        image.m_slot = slot;
        image.flags |= ImageData::SlotAssigned;
    }
    const std::string base = stem(image.hash(), image.slot());
    const ImageData::View bytes = image.view();
    if (!ImageFiles::write(base + image.extension(), bytes.data, bytes.size)) return;
    const std::string meta = metaText(image.url(), image.extension());
    if (ImageFiles::write(base + "meta", reinterpret_cast<const uint8_t*>(meta.data()), meta.size()))
        LOG_EVT("NIC:: image [%s] stored as %016" PRIX64 "-%u", image.shown().c_str(), image.hash(), image.slot());
}

bool ImageCache::loadFromDisk(ImageData& image)
{
    if (image.flags & ImageData::SlotAssigned) return loadSlot(image, image.slot());
    SlotTable& table = m_slots[image.hash()];
    for (uint32_t slot = 0; slot < table.count(); ++slot) {
        if (table.state(slot) != SlotTable::OnDisk || !loadSlot(image, slot)) continue;
        table.mark(slot, SlotTable::Claimed);
        image.m_slot = slot;
        image.flags |= ImageData::SlotAssigned;
        return true;
    }
    return false;
}

std::string ImageCache::metaText(const std::string& url, const std::string& extension)
{
    std::string meta;
    meta.reserve(url.size() + 128);
    meta += "{\"url\":\"";
    JSON::appendEscaped(meta, Utils::StrSlice(url));
    meta += "\",\"ext\":\"";
    JSON::appendEscaped(meta, Utils::StrSlice(extension));
    meta += "\"}";
    return meta;
}

ImageCache::Meta ImageCache::readMeta(Utils::StrSlice text)
{
    JSON::Object meta;
    JSON::parseInto(&meta, text);
    return Meta{meta.getString("url", "").str(), meta.getString("ext", "").str()};
}

bool ImageCache::loadSlot(ImageData& image, uint32_t slot)
{
    const std::string base = stem(image.hash(), slot);
    Utils::Buffer text;
    if (!ImageFiles::read(base + "meta", text)) return false;
    std::string url, extension;
    try {
        Meta meta =
            readMeta(Utils::StrSlice(reinterpret_cast<const char*>(text.data()), static_cast<int32_t>(text.size())));
        url = std::move(meta.url);
        extension = std::move(meta.extension);
    } catch (const std::exception& e) {
        LOG_FLT("Fail parse image meta file [%smeta]: %s", base.c_str(), e.what());
        return false;
    }
    if (url != image.url()) {
        LOG_DBG("NIC:: image [%s] file %016" PRIX64 "-%u.meta wrong URL [%s]", image.shown().c_str(), image.hash(),
                slot, Log::urlHost(url).c_str());
        return false;
    }
    // The extension names a file beside the meta file: only the loader's alphabet.
    if (!ImageLoader::isExtension(extension)) {
        LOG_FLT("Fail parse image meta file [%smeta]: bad extension", base.c_str());
        return false;
    }
    Utils::Buffer bytes;
    if (!ImageFiles::read(base + extension, bytes)) return false;
    LOG_EVT("NIC:: image [%s] loaded from cache file %016" PRIX64 "-%u.%s", image.shown().c_str(), image.hash(), slot,
            extension.c_str());
    image.setData(bytes, extension, false);
    ImageFiles::refreshTimes(base + "meta", base + extension);
    return true;
}

void ImageCache::post(std::function<void()> fn)
{
    if (!TKE::Application::isRunning()) return;
    m_loop.post([fn = std::move(fn)] {
        if (TKE::Application::isRunning()) fn();
    });
}

void ImageCache::requestSync(ImageData* image)
{
    image->addRef();
    ImageData* head = m_syncHead.load(std::memory_order_relaxed);
    do {
        image->syncNext = head;
    } while (!m_syncHead.compare_exchange_weak(head, image, std::memory_order_release, std::memory_order_relaxed));
    if (!m_syncPosted.exchange(true, std::memory_order_acq_rel))
        m_loop.post([this] {
            if (TKE::Application::isRunning()) runSyncs();
        });
}

void ImageCache::runSyncs()
{
    m_syncPosted.store(false, std::memory_order_release);
    ImageData* image = m_syncHead.exchange(nullptr, std::memory_order_acquire);
    while (image) {
        ImageData* next = std::exchange(image->syncNext, nullptr);
        image->syncIdle();
        image->release();
        image = next;
    }
}

void ImageCache::schedule(uint32_t ms, std::function<void()> fn)
{
    m_clock->wait(ms, std::move(fn));
}

void ImageCache::startLoad(ImageData& image)
{
    if (m_running < m_options.maxLoaders) {
        runLoader(image);
        return;
    }
    LOG_DBG("NIC::ImageData[%p] put to loading queue", static_cast<void*>(&image));
    m_loading.emplace_back(&image);
}

void ImageCache::runLoader(ImageData& image)
{
    ++m_running;
    auto loader = makeRef<ImageLoader>(*this, ImageData::Ptr(&image));
    LOG_MA1("NIC::ImageLoader[%p] created for ImageData[%p]", static_cast<void*>(loader.get()),
            static_cast<void*>(&image));
    loader->start();
}

void ImageCache::loaderEnded()
{
    --m_running;
    if (TKE::Application::isRunning()) pump();
}

ASIO::HTTPPeerPolicy ImageCache::peerPolicy(const ImageData& image) const
{
    ASIO::HTTPPeerPolicy policy = TKD::peerPolicy(image.storageBound() ? TKD::URLKind::Attachment : TKD::URLKind::Peer);
    policy.httpsOnly = m_options.httpsOnly;
    policy.trustedOrigins.insert(policy.trustedOrigins.end(), m_options.trustedOrigins.begin(),
                                 m_options.trustedOrigins.end());
    return policy;
}

void ImageCache::scheduleRetry(ImageData::Ptr image)
{
    if (image->failures >= m_options.maxRetries) {
        LOG_FLT("NIC::ImageData[%p] load failed %u times: no more retries", static_cast<void*>(image.get()),
                image->failures);
        image->loadFailed(false);
        return;
    }
    const uint64_t delay = static_cast<uint64_t>(m_options.retryDelayMs) << std::min(image->failures, 16u);
    ++image->failures;
    schedule(static_cast<uint32_t>(std::min<uint64_t>(delay, UINT32_MAX)), [this, image]() mutable {
        if (!TKE::Application::isRunning()) return;
        m_loading.push_back(std::move(image));
        pump();
    });
}

void ImageCache::pump()
{
    while (m_running < m_options.maxLoaders && !m_loading.empty()) {
        ImageData::Ptr image = std::move(m_loading.front());
        m_loading.pop_front();
        if (image->hasWaiting()) {
            runLoader(*image);
        } else {
            image->clearLoading();
            LOG_DBG("NIC::ImageData[%p] image not need to loading now", static_cast<void*>(image.get()));
        }
    }
}

} // namespace NIC
