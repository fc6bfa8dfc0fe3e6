#pragma once
// Tallik::Profile::ProfileNotSelectedPage: the placeholder of the subscriptions list's right side.
#include "Tallik/Utils/NotSelectedWidget.h"
#include "Tallik/Utils/ViewPage.h"

namespace Tallik::Profile {

class ProfileNotSelectedPage : public Utils::ViewPage {
public:
    explicit ProfileNotSelectedPage(int type) : ViewPage(false), m_type(type) {}

    int type() const { return m_type; }
    bool hideTitleBar() const override { return true; }
    QWidget* createWidget(Utils::ViewController&, QWidget* parent) override
    {
        return m_type == 1
                   ? Utils::NotSelectedWidget::build("Persona not selected", "Select persona to see more info", parent)
                   : Utils::NotSelectedWidget::build("Flow not selected", "Select flow to see more info", parent);
    }

private:
    int m_type;
};

} // namespace Tallik::Profile
