/*
 * Builds a two-row popup and runs one of two callbacks. show hands a new selector to the overlay
 * layer, each row's press leads to clickRow with the row's index, and clickRow runs the callback
 * and then takes the selector off the layer.
 */
#include "Tallik/Calls/SISSelector.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Layout/RoundBox.h"
#include "Tallik/Widgets/Controls/TintedIcon.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPainter>
#include <QVBoxLayout>

namespace Tallik::Calls {

using namespace Tallik::Widgets;

namespace {

// An icon of the row at 20 x 20.
class RowIcon : public QWidget {
public:
    RowIcon(TKD::UiContext& ctx, QString asset) : m_ctx(ctx), m_asset(std::move(asset)) { setFixedSize(20, 20); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        TintedIcon::centred(m_ctx, m_asset, std::nullopt, {20, 20})(p, QRectF(rect()));
    }

private:
    TKD::UiContext& m_ctx;
    QString m_asset;
};

} // namespace

SISSelector::SISSelector(TKD::UiContext& ctx, std::function<void()> choose, std::function<void()> stop, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_choose(std::move(choose)), m_stop(std::move(stop))
{
    setObjectName("sis.selector");
    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(4, 4, 4, 4);
    const std::pair<const char*, const char*> rows[] = {{"assets/img/select-sharing.svg", "Choose items to share"},
                                                        {"assets/img/stop-sharing.svg", "Stop screen sharing"}};
    // The order of the rows is what clickRow relies on: index 0 is the choose row, index 1 the
    // stop row.
    int i = 0;
    for (const auto& [icon, text] : rows) {
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(8, 6, 8, 6);
        h->addWidget(new RowIcon(ctx, icon));
        h->addWidget(KitLabel::make(text, KitFont::regular(16), QColor::fromRgba(KitColors::darkText)), 1);
        // Copied per row, so that the lambda keeps its own number while i moves on.
        const int index = i++;
        QWidget* pressable = Button::withChild(row, [this, index] { clickRow(index); });
        pressable->setObjectName("sis.selector.row");
        v->addWidget(pressable);
    }
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new RoundBox(content, QMargins(), 8, Qt::white, RoundBox::popupShadow()));
}

void SISSelector::show(TKD::UiContext& ctx, QWidget* anchor, std::function<void()> choose, std::function<void()> stop)
{
    OverlayLayer::showAboveLeft(ctx, anchor, new SISSelector(ctx, std::move(choose), std::move(stop)), nullptr, 10, 10);
}

// Any row other than 0 runs the stop action. An empty callback is skipped and the selector still
// closes.
void SISSelector::clickRow(int row)
{
    // The action and the context are copied to locals because the action may delete this selector,
    // and the members with it; after the call nothing here touches a member.
    const std::function<void()> action = row == 0 ? m_choose : m_stop;
    TKD::UiContext& ctx = m_ctx;
    // The row's action first, while the selector is still the top item (one that opens the share
    // window takes it away); then the selector goes, unless the action took it.
    const QPointer<SISSelector> self(this);
    if (action) action();
    if (self) OverlayLayer::removeWidget(ctx, self);
}

} // namespace Tallik::Calls
