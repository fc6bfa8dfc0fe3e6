#pragma once
// Tallik::Calls::AddCallDialog: picks one party for a second call, a consultation call or a blind
// transfer: a contact (single choice) or a group of the persona's recent calls, and hands the
// start-call record, completed with the caller's own number, to its handler. Without a transfer
// handler it offers "Call"; with one "Transfer" and "Talk first". A chosen recent clears the chosen
// contact and the other way round; with neither the buttons are disabled. A contact chosen in the
// picker, or a recent chosen in the list, redraws the marks, and the buttons only when whether a
// party is chosen changes: the tabs, the picker and the list stay as they are. GUI thread only.
#include "TKD/TkdRecentItem.h"
#include "TKD/TkdStartCallInfo.h"
#include "Tallik/Utils/KeepScrollController.h"

#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContactsSelectorModel;
}

namespace Tallik::Calls {

class AddCallDialog : public QWidget {
public:
    using Handler = std::function<void(const TKD::TkdStartCallInfo&)>;
    static constexpr int kContacts = 1;
    static constexpr int kRecents = 2;

    AddCallDialog(TKD::UiContext& ctx, const QString& title, Handler onStart, Handler onTransfer,
                  QWidget* parent = nullptr);
    ~AddCallDialog() override;

    // Opens the dialog in the overlay's dialog slot; returns its overlay id.
    static int64_t show(TKD::UiContext& ctx, const QString& title, Handler onStart, Handler onTransfer);

    int tab() const { return m_tab; }
    void setTab(int tab);
    const std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel>& selection() const { return m_selection; }
    const std::optional<TKD::TkdRecentItem>& selectedRecent() const { return m_recent; }
    // The recents tab's list (none on the contacts tab).
    QScrollArea* recentsList() const { return m_recents; }
    void selectRecent(const TKD::TkdRecentItem& item);
    // The record the buttons start with; none without a choice or without an own number.
    std::optional<TKD::TkdStartCallInfo> startCallInfo() const;
    void doStart();
    void doTransfer();
    // The start button ("Call" or "Talk first") and "Transfer" (null without a transfer handler).
    QWidget* startButton() const { return m_start; }
    QWidget* transferButton() const { return m_transfer; }

private:
    // Redraws the tabs and the buttons; the tab's content too when content is set or there is none.
    void rebuild(bool withContent = true);
    QWidget* tabs();
    QWidget* content();
    QWidget* buttons();
    void onSelectionChanged();
    // The recents list's marks follow the chosen recent (none: no mark).
    void markRecents();
    void close();

    TKD::UiContext& m_ctx;
    QString m_title;
    Handler m_onStart;
    Handler m_onTransfer;
    int m_tab = kContacts;
    std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel> m_selection;
    uint64_t m_selectionListener = 0;
    std::optional<TKD::TkdRecentItem> m_recent;
    // How far the recents list is scrolled, kept across rebuilds and tab changes.
    Utils::KeepScrollController m_recentsScroll;
    QPointer<QScrollArea> m_recents;
    QVBoxLayout* m_column = nullptr;
    QPointer<QWidget> m_tabs;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_buttons;
    QPointer<QWidget> m_start;
    QPointer<QWidget> m_transfer;
    bool m_hadContact = false;
    // What the tab row and the buttons were made for.
    int m_tabsShown = kContacts;
    bool m_buttonsChosen = false;
};

} // namespace Tallik::Calls
