#include "Tallik/Utils/FailedListView.h"

#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace Tallik::Utils {

using namespace Widgets;

QWidget* FailedListView::build(const QString& text, std::function<void()> onRetry, const QString& objectName)
{
    auto* box = new QWidget;
    box->setObjectName(objectName);
    auto* v = new QVBoxLayout(box);
    v->addStretch();
    v->addWidget(KitLabel::make("Something goes wrong", KitFont::semibold(17), QColor::fromRgba(KitColors::red)), 0,
                 Qt::AlignHCenter);
    v->addWidget(KitLabel::make(text, KitFont::regular(14), QColor::fromRgba(KitColors::grey)), 0, Qt::AlignHCenter);
    auto* again =
        new Widgets::TapBox(KitLabel::make("Try again", KitFont::semibold(14), QColor::fromRgba(KitColors::accent)),
                             std::move(onRetry));
    again->setObjectName(objectName + "TryAgain");
    v->addWidget(again, 0, Qt::AlignHCenter);
    v->addStretch();
    return box;
}

} // namespace Tallik::Utils
