/*
 * Connects a native icon loader to the widgets that show its picture. make registers the icon in a
 * per-context list and gives the loader its index; when the bytes arrive, __onDataReady finds the
 * icon by that index and _loadData decodes them and repaints the views. The views are raw
 * pointers, so each has to deregister before it dies.
 */
#include "Tallik/Utils/AppIcon.h"

#include "TKD/FFIInstances.h"
#include "TKD/UiContext.h"
#include "Tallik/Utils/AppIconWidget.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace Tallik::Utils {

namespace {

struct AppIcons {
    explicit AppIcons(TKD::UiContext&) {}
    TKD::FFIInstances<AppIcon> instances;
};

TKD::FFIInstances<AppIcon>& instancesOf(TKD::UiContext& ctx)
{
    return ctx.single<AppIcons>().instances;
}

} // namespace

std::shared_ptr<AppIcon> AppIcon::make(TKD::UiContext& ctx, const QString& source)
{
    auto icon = std::make_shared<AppIcon>(ctx);
    tkd_ai_Link link{};
    // The count is read before add, so it is the index this icon is about to take; the two must
    // stay in this order.
    link.index = instancesOf(ctx).count();
    link.onIcon = ctx.callables.get<&AppIcon::__onDataReady>();
    // Registered before the loader is created, so the index passed to it already has an entry.
    instancesOf(ctx).add(icon);
    icon->m_impl = ctx.main.ai_create(ctx.tkd.tmpStr1(source), ctx.channel.queue(), &link);
    return icon;
}

AppIcon::~AppIcon()
{
    for (AppIconWidget* v : m_views) v->setIcon(nullptr);
}

AppIconWidget* AppIcon::createWidget(QWidget* parent)
{
    return new AppIconWidget(shared_from_this(), parent);
}

int32_t AppIcon::getRefId() const
{
    return m_impl ? m_ctx.main.ai_getRefId(m_impl) : -1;
}

void AppIcon::setRefId(int32_t id)
{
    if (m_impl) m_ctx.main.ai_setRefId(m_impl, id);
}

void AppIcon::addView(AppIconWidget* view)
{
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end()) m_views.push_back(view);
}

void AppIcon::removeView(AppIconWidget* view)
{
    std::erase(m_views, view);
}

void AppIcon::__onDataReady(TKD::UiContext& ctx, int32_t index, const uint8_t* bytes, uint32_t size)
{
    std::shared_ptr<AppIcon> icon = instancesOf(ctx).tryByRef(index);
    if (!icon) {
        ctx.log.panic(QString("Application icon %1 not found").arg(index));
        return;
    }
    icon->_loadData(bytes, size);
}

void AppIcon::_loadData(const uint8_t* bytes, uint32_t size)
{
    if (size == 0 || !m_impl || !bytes) return;
    tkd_ai* loader = m_impl;
    // The extra reference keeps the loader and its buffer usable until the release below, even if
    // _destroy clears m_impl in between; m_impl is therefore checked again before the result is
    // stored.
    m_ctx.main.ai_addRef(loader);
    std::optional<QImage> decoded;
    {
        // Read the native bytes in place; the first frame of any format the codec knows.
        QByteArray view = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), qsizetype(size));
        QBuffer buffer(&view);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        QImage image = reader.read();
        if (image.isNull())
            m_ctx.log.error("Fail decode app icon image : " + reader.errorString());
        else
            decoded = image.copy(); // detached from the native bytes
    }
    m_ctx.main.ai_freeImageBuffer(loader);
    m_ctx.main.ai_release(loader);
    if (!m_impl) return;
    // After a failed decode this is empty, so an earlier picture is cleared too.
    m_image = std::move(decoded);
    for (AppIconWidget* v : m_views) v->update();
}

// Leaves the list before the native loader is destroyed. A repeated call finds m_impl null and
// only clears the image.
void AppIcon::_destroy()
{
    if (m_impl) {
        instancesOf(m_ctx).remove(*this);
        m_ctx.main.ai_destroy(m_impl);
        m_impl = nullptr;
    }
    m_image.reset();
}

} // namespace Tallik::Utils
