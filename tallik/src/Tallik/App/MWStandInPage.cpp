/*
 * Builds a centred text label from a page's name, either through the page object or directly
 * through the static function.
 */
#include "Tallik/App/MWStandInPage.h"

#include "Tallik/Style/Fonts.h"
#include "Tallik/Widgets/KitColors.h"

#include <QLabel>

namespace Tallik::App {

QWidget* MWStandInPage::placeholder(const QString& name, QWidget* parent)
{
    // Only the first letter is raised, so "contacts" reads "Contacts", while the object name below
    // keeps the name unchanged.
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

QWidget* MWStandInPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    return placeholder(m_name, parent);
}

} // namespace Tallik::App
