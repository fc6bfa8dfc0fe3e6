#pragma once
// Tallik::Mw::AccountNotice: the pieces the main window's account notices share: the centred
// white box whose column spreads its children evenly, the title, the account's name, the
// picture, the contact line with the support address, the "Terms of Service" link, and the
// addresses they open (the web host, the support address and the downloads page are settings:
// TK_WEB_SITE_URL, TK_SUPPORT_EMAIL, else "support@" the web host). Static factories only.
#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Mw {

class AccountNotice {
public:
    // A widget filling its place with a white box of at most maxSize, centred, holding children
    // spread evenly over its height.
    static QWidget* frame(const QString& name, QSize maxSize, const std::vector<QWidget*>& children);
    // A child put into the column of frame's notice in place, before another of its children
    // (nothing when before is not one), spread like the rest; and one taken out of it again.
    static void insertChild(QWidget* notice, QWidget* before, QWidget* child);
    static void removeChild(QWidget* notice, QWidget*& child);

    static QLabel* title();
    // "Your account (s<subscription id of the stored identity>".
    static QString accountName(TKD::UiContext& ctx);
    static QWidget* picture(TKD::UiContext& ctx, const QString& name, QSize size, std::optional<QColor> tint);
    // Centred text in one style; selectable when asked.
    static QLabel* text(const QString& text, const QFont& font, QColor color, bool selectable = false);
    // Grey text runs with the support address as a clickable accent run between before and after.
    static QLabel* withSupportAddress(TKD::UiContext& ctx, const QString& before, const QString& after);
    static QLabel* contactLine(TKD::UiContext& ctx);
    static QWidget* termsLink(TKD::UiContext& ctx);
    // Centred text of escaped runs, with clickable runs opening their address through the
    // native open operation. A run: its text, whether it is bold, its link address (or empty).
    struct Run {
        Run(QString text, bool bold = false, QString link = {}, std::optional<QColor> color = {})
            : text(std::move(text)), bold(bold), link(std::move(link)), color(color)
        {}
        QString text;
        bool bold;
        QString link;
        std::optional<QColor> color;
    };
    static QLabel* runs(TKD::UiContext& ctx, const std::vector<Run>& runs, const QFont& font, QColor color);
    // The rich text such a label shows.
    static QString runsText(const std::vector<Run>& runs);

    static QString webHost(TKD::UiContext& ctx);
    static QString downloadsUrl(TKD::UiContext& ctx);
    static QString supportAddress(TKD::UiContext& ctx);
};

} // namespace Tallik::Mw
