#pragma once
// Tallik::Home::HomeView: the home page's view: "Host meeting now", "Schedule meeting" (a menu)
// and "Join meeting"; then the persona's regular contacts as a row of tiles closed by the
// add-contact card (or the empty and syncing texts), and the suggested contacts. Never laid out
// lower than the reference height; card sizes follow the height.
#include "TKD/Zaz/ZazAContactsList.h"

#include <QScrollArea>
#include <QSizeF>

namespace TKD {
class UiContext;
}

class QVBoxLayout;

namespace Tallik::Home {

class HomeView : public QScrollArea, public TKD::Zaz::ZazContactsListListenerMixin {
public:
    static constexpr double kReference = 680;
    static constexpr double kReferenceWithMeetings = 800;

    explicit HomeView(TKD::UiContext& ctx, QWidget* parent = nullptr);
    ~HomeView() override;

    static QString emptyText();
    static QString syncingText();

    void hostMeetingNow();
    void showScheduleMenu(QWidget* anchor);

protected:
    bool isMounted() const override { return true; }
    void rebuild() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QWidget* topButtons();
    QWidget* regulars(QSizeF card);
    QWidget* addContactCard(QSizeF card);

    TKD::UiContext& m_ctx;
    QVBoxLayout* m_column = nullptr;
    QSize m_builtFor;
    std::shared_ptr<TKD::Zaz::ZazAContactsList> m_list;
};

} // namespace Tallik::Home
