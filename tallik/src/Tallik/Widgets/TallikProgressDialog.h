#pragma once
// Tallik::Widgets::TallikProgressDialog: the window's one modal progress dialog. Shows nest: the
// dialog stays up until every show has its hide. (The dialog itself comes with the widget kit.)
namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class TallikProgressDialog {
public:
    explicit TallikProgressDialog(TKD::UiContext&) {}

    static void show(TKD::UiContext& ctx);
    static void hide(TKD::UiContext& ctx);
    static bool isShown(TKD::UiContext& ctx);
    static int shows(TKD::UiContext& ctx);

private:
    int m_depth = 0;
    int m_shows = 0;
};

} // namespace Tallik::Widgets
