#include "Tallik/App/MWHomePage.h"

#include "Tallik/App/MWState.h"
#include "Tallik/Style/Fonts.h"
#include "Tallik/Widgets/KitColors.h"

#include <QLabel>

namespace Tallik::App {

MWHomePage::MWHomePage(TKD::UiContext& ctx) : ViewPage(false), m_ctx(ctx) {}

QWidget* MWHomePage::createWidget(Utils::ViewController&, QWidget* parent)
{
    const QString name = nameOf(MWState::page(m_ctx));
    auto* page = new QLabel(name.left(1).toUpper() + name.mid(1), parent);
    page->setObjectName("page." + name);
    page->setTextFormat(Qt::PlainText);
    page->setAlignment(Qt::AlignCenter);
    page->setFont(Style::Fonts::font(Style::Fonts::Face::Semibold, 24));
    QPalette p = page->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgba(Widgets::KitColors::grey));
    page->setPalette(p);
    return page;
}

} // namespace Tallik::App
