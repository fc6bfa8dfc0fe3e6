#include "Tallik/Chat/StandIns/StandInPage.h"

#include "Tallik/Widgets/KitColors.h"
#include "Tallik/Widgets/KitFont.h"
#include "Tallik/Widgets/KitLabel.h"

#include <QVBoxLayout>

namespace Tallik::Chat::StandIns {

QWidget* StandInPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName("page." + m_name);
    auto* layout = new QVBoxLayout(page);
    auto* label = Widgets::KitLabel::make(m_title, Widgets::KitFont::semibold(18),
                                          QColor::fromRgba(Widgets::KitColors::darkText));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return page;
}

} // namespace Tallik::Chat::StandIns
