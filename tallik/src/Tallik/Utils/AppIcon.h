#pragma once
// Tallik::Utils::AppIcon: the icon of a running application, found by the native app-icon loader
// and decoded once; its views redraw when it arrives. Registered in the window's instance list,
// whose index the native loader keeps and passes back with the picture. Made with make().
#include "tkd_api.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Utils {

class AppIconWidget;

class AppIcon : public std::enable_shared_from_this<AppIcon> {
public:
    static constexpr int kSize = 24;

    // A new icon over a new native loader for source.
    static std::shared_ptr<AppIcon> make(TKD::UiContext& ctx, const QString& source);
    AppIcon(TKD::UiContext& ctx) : m_ctx(ctx) {}
    ~AppIcon();

    AppIconWidget* createWidget(QWidget* parent = nullptr);

    int32_t getRefId() const;
    void setRefId(int32_t id);
    tkd_ai* handle() const { return m_impl; }
    const std::optional<QImage>& image() const { return m_image; }

    void addView(AppIconWidget* view);
    void removeView(AppIconWidget* view);

    static void __onDataReady(TKD::UiContext& ctx, int32_t index, const uint8_t* bytes, uint32_t size);
    void _loadData(const uint8_t* bytes, uint32_t size);
    void _destroy();

private:
    TKD::UiContext& m_ctx;
    tkd_ai* m_impl = nullptr;
    std::optional<QImage> m_image;
    std::vector<AppIconWidget*> m_views;
};

} // namespace Tallik::Utils
