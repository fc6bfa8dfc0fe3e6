#pragma once
// Tallik::App::MWLeftPanelButton: one page button of the main window's left panel: a 45 x 45 box
// (corner radius 8) with a centred 30 x 30 picture "assets/img/<name>.svg". Selected: the light
// accent fill and the "-on" picture in its own colours (settings: its picture tinted with the
// accent); otherwise no fill and the picture tinted grey. A tap selects its page. Home, phone and
// chat show their alerts (meeting alerts, missed calls, unread chats of the selected persona) as
// a count badge 7 pixels from the top and 5 from the right.
#include "Tallik/App/MWPage.h"

#include <QWidget>

namespace TKD {
class UiContext;
}

namespace Tallik::App {

class MWLeftPanelButton : public QWidget {
public:
    static constexpr int kSize = 45;
    static constexpr int kPicture = 30;

    MWLeftPanelButton(TKD::UiContext& ctx, const QString& name, MWPage page, QWidget* parent = nullptr);

    MWPage page() const { return m_page; }
    bool selected() const;
    // The picture drawn and its tint, as chosen for the current selection.
    QString pictureName() const;
    int alerts() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TKD::UiContext& m_ctx;
    QString m_name;
    MWPage m_page;
};

} // namespace Tallik::App
