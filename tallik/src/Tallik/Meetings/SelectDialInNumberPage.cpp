/*
 * Wraps the dial-in number selector in a page. The selector's callbacks reach the page through
 * weak pointers, so one that comes after the page is gone does nothing.
 */
#include "Tallik/Meetings/SelectDialInNumberPage.h"

#include <memory>

namespace Tallik::Meetings {

SelectDialInNumberPage::SelectDialInNumberPage(TKD::UiContext& ctx, std::vector<DialNumbersSelector::Number> all,
                                               std::optional<QMargins> padding)
    : ViewPage(false), m_ctx(ctx), m_all(std::move(all)), m_selector(padding)
{}

QString SelectDialInNumberPage::title() const
{
    return QStringLiteral("Dial-in numbers");
}

QWidget* SelectDialInNumberPage::createWidget(Utils::ViewController&, QWidget*)
{
    // The page has to be owned by a shared_ptr, or this pointer is empty and a pick would not pop
    // the page.
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    // The selector follows its search in place; the page only repaints, it is not made anew.
    m_widget = m_selector.buildWidget(
        m_ctx,
        [weak] {
            if (auto p = weak.lock()) p->popPage();
        },
        m_all,
        [weak] {
            auto p = std::static_pointer_cast<SelectDialInNumberPage>(weak.lock());
            if (p && p->m_widget) p->m_widget->update();
        });
    return m_widget;
}

void SelectDialInNumberPage::onPageDispose()
{
    // The selector is disposed first, while the page's own state is still whole.
    m_selector.dispose();
    ViewPage::onPageDispose();
}

} // namespace Tallik::Meetings
