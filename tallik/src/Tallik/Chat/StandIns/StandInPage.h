#pragma once
// Tallik::Chat::StandIns::StandInPage: a page of the chat tab whose screen comes with another
// area: a centred title on white, the widget named "page.<name>". The stand-in pages below are it.
#include "Tallik/Utils/ViewPage.h"

#include <QString>

namespace Tallik::Chat::StandIns {

class StandInPage : public Utils::ViewPage {
public:
    StandInPage(QString name, QString title) : ViewPage(false), m_name(std::move(name)), m_title(std::move(title)) {}

    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    QString title() const override { return m_title; }
    const QString& name() const { return m_name; }

private:
    QString m_name;
    QString m_title;
};

} // namespace Tallik::Chat::StandIns
