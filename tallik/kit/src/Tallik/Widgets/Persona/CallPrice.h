#pragma once
// Tallik::Widgets::CallPrice: the grey price of calling (", $x/min") or messaging (", $x/sms") a
// number, shown once the number's lookup has answered (a small wait indicator before); nothing for
// a number without digits or a price of 0. buildStatic draws the label for a known price. An
// update of the lookup keeps the indicator while it still waits and sets a new price in place.
#include "TKD/Zaz/ZazClient.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

class QHBoxLayout;

namespace Tallik::Widgets {

class CallPrice : public QWidget, public TKD::Zaz::ZazClientListenerMixin {
public:
    CallPrice(TKD::UiContext& ctx, const QString& number, bool messagePrice, QWidget* parent = nullptr);
    ~CallPrice() override;

    // The label's text: empty for price 0.
    static QString text(bool prefix, int64_t price, bool messagePrice);
    // The label, or an empty box for price 0.
    static QWidget* buildStatic(bool prefix, int64_t price, bool messagePrice);

    // A new number: the entry follows it; the listener registration stays as it was.
    void setNumber(const QString& number);
    const std::optional<TKD::Zaz::ZazNLCEntry>& entry() const { return m_entry; }
    bool listening() const { return m_listening; }

    void onNLEntryUpdate(const TKD::Zaz::ZazNLCEntry& entry) override;

private:
    std::optional<TKD::Zaz::ZazNLCEntry> entryFor(const QString& number) const;
    void rebuild();

    TKD::UiContext& m_ctx;
    QString m_number;
    bool m_messagePrice;
    std::optional<TKD::Zaz::ZazNLCEntry> m_entry;
    bool m_listening = false;
    QHBoxLayout* m_layout = nullptr;
    QWidget* m_content = nullptr;
    QString m_kind; // of m_content: "none", "wait", "zero" or "price"
};

} // namespace Tallik::Widgets
