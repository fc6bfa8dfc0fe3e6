#pragma once
// Tallik::Contacts::ContactsRow: a horizontal row of contact tiles of a filter (each fully loaded,
// with its presence), optionally closed by one more widget; it follows the filter, and on each of
// its events the tiles take the contacts at their positions (an open panel stays open). Scrolls
// sideways under the mouse wheel.
#include "TKD/Zaz/ZazAContactsList.h"
#include "Tallik/Contacts/ContactTile.h"

#include <QMetaObject>
#include <QScrollArea>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace TKD::Zaz {
class ZazContactsFilter;
}

class QHBoxLayout;

namespace Tallik::Contacts {

class ContactsRow : public QScrollArea, public TKD::Zaz::ZazContactsListListenerMixin {
public:
    static constexpr int kGap = 20;
    static constexpr int kSide = 18;
    struct Options {
        std::optional<double> baseHeight;
        bool showActions = false;
        double paddingBottom = 5;
        QWidget* closingWidget = nullptr;
        // The scroll offset survives the row under this key (empty: the row starts at its start).
        QString restorationId{};
    };

    ContactsRow(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazContactsFilter> filter, double tileHeight,
                double tileWidth, ContactTile::OnTap onTap, bool showBio, Options options, QWidget* parent = nullptr);
    ~ContactsRow() override;

    int tileCount() const;
    // Tiles of another size: the tiles stay and take it (an open panel stays open), and
    // closingWidget replaces the closing widget.
    void setTileSize(double tileHeight, double tileWidth, double paddingBottom, QWidget* closingWidget);
    QWidget* closingWidget() const { return m_options.closingWidget; }

protected:
    bool isMounted() const override { return true; }
    void rebuild() override;
    void wheelEvent(QWheelEvent* e) override;

private:
    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazContactsFilter> m_filter;
    double m_height, m_width;
    ContactTile::OnTap m_onTap;
    bool m_showBio;
    Options m_options;
    QHBoxLayout* m_row = nullptr;
    QMetaObject::Connection m_restore, m_store;
};

} // namespace Tallik::Contacts
