#pragma once
// Tallik::Widgets::TallikConfirmDialog: the yes/no confirmation: a 400 x 205 dialog frame with the
// message and two buttons. Yes and No close it, then call onYes or onNo; the close button and
// Escape close it and call neither. push() stacks it above any open dialog and returns at once.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class TallikConfirmDialog : public QWidget {
public:
    struct Request {
        QString title;
        QString text;
        QString noButton;
        QString yesButton;
        std::function<void()> onYes;
    };
    struct Options {
        std::function<void()> decline;
        QString noText = "No";
        QString yesText = "Yes";
    };

    static void push(TKD::UiContext& ctx, Request request);
    static void push(TKD::UiContext& ctx, std::function<void()> confirm, const QString& message, const QString& title,
                     Options options);
    static void push(TKD::UiContext& ctx, std::function<void()> confirm, const QString& message, const QString& title);
    // The topmost confirmation that is up, or none.
    static const std::optional<Request>& pending(TKD::UiContext& ctx);
    // Answers the topmost confirmation as its Yes or No button would; nothing without one.
    static void answer(TKD::UiContext& ctx, bool yes);

    TallikConfirmDialog(TKD::UiContext& ctx, const Request& request, std::function<void()> onNo);
    QWidget* yesButton() const { return m_yes; }
    QWidget* noButton() const { return m_no; }

private:
    struct Record {
        explicit Record(TKD::UiContext&) {}
        std::vector<std::pair<QPointer<QWidget>, Request>> shown;
        std::optional<Request> top;
        void refresh();
    };
    void choose(bool yes);
    static void pushWith(TKD::UiContext& ctx, Request request, std::function<void()> onNo);

    TKD::UiContext& m_ctx;
    std::function<void()> m_onYes, m_onNo;
    QWidget* m_yes = nullptr;
    QWidget* m_no = nullptr;
};

} // namespace Tallik::Widgets
