#pragma once
// Tallik::Meetings::SelectDialInNumberPage: the page "Dial-in numbers" that the meeting invite page
// pushes: the searchable list of a meeting's dial-in numbers; a pick pops the page, a search change
// redraws it in place (the field keeps its focus, the list its rows and offset). Its selector is
// disposed with the page. GUI thread only.
#include "Tallik/Meetings/DialNumbersSelector.h"
#include "Tallik/Utils/ViewPage.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::Meetings {

class SelectDialInNumberPage : public Utils::ViewPage {
public:
    SelectDialInNumberPage(TKD::UiContext& ctx, std::vector<DialNumbersSelector::Number> all,
                           std::optional<QMargins> padding);

    QString title() const override;
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    void onPageDispose() override;

private:
    TKD::UiContext& m_ctx;
    std::vector<DialNumbersSelector::Number> m_all;
    DialNumbersSelector m_selector;
    QPointer<QWidget> m_widget;
};

} // namespace Tallik::Meetings
