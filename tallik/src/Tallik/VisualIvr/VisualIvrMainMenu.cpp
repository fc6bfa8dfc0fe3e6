/*
 * Fills one column with the menu and refills it in place when a new response changes what it
 * shows. The constructor makes the column once. build() empties it, sets aside the option buttons
 * and the back button, and puts them back in the new order, making new ones only where none is
 * left to reuse.
 */
#include "Tallik/VisualIvr/VisualIvrMainMenu.h"

#include "Tallik/VisualIvr/IvrBackButton.h"
#include "Tallik/VisualIvr/IvrContext.h"
#include "Tallik/VisualIvr/IvrOption.h"
#include "Tallik/Widgets/Layout/ClearLayout.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::VisualIvr {

using namespace Tallik::Widgets;
using TKL::Ivr::IvrResponse;

VisualIvrMainMenu::VisualIvrMainMenu(TKD::UiContext& ctx, const IvrResponse& response, QWidget* parent)
    : IvrStepView(parent), m_ctx(ctx), m_response(response)
{
    setObjectName("ivr.menu");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    build();
}

void VisualIvrMainMenu::setResponse(const IvrResponse& response)
{
    // The page draws from nothing else in the response, so one that differs only elsewhere, for
    // example in its serial, is stored without touching a widget.
    const bool same = response.actions == m_response.actions && response.welcome == m_response.welcome &&
                      response.isRootMenu == m_response.isRootMenu;
    m_response = response;
    if (!same) build();
}

void VisualIvrMainMenu::build()
{
    auto* v = static_cast<QVBoxLayout*>(layout());
    // The buttons keep their places, and with them their running requests: option i shows the
    // new option i, the back button stays while the menu has one.
    std::vector<IvrOption*> kept;
    IvrBackButton* back = nullptr;
    // deleteLater() leaves the widget a child of the page until the event loop comes round, so it
    // is hidden at once.
    auto drop = [](QWidget* w) {
        w->hide();
        w->deleteLater();
    };
    // takeAt() hands over the layout item, which must be deleted here; the widget in it is not
    // deleted with it and stays a child of the page.
    while (QLayoutItem* item = v->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            if (auto* o = dynamic_cast<IvrOption*>(w))
                kept.push_back(o);
            else if (auto* b = dynamic_cast<IvrBackButton*>(w))
                back = b;
            else
                drop(w);
        } else if (QLayout* inner = item->layout()) {
            clearLayout(inner);
        }
        delete item;
    }
    if (IvrContext::isWrittenPrompt(m_response.welcome)) {
        QLabel* welcome = KitLabel::make(IvrContext::promptText(m_response.welcome), KitFont::regular(16),
                                         QColor::fromRgba(KitColors::grey));
        welcome->setObjectName("ivr.welcome");
        welcome->setAlignment(Qt::AlignCenter);
        welcome->setWordWrap(true);
        v->addWidget(welcome);
        v->addSpacing(20);
    }
    // With buttons A, B and C kept and two options X and Y to show, A takes X, B takes Y and C is
    // dropped below. A key that is not shown uses up no button.
    size_t reused = 0;
    for (const auto& option : m_response.actions) {
        if (!isShownKey(option.key)) continue;
        v->addSpacing(10);
        if (reused < kept.size()) {
            IvrOption* o = kept[reused++];
            o->setOption(option);
            v->addWidget(o);
        } else {
            v->addWidget(new IvrOption(m_ctx, option));
        }
    }
    for (; reused < kept.size(); ++reused) drop(kept[reused]);
    v->addSpacing(20);
    if (!m_response.isRootMenu)
        v->addWidget(back ? back : new IvrBackButton(m_ctx));
    else if (back)
        drop(back);
    v->addStretch(1);
}

std::vector<IvrOption*> VisualIvrMainMenu::options() const
{
    std::vector<IvrOption*> shown;
    // A button dropped by build() can still be found as a child until its deletion runs; the
    // hidden flag keeps it out of the list.
    for (auto* o : childrenOf<IvrOption>(this, "ivr.option"))
        if (!o->isHidden()) shown.push_back(o);
    return shown;
}

} // namespace Tallik::VisualIvr
