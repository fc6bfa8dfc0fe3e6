#pragma once
// Tallik::Calls::DialerWidget: the Phone tab's home content while there is no call: the dial pad
// with its Call button at the bottom, centred, at most 425 wide; the field starts with the Phone
// tab's pending dial text (searched for on the next turn), or else with the pads' last search.
// Above it, the contacts that match it, from one contact filter the window keeps, their list
// scrolled where the window's dialler pages left it; tapping one opens its card or group page on
// the Phone tab's stack. The filter's events and the typed text keep every row that still shows
// the same, so a press or hover on one outlasts them. GUI thread only.
#include "TKD/Zaz/ZazAContactsList.h"
#include "Tallik/Contacts/ContactRowShows.h"
#include "Tallik/Widgets/Layout/KeptRows.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>

class QScrollArea;
class QVBoxLayout;

namespace TKD::Zaz {
class ZazContactsFilter;
}

namespace TKD {
class UiContext;
}

namespace Tallik::Calls {

class DialPad;

class DialerWidget : public QWidget {
public:
    static constexpr double kMaxWidth = 425;

    DialerWidget(TKD::UiContext& ctx, const QString& initialText, QWidget* parent = nullptr);
    ~DialerWidget() override;
    DialPad* pad() const { return m_pad; }
    // A number left to dial while this dialler shows: the field takes it and searches it on the
    // next turn, while the field is still shown.
    void takeDial(const QString& number);
    int resultRows() const;
    QScrollArea* results() const { return m_scroll; }
    // The window's contact filter of the dial pads, made on first use; null without a persona.
    static std::shared_ptr<TKD::Zaz::ZazContactsFilter> filter(TKD::UiContext& ctx);

private:
    void onPadChanged(const QString& text);
    void searchOnNextTurn();
    void rebuildResults();

    TKD::UiContext& m_ctx;
    DialPad* m_pad;
    QVBoxLayout* m_results = nullptr;
    Widgets::KeptRows<Contacts::ContactRowShows> m_rows;
    QScrollArea* m_scroll = nullptr;
    QString m_text;
    uint64_t m_pending = 0;
    TKD::Zaz::ZazAContactsList::Listener m_listener;
};

} // namespace Tallik::Calls
