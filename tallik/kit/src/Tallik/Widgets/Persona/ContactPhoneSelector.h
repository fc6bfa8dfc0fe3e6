#pragma once
// Tallik::Widgets::ContactPhoneSelector: the "Choose number" dialog over a contact's numbers. One
// number is chosen and its display form handed to the callback, or, with a selection model,
// numbers are added to and taken from the model. In the lookup mode the list waits until every
// number's lookup has answered and only numbers behind which a user was found can be chosen.
// The callback runs once: on close (after the removal, with none) or on "Continue" (before it).
// A tap or a lookup answer updates the dialog in place: its header, number rows and "Continue"
// stay (with their hover, focus and text selection); only the switch between the wait indicator
// and the list replaces the body.
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContactInfo.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace TKD::Zaz {
class ZazContact;
class ZazContactsSelectorModel;
}

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace Tallik::Widgets {

class Link;

class ContactPhoneSelector : public QWidget, public TKD::Zaz::ZazClientListenerMixin {
public:
    static constexpr int kWidth = 350;
    using Callback = std::function<void(std::optional<QString> number)>;
    struct Options {
        bool resolveNumbers = false;
        std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel> selectorModel;
        bool singleMode = false;
    };

    // Builds the dialog and pushes it; answers the dialog.
    static ContactPhoneSelector* show(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazContact> contact,
                                      Callback callback, Options options);
    static ContactPhoneSelector* show(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazContact> contact,
                                      Callback callback)
    {
        return show(ctx, std::move(contact), std::move(callback), Options{});
    }

    ContactPhoneSelector(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazContact> contact, Callback callback,
                         Options options, QWidget* parent = nullptr);
    ~ContactPhoneSelector() override;

    // The contact's numbers: its user info's when that has a user id, else its address-book info's.
    static std::vector<TKD::Zaz::ZazPhoneNumberInfo> numbersOf(const TKD::Zaz::ZazContact& contact);

    bool _checkNumber(const TKD::Zaz::ZazPhoneNumberInfo& number) const;
    bool _isNumberSelected(const TKD::Zaz::ZazPhoneNumberInfo& number) const;
    void _selectNumber(const TKD::Zaz::ZazPhoneNumberInfo& number);
    void _deselectNumber(const TKD::Zaz::ZazPhoneNumberInfo& number);
    const std::optional<QString>& selected() const { return m_selected; }
    bool listening() const { return m_listening; }
    bool waiting() const { return m_waiting; }

    void onNLEntryUpdate(const TKD::Zaz::ZazNLCEntry& entry) override;

private:
    // One number's line and the parts of it that follow the state.
    struct NumberLine {
        TKD::Zaz::ZazPhoneNumberInfo number;
        QWidget* row = nullptr;
        QLabel* display = nullptr;
        QHBoxLayout* layout = nullptr;
        QWidget* dot = nullptr;
        Link* link = nullptr;
        bool choosable = false;
    };

    void rebuild();
    // Whether a lookup of the lookup mode has not answered yet; registers the listener then.
    bool lookupPending();
    QWidget* _buildHeader();
    QWidget* _buildBody();
    QWidget* _buildNumber(const TKD::Zaz::ZazPhoneNumberInfo& number);
    void _updateNumber(NumberLine& line);
    void _tapNumber(size_t index);
    QWidget* _buildFooter();
    bool footerEnabled() const;
    void close();
    void confirm();

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazContact> m_contact;
    Callback m_callback;
    Options m_options;
    std::optional<QString> m_selected;
    bool m_listening = false;
    bool m_waiting = false;
    int64_t m_itemId = -1; // the dialog's overlay item once pushed
    QVBoxLayout* m_column = nullptr;
    QWidget* m_body = nullptr;
    bool m_bodyIsList = false;
    std::vector<NumberLine> m_lines;
    QWidget* m_footer = nullptr;
    bool m_footerEnabled = false;
};

} // namespace Tallik::Widgets
