#include "TKD/Nic/NICImage.h"

#include "Log/Redact.h"
#include "TKD/Nic/IdleList.h"
#include "TKD/Nic/NICDecode.h"
#include "TKD/Nic/NICImageClient.h"
#include "TKD/Nic/NICImages.h"
#include "TKD/UiContext.h"

#include <algorithm>
#include <cmath>

namespace TKD::Nic {

// NOTE: the callables take integer and pointer parameters only. tkd_nic_Data (a pointer and two
// 32-bit words) is passed by value in two integer registers on the platforms we build for, the
// same as a pointer and a 64-bit word, so the handler takes it in that form.
static_assert(sizeof(tkd_nic_Data) == 16 && offsetof(tkd_nic_Data, size) == 8);
#if !defined(__x86_64__) && !defined(__aarch64__)
#error "check how tkd_nic_Data is passed by value on this platform"
#endif

QString NICImage::mapKey(const QString& url, int32_t kind)
{
    if (kind == TKD_URL_PEER) return url;
    return QChar(1) + QString::number(kind) + QChar(1) + url;
}

std::shared_ptr<NICImage> NICImage::getImage(UiContext& ctx, const QString& url, int32_t kind)
{
    auto& images = ctx.single<NICImages>();
    const QString key = mapKey(url, kind);
    auto it = images.map.find(key);
    if (it != images.map.end()) return it->second;
    auto model = std::make_shared<NICImage>(ctx, url, kind);
    images.map.emplace(key, model);
    model->start();
    return model;
}

void NICImage::setDevicePixelRatio(UiContext& ctx, double ratio)
{
    ctx.single<NICImages>().devicePixelRatio = ratio > 0 ? ratio : 1.0;
}

QSize NICImage::targetSize(QSize source, const std::vector<QSizeF>& clients, double ratio)
{
    double w = kMinTargetPixels / ratio;
    double h = kMinTargetPixels / ratio;
    for (const QSizeF& c : clients) {
        w = std::max(w, c.width());
        h = std::max(h, c.height());
    }
    w *= ratio;
    h *= ratio;
    if (source.width() <= 0 || source.height() <= 0) return {0, 0};
    const double scale = std::max(w / source.width(), h / source.height());
    if (scale >= 1) return source;
    return {int(std::lround(source.width() * scale)), int(std::lround(source.height() * scale))};
}

NICImage::NICImage(UiContext& ctx, const QString& url, int32_t kind) : m_ctx(ctx), m_url(url), m_kind(kind) {}

QString NICImage::shownUrl() const
{
    return QString::fromStdString(Log::urlHost(m_url.toStdString()));
}

void NICImage::start()
{
    m_impl = m_kind == TKD_URL_PEER
                 ? m_ctx.main.nic_create(m_ctx.tkd.tmpStr1(m_url), m_ctx.channel.queue())
                 : m_ctx.main.nic_createOfKind(m_ctx.tkd.tmpStr1(m_url), m_kind, m_ctx.channel.queue());
    if (!m_impl) return;
    tkd_nic_Link link{};
    link.index = m_ctx.single<NICImages>().instances.add(shared_from_this());
    auto* split = m_ctx.callables.get<&NICImage::__onDataReady>();
    link.onData = reinterpret_cast<tkd_nic_DataFn>(reinterpret_cast<void (*)()>(split));
    m_ctx.main.nic_setLink(m_impl, &link);
    tryGetImage();
}

int NICImage::getRefId() const
{
    return m_impl ? m_ctx.main.nic_getRefId(m_impl) : -1;
}

void NICImage::setRefId(int id)
{
    if (m_impl) m_ctx.main.nic_setRefId(m_impl, id);
}

void NICImage::__onDataReady(UiContext& ctx, int32_t index, const uint8_t* data, uint64_t sizeWord)
{
    const auto& instances = ctx.single<NICImages>().instances;
    std::shared_ptr<NICImage> self = instances.tryByRef(index);
    if (!self) {
        ctx.log.panic(QString("NICImage %1 not found").arg(index));
        return;
    }
    tkd_nic_Data record{};
    record.data = data;
    record.size = static_cast<uint32_t>(sizeWord & 0xffffffffu);
    // The cache ends a failed load with an empty record.
    if (!record.data || record.size == 0 || (self->m_impl && ctx.main.nic_failed(self->m_impl) != 0)) {
        self->loadFailed();
        return;
    }
    self->applyImageData(record);
}

void NICImage::loadFailed()
{
    // A picture decoded before stays shown (a reload for a new size failed).
    if (m_failed || !m_image.isNull()) return;
    m_ctx.log.error("NIC: [" + shownUrl() + "] image load failed");
    m_failed = true;
    tellFailed();
}

void NICImage::tellFailed()
{
    // A view told may end others: only those still attached hear of it.
    const std::vector<NICImageClient*> clients = m_clients;
    for (NICImageClient* c : clients)
        if (std::find(m_clients.begin(), m_clients.end(), c) != m_clients.end()) c->_failed();
}

void NICImage::retry()
{
    m_failed = false;
    if (!m_impl) return;
    // Gives back the failed request; the next one loads again.
    m_ctx.main.nic_unlockData(m_impl);
    tryGetImage();
}

void NICImage::tryGetImage()
{
    if (!m_impl) return;
    const tkd_nic_Data data = m_ctx.main.nic_data(m_impl);
    if (data.size != 0)
        applyImageData(data);
    else
        m_ctx.log.debug("Image [" + shownUrl() + "] data not ready");
}

void NICImage::applyImageData(tkd_nic_Data data)
{
    if (m_pendingApply) {
        m_ctx.log.warning("NIC: [" + shownUrl() + "] image have pending apply");
        return;
    }
    m_pendingApply = true;
    std::weak_ptr<NICImage> weak = weak_from_this();
    UiContext& ctx = m_ctx;
    m_ctx.scheduler().after(0, [&ctx, weak, data] {
        if (auto self = weak.lock()) ctx.guard("NIC apply", [&] { self->afterApplyTurn(data); });
    });
}

void NICImage::afterApplyTurn(tkd_nic_Data data)
{
    if (!m_clients.empty() || m_image.isNull()) {
        doApplyImageData(data);
        return;
    }
    m_pendingApply = false;
    m_clientsChanged = false;
    // Destroyed meanwhile: nothing to park.
    if (!m_impl) return;
    // The bytes are not needed: give them back to the cache.
    m_ctx.main.nic_unlockData(m_impl);
    parkIfIdle();
}

void NICImage::doApplyImageData(tkd_nic_Data data)
{
    NICDecoded decoded = decodeAtTarget(data.data, data.size, [this](QSize source) {
        m_srcSize = source;
        return calcImageTargetSize();
    });
    if (decoded.ok()) {
        m_ctx.log.debug(QString("NIC: [%1] image created %2 x %3")
                            .arg(shownUrl())
                            .arg(decoded.image.width())
                            .arg(decoded.image.height()));
        m_image = std::move(decoded.image);
        m_failed = false;
        const std::vector<NICImageClient*> clients = m_clients;
        for (NICImageClient* c : clients) c->_update();
    } else {
        m_ctx.log.error("NIC: Fail decode image [" + shownUrl() + "]: " + decoded.error);
        // Bytes that are no picture fail the same way as none.
        if (m_image.isNull() && !m_failed) {
            m_failed = true;
            tellFailed();
        }
    }
    m_pendingApply = false;
    if (m_clientsChanged) {
        m_clientsChanged = false;
        if (onClientsChanged()) return;
    }
    if (!m_impl) {
        m_image = QImage();
        return;
    }
    m_ctx.main.nic_unlockData(m_impl);
    if (m_clients.empty()) parkIfIdle();
}

void NICImage::parkIfIdle()
{
    if (m_idleList) m_idleList->del(*this);
    IdleList::putToList(m_ctx, shared_from_this());
}

bool NICImage::onClientsChanged()
{
    if (m_image.isNull()) return false;
    if (m_pendingApply) {
        m_clientsChanged = true;
        return false;
    }
    if (m_clients.empty()) return false;
    const QSize target = calcImageTargetSize();
    if (target.width() == m_image.width() && target.height() == m_image.height()) return false;
    tryGetImage();
    return true;
}

QSize NICImage::calcImageTargetSize() const
{
    std::vector<QSizeF> sizes;
    sizes.reserve(m_clients.size());
    for (const NICImageClient* c : m_clients) sizes.emplace_back(c->clientWidth(), c->clientHeight());
    return targetSize(m_srcSize, sizes, m_ctx.single<NICImages>().devicePixelRatio);
}

void NICImage::addClient(NICImageClient& client)
{
    if (m_idleList) m_idleList->del(*this);
    m_clients.push_back(&client);
    if (m_failed && m_image.isNull() && !m_pendingApply) return retry();
    onClientsChanged();
}

void NICImage::removeClient(NICImageClient& client)
{
    m_clients.erase(std::remove(m_clients.begin(), m_clients.end(), &client), m_clients.end());
    if (!m_clients.empty())
        onClientsChanged();
    else if (!m_image.isNull() && !m_pendingApply)
        IdleList::putToList(m_ctx, shared_from_this());
}

bool NICImage::isNeedScale(double width, double height) const
{
    const double ratio = m_ctx.single<NICImages>().devicePixelRatio;
    auto same = [ratio](double x, int n) { return std::abs(std::lround(x * ratio) - n) <= kSameSizeSlack; };
    return !same(width, m_image.width()) && !same(height, m_image.height());
}

void NICImage::destroy()
{
    m_ctx.log.debug("NIC: destroy image [" + shownUrl() + "]");
    auto& images = m_ctx.single<NICImages>();
    // Keeps this alive while it leaves the lists.
    std::shared_ptr<NICImage> self = shared_from_this();
    if (m_impl) {
        images.instances.remove(*this);
        m_ctx.main.nic_destroy(m_impl);
        m_impl = nullptr;
    }
    m_image = QImage();
    auto it = images.map.find(mapKey(m_url, m_kind));
    if (it != images.map.end() && it->second.get() == this) images.map.erase(it);
}

} // namespace TKD::Nic
