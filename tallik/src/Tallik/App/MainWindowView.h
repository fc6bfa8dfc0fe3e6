#pragma once
// Tallik::App::MainWindowView: the main window's page area, a page stack whose home page
// (MWHomePage) shows the selected page's root widget. One per window, made on first use.
#include "Tallik/Utils/ViewController.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContact;
}

namespace Tallik::App {

class MainWindowView : public Utils::ViewController {
public:
    explicit MainWindowView(TKD::UiContext& ctx);
    ~MainWindowView() override;
    static MainWindowView& instance(TKD::UiContext& ctx);

    // The area's widget: the home page alone, else the stack with its title bar inside the call
    // bars. When shown is the call bars made here before, they stay (a press or hover on a bar and
    // an open lobby panel with them) and only the view inside them is made anew.
    QWidget* createHomeContent(QWidget* context, QWidget* shown = nullptr);
    // Second pages: a contact's card, the phone-number manager (stand-ins until their screens).
    void showContactInfo(const std::shared_ptr<TKD::Zaz::ZazContact>& contact);
    void showPhoneNumberManager();

private:
    TKD::UiContext& m_ctx;
    QPointer<QWidget> m_bars;
    QPointer<QWidget> m_holder; // inside the bars, holds the view
};

} // namespace Tallik::App
