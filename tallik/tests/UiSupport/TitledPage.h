#pragma once
// UiSupport::TitledPage: a plain page for tests that need one on a stack: its name as the title and
// a label named "page.<name>".
#include "Tallik/Utils/ViewPage.h"

#include <QLabel>
#include <QString>

namespace UiSupport {

class TitledPage : public Tallik::Utils::ViewPage {
public:
    explicit TitledPage(QString name) : ViewPage(false), m_name(std::move(name)) {}

    QWidget* createWidget(Tallik::Utils::ViewController&, QWidget* parent) override
    {
        auto* page = new QLabel(m_name, parent);
        page->setObjectName("page." + m_name);
        page->setAlignment(Qt::AlignCenter);
        return page;
    }
    QString title() const override { return m_name; }
    const QString& name() const { return m_name; }

private:
    QString m_name;
};

} // namespace UiSupport
