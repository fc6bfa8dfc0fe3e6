#include "Tallik/App/MWLeftPanel.h"

#include "TKD/UiContext.h"
#include "Tallik/App/MWLeftPanelButton.h"
#include "Tallik/Widgets/KitColors.h"

#include <QPainter>
#include <QVBoxLayout>

namespace Tallik::App {

MWLeftPanel::MWLeftPanel(TKD::UiContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName("mwLeftPanel");
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 22, 1, 0);
    column->setSpacing(14);
    const std::pair<const char*, MWPage> buttons[] = {
        {"home", MWPage::home},       {"phone", MWPage::phone},     {"contacts", MWPage::contacts},
        {"chat", MWPage::chat},       {"group", MWPage::groups},    {"profile", MWPage::profile},
        {"settings", MWPage::settings}};
    for (const auto& [name, page] : buttons) {
        auto* b = new MWLeftPanelButton(ctx, name, page, this);
        column->addWidget(b, 0, Qt::AlignHCenter);
        m_buttons.push_back(b);
    }
    column->addStretch(1);
    m_listener = MWState::of(ctx).addListener([this] {
        for (QWidget* b : m_buttons) b->update();
    });
}

MWLeftPanel::~MWLeftPanel()
{
    if (MWState* state = m_ctx.findSingle<MWState>()) state->delListener(m_listener);
}

void MWLeftPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(QRect(width() - 1, 0, 1, height()), QColor::fromRgba(Widgets::KitColors::lineGrey));
}

} // namespace Tallik::App
