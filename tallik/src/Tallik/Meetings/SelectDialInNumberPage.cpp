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
    return m_selector.buildWidget(
        m_ctx,
        [weak] {
            if (auto p = weak.lock()) p->popPage();
        },
        m_all,
        [weak] {
            if (auto p = weak.lock()) p->update();
        });
}

void SelectDialInNumberPage::onPageDispose()
{
    m_selector.dispose();
    ViewPage::onPageDispose();
}

} // namespace Tallik::Meetings
