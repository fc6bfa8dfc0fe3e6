#pragma once
// Tallik::Calls::CallButtons: the in-call screen's nine call features and the rows that show them.
// The registry (hold, transfer, record, video, share screen, chat, add call, invite, meeting
// interface) is built once; three configurable slots (ui callButton3..5, by default the meeting
// interface, add call and video) show one feature each, and a right click on a slot button puts
// another one there. The top row has the fixed hold/mute/start-audio button, Keypad and slot 3; the
// bottom row slots 4 and 5 and More, which lists every feature. States, titles and icons are read
// from the call at every build and every menu opening. GUI thread only.
#include "Tallik/Calls/CallButtonInfo.h"
#include "Tallik/Widgets/Layout/CallScale.h"
#include "Tallik/Calls/RoundCallButton.h"
#include "Tallik/Widgets/Layout/KeptRows.h"

#include "TKD/TkdCallSessionImpl.h"

#include <QPointF>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QHBoxLayout;
class QWidget;

namespace Tallik::Widgets {
class ContextMenu;
}

namespace TKD {
class UiContext;
}

namespace Tallik::Calls {

class CallWidget;

class CallButtons {
public:
    // The window's share-selection overlay for a call; returns its overlay id (0 when none
    // opened) and tells onReopened the id of the overlay that replaces it on the applications
    // page. Set by the share-selection screen; without one the entry only logs.
    using ShareSelection = std::function<int64_t(TKD::UiContext&, const std::shared_ptr<TKD::TkdCallSessionImpl>&,
                                                 std::function<void(int64_t overlayId)> onReopened)>;
    static ShareSelection& shareSelection(TKD::UiContext& ctx);

    static constexpr const char* kDefault3 = "show_meeting";
    static constexpr const char* kDefault4 = "add_call";
    static constexpr const char* kDefault5 = "video";

    CallButtons(TKD::UiContext& ctx, CallWidget& screen);

    const std::vector<CallButtonInfo>& registry() const { return m_registry; }
    // The index of the registry entry for configured (empty: def), else def, else 0 ("hold").
    size_t findButton(const QString& configured, const QString& def) const;
    // The entry of slot 3, 4 or 5.
    const CallButtonInfo& slot(int n) const { return m_registry[m_slots[size_t(n - 3)]]; }

    // The two rows, made anew.
    QWidget* topButtons(const Widgets::CallScale& s);
    QWidget* bottomButtons(const Widgets::CallScale& s);
    // Brings the rows last made up to date in place: a button that shows the same stays (a press
    // or hover on it goes on) and takes the scale of s, one that changed is made anew. False when
    // there are no rows.
    bool refreshRows(const Widgets::CallScale& s);
    // What the two rows would show now: each button's key, entry, icon, label, state, chevron and
    // level; rows that read the same need not be made again.
    QStringList rowsLook(const Widgets::CallScale& s);
    RoundCallButton* moreButton() const { return m_more; }

    // Told the registry index of the entry chosen in the replace menu.
    using Replace = std::function<void(size_t entry)>;

    // The items of the More, replace and audio options menus as they read now.
    std::vector<Widgets::CMItem> moreItems() const;
    std::vector<Widgets::CMItem> replaceItems(Replace replace) const;
    std::vector<Widgets::CMItem> audioItems();

    int64_t showMore();
    int64_t showReplaceMenu(QPointF windowPos, Replace replace);
    int64_t showAudioOptions(QWidget* anchor);
    int64_t showSIS();
    Widgets::MIState transferState() const;
    void onTransferAction();
    void onAddCall();

private:
    std::shared_ptr<TKD::TkdCallSessionImpl> shown() const;
    std::shared_ptr<TKD::TkdCallSessionImpl> active() const;
    std::shared_ptr<TKD::TkdCallSessionImpl> hold() const;
    uint32_t shownFlags() const;
    void createButtons();
    // A button of a row: kept by its key (which button it is), showing its look (what it shows and
    // does); make builds it, apply gives a kept one a new look in place.
    struct Wanted {
        QString key;
        QString look;
        std::function<QWidget*()> make;
        std::function<void(RoundCallButton&)> apply;
    };
    struct Row {
        QPointer<QWidget> box;
        QHBoxLayout* layout = nullptr;
        Widgets::KeptRows<QString> kept;
    };
    static QString lookOf(const QString& id, const QString& icon, const QString& label,
                          const RoundCallButton::Options& o, bool level);
    // options gives the button's options, for its look (made false, no level) or for the button
    // made; level: the button shows the microphone level.
    Wanted button(const Widgets::CallScale& s, const QString& id, const QString& icon, std::function<void()> action,
                  const QString& label, std::function<RoundCallButton::Options(bool made)> options,
                  bool level = false);
    Wanted slotButton(int slot, const Widgets::CallScale& s);
    std::vector<Wanted> topWanted(const Widgets::CallScale& s);
    std::vector<Wanted> bottomWanted(const Widgets::CallScale& s);
    QWidget* makeRow(const char* name, Row& row, std::vector<Wanted> wanted, const Widgets::CallScale& s);
    void placeRow(Row& row, std::vector<Wanted> wanted, const Widgets::CallScale& s);
    // Puts the entry into slot 3, 4 or 5, stores its id under the slot's key, flushes and rebuilds.
    void replaceSlot(int slot, size_t entry);
    // Shows menu above rect (in anchor's coordinates), starting at its left edge, shiftY higher.
    int64_t showAboveLeft(const QWidget* anchor, QRect rect, Widgets::ContextMenu* menu, double shiftY);
    void remember(int64_t overlayId);
    void showDevices(QWidget* anchor, bool video);

    TKD::UiContext& m_ctx;
    CallWidget& m_screen;
    std::vector<CallButtonInfo> m_registry;
    size_t m_slots[3] = {0, 0, 0};
    QPointer<RoundCallButton> m_more;
    Row m_top, m_bottom;
};

} // namespace Tallik::Calls
