#pragma once
// Tallik::Privacy::PolicyPage: a policy page of the access-control configuration: one choice among
// its options (a title, a value and an optional description each), kept on the page while it is
// open; the apply button shows once the choice differs from the given value, and apply hands the
// choice to the handler and closes. Back drops the choice. A new choice is drawn in place (the
// options' marks, the switch's slide, the header's button), so what the user touches stays. The
// one-value policies' pages below give their titles and options.
#include "Tallik/Utils/ViewPage.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {
class KnobControl;
class RadioBox;
} // namespace Tallik::Widgets

namespace Tallik::Privacy {

class PolicyPage : public Utils::ViewPage {
public:
    struct Option {
        QString title;
        QString value;
        std::optional<QString> description;
    };
    using Handler = std::function<void(const QString& value)>;

    PolicyPage(TKD::UiContext& ctx, QString title, std::vector<Option> options, QString value, Handler handler,
               QString note = {});

    QString title() const override { return m_title; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    QWidget* rightButton(QWidget* parent) override;

    const QString& choice() const { return m_choice; }
    const std::vector<Option>& options() const { return m_options; }
    virtual bool changed() const { return m_choice != m_given; }
    void choose(const QString& value);
    virtual void apply();

protected:
    // What a page shows under its options (none by default).
    virtual void addExtra(QVBoxLayout*) {}
    // Brings the shown options, what addExtra showed and the header up to the current choices.
    void refresh();
    virtual void refreshExtra() {}

    TKD::UiContext& m_ctx;
    QString m_title;
    std::vector<Option> m_options;
    QString m_given;
    QString m_choice;
    Handler m_handler;
    QString m_note;

private:
    // The marks of the options the last createWidget drew, in option order.
    std::vector<QPointer<Widgets::RadioBox>> m_marks;
};

// "Info panels", "Audio calling", "Video calling" or "Meetings": one general value.
class GeneralPolicyPage : public PolicyPage {
public:
    GeneralPolicyPage(TKD::UiContext& ctx, const QString& title, const QString& value, Handler handler);
};

// "Photo, bio and social": one general value, without "Nobody".
class PhotoBioSocialPage : public PolicyPage {
public:
    PhotoBioSocialPage(TKD::UiContext& ctx, const QString& value, Handler handler);
};

// "Group chat", opened from the messaging page: one general value, without "Nobody".
class GroupMessagingPolicyPage : public PolicyPage {
public:
    GroupMessagingPolicyPage(TKD::UiContext& ctx, const QString& value, Handler handler);
};

// "Restrictions": how unknown users are restricted, with the note about the address book.
class RestrictionsPage : public PolicyPage {
public:
    RestrictionsPage(TKD::UiContext& ctx, const QString& value, Handler handler);
};

// "Spam likely": what happens to likely spam.
class SpamLikelyPage : public PolicyPage {
public:
    SpamLikelyPage(TKD::UiContext& ctx, const QString& value, Handler handler);
};

// "Join policy": how users join a group.
class GroupJoinPolicyPage : public PolicyPage {
public:
    GroupJoinPolicyPage(TKD::UiContext& ctx, const QString& value, Handler handler);
};

// The "Messaging" page: who may message, and under "Additional" the "Group chat" row that opens
// the group-chat page; apply hands back both choices.
class MessagingPolicyPage : public PolicyPage {
public:
    using Handler2 = std::function<void(const QString& message, const QString& group)>;
    MessagingPolicyPage(TKD::UiContext& ctx, const QString& message, const QString& group, Handler2 handler);

    const QString& groupChoice() const { return m_group; }
    void setGroup(const QString& value);
    bool changed() const override { return PolicyPage::changed() || m_group != m_givenGroup; }
    void apply() override;

protected:
    void addExtra(QVBoxLayout* column) override;
    void refreshExtra() override;

private:
    QString m_givenGroup;
    QString m_group;
    Handler2 m_handler2;
    QPointer<QLabel> m_groupValue;
};

// The "Find by name" page: who finds the user by name, and under "Additional" the switch that
// approves connect requests ("auto") or not ("manual"); apply hands back both.
class FindByNamePage : public PolicyPage {
public:
    using Handler2 = std::function<void(const QString& findByName, const QString& joinPolicy)>;
    FindByNamePage(TKD::UiContext& ctx, const QString& findByName, const QString& joinPolicy, Handler2 handler);

    const QString& joinPolicy() const { return m_join; }
    void setAutoApprove(bool on);
    bool changed() const override { return PolicyPage::changed() || m_join != m_givenJoin; }
    void apply() override;

protected:
    void addExtra(QVBoxLayout* column) override;
    void refreshExtra() override;

private:
    QString m_givenJoin;
    QString m_join;
    Handler2 m_handler2;
    QPointer<Widgets::KnobControl> m_switch;
};

} // namespace Tallik::Privacy
