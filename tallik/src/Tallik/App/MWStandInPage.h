#pragma once
// Tallik::App::MWStandInPage: a page of the main window whose screen comes with its own area:
// until then a titled placeholder widget named "page.<name>". placeholder() is the same widget
// for the home page's page roots.
#include "Tallik/Utils/ViewPage.h"

namespace Tallik::App {

class MWStandInPage : public Utils::ViewPage {
public:
    explicit MWStandInPage(QString name) : ViewPage(false), m_name(std::move(name)) {}

    static QWidget* placeholder(const QString& name, QWidget* parent);

    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    QString title() const override { return m_name; }
    const QString& name() const { return m_name; }

private:
    QString m_name;
};

} // namespace Tallik::App
