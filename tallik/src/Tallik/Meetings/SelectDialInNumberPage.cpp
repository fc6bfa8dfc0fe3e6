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
    std::weak_ptr<Utils::ViewPage> weak = weak_from_this();
    // A search change refills the list in place, which is all of the page that follows it: the
    // field, a press or hover on a row that still shows and the list's scroll stay.
    return m_selector.buildWidget(
        m_ctx,
        [weak] {
            if (auto p = weak.lock()) p->popPage();
        },
        m_all, nullptr);
}

void SelectDialInNumberPage::onPageDispose()
{
    m_selector.dispose();
    ViewPage::onPageDispose();
}

} // namespace Tallik::Meetings
