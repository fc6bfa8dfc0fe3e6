#pragma once
// Tallik::ProfileCards::UserGeneratedContentLinksEditScreen: the "Link" editor: a caption, up to 10
// link fields of 256 characters with their delete buttons, "+ Add link" and "Display link
// preview". A field is checked when it loses the focus (a text without a scheme is checked with
// "http://" before it) and shows "Invalid URL" until it gets the focus again; any invalid field
// blocks Save. Links are saved as typed; each gets the preview of the same link on the card, else
// the first favicon of its address.
#include "Tallik/ProfileCards/UserGeneratedContentEditScreen.h"

#include <QString>

#include <map>
#include <set>
#include <vector>

namespace Tallik::ProfileCards {

class UserGeneratedContentLinksEditScreen : public UserGeneratedContentEditScreen {
public:
    static constexpr int kMaxLinks = 10;
    static constexpr int kLinkLength = 256;
    static constexpr int kLinkPadding = 12;
    static constexpr int kProgressDelayMs = 1000;

    UserGeneratedContentLinksEditScreen(TKD::UiContext& ctx, UserGeneratedContent::Ptr links, bool isNew,
                                        std::function<void(Outcome)> onDone);

    // Whether a non-empty link text passes the URL pattern (with "http://" before it when it has
    // no scheme).
    static bool isValidLink(const QString& text);
    // The address a favicon is looked up for.
    static QString withScheme(const QString& text);

    QString title() const override { return QStringLiteral("Link"); }
    bool saveCondition() const override;
    void save() override;

    void setCaption(const QString& caption);
    void setLink(int index, const QString& text);
    // What losing and gaining the focus do to a field's mark.
    void validateLink(int index);
    void focusGained(int index);
    void addLink();
    void removeLink(int index);
    void setDisplayPreview(bool on);
    const std::vector<QString>& links() const { return m_links; }
    bool isInvalid(int index) const { return m_invalid.count(index) > 0; }

protected:
    QWidget* buildBody(QWidget* parent) override;

private:
    std::vector<QString> filledLinks() const;
    void finishSave(const std::vector<QString>& links, const std::map<int, QString>& previews);

    QString m_caption;
    std::vector<QString> m_links;
    std::set<int> m_invalid;
    bool m_displayPreview = false;
    int m_focusLink = -1;
};

} // namespace Tallik::ProfileCards
