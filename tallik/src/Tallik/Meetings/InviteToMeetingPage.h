#pragma once
// Tallik::Meetings::InviteToMeetingPage: "Invite to meeting": the meeting link (with its own copy
// button), the chosen dial-in numbers with the access code to enter, "Add more countries", and
// "Copy to clipboard", which copies the whole invitation text. Reads the invite info through the
// shared cache and rebuilds when it arrives; a failure shows "Request fail".
#include "TKD/ListenerObjects.h"
#include "Tallik/Utils/ViewPage.h"

#include <QMargins>
#include <QPointer>

class QLabel;

#include <memory>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz::Api {
class ZazAPICacheEntry;
class ZazAPIGetInviteInfo;
}
namespace TKD::Zaz {
struct ZazPhoneNumberInfo;
}

namespace Tallik::Meetings {

class InviteToMeetingPage : public Utils::ViewPage {
public:
    static constexpr int kCopiedMs = 2000;

    InviteToMeetingPage(TKD::UiContext& ctx, uint64_t hostUID, QString inviteName, uint64_t inviteId,
                        QString hostNumber = QString(), std::optional<QMargins> padding = std::nullopt,
                        uint64_t phoneCallId = 0);
    ~InviteToMeetingPage() override;

    // The invitation text for these numbers.
    static QString invitationText(const QString& name, const QString& accessCode, const QString& url,
                                  const std::vector<TKD::Zaz::ZazPhoneNumberInfo>& numbers);
    // name empty: the selected persona's user's name.
    static void copyToClipboard(TKD::UiContext& ctx, const QString& accessCode, const QString& url,
                                const QString& inviteName = QString());

    QString title() const override { return QStringLiteral("Invite to meeting"); }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    // The invite info anew while the page shows it (a refetch of a stale entry): the link and the
    // access code change in place; the copy buttons, the chosen numbers, a selection and the scroll
    // stay. A page waiting goes on waiting. False when what the page shows changes kind.
    bool refreshWidget() override;
    void onPageDispose() override;
    void copy();
    const std::optional<QString>& copyLabel() const { return m_copyLabel; }

protected:
    // The page stack "Add more countries" opens on; the page's own.
    virtual Utils::ViewController* view() const { return controller(); }
    // Draws the page again (the copy label, the chosen numbers, the invite info arriving).
    virtual void rebuild();

private:
    // The invite request the entry holds (its answer, else the one under way); none without an entry.
    std::shared_ptr<TKD::Zaz::Api::ZazAPIGetInviteInfo> info() const;
    QWidget* content();
    // The chosen numbers with their close icons and "Add more countries".
    QWidget* chosenList();
    // The copy label and the chosen numbers change in place: the link's check mark, a selection
    // of the texts and the scroll stay as they are. Without the widgets the page is drawn again.
    void showCopyLabel();
    void chosenChanged();

    TKD::UiContext& m_ctx;
    QString m_inviteName;
    std::optional<QMargins> m_padding;
    std::shared_ptr<TKD::Zaz::Api::ZazAPICacheEntry> m_entry;
    std::shared_ptr<TKD::ListenerObject<>> m_listener;
    std::optional<QString> m_copyLabel;
    QPointer<QWidget> m_copyPill;
    QPointer<QWidget> m_chosen;
    // What createWidget made last: its widget, and what it showed.
    enum class Shown { none, waiting, failed, content };
    // What the request asks the page to show now.
    Shown wanted() const;
    Shown m_shown = Shown::none;
    QPointer<QWidget> m_view;
    QPointer<QLabel> m_url;
    QPointer<QLabel> m_prompt;
};

} // namespace Tallik::Meetings
