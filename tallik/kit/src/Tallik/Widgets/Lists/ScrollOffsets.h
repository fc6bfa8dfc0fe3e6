#pragma once
// Tallik::Widgets::ScrollOffsets: the scroll offsets of keyed lists in one window, so that a list
// rebuilt under the same key comes back where it was. One per UiContext (ctx.single<>()).
#include <QHash>
#include <QString>

#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class ScrollOffsets {
public:
    explicit ScrollOffsets(TKD::UiContext&) {}

    std::optional<double> find(const QString& key) const
    {
        const auto it = m_offsets.constFind(key);
        return it == m_offsets.constEnd() ? std::nullopt : std::optional<double>(*it);
    }
    void store(const QString& key, double offset) { m_offsets.insert(key, offset); }
    void erase(const QString& key) { m_offsets.remove(key); }

private:
    QHash<QString, double> m_offsets;
};

} // namespace Tallik::Widgets
