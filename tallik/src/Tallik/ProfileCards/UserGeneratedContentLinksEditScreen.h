#pragma once
// Tallik::ProfileCards::UserGeneratedContentLinksEditScreen: the "Link" editor: a caption, up to 10
// link fields of 256 characters with their delete buttons, "+ Add link" and "Display link
// preview". A field is checked when it loses the focus (a text without a scheme is checked with
// "http://" before it) and shows "Invalid URL" until it gets the focus again; any invalid field
// blocks Save. A mark comes and goes in place, and an added or removed field leaves the other fields
// as they are (text, cursor, undo history); the field that holds the keys keeps them with its
// cursor and selection. Links are saved as typed; each gets the preview of the same link on the
// card, else the first favicon of its address.
#include "Tallik/ProfileCards/UserGeneratedContentEditScreen.h"

#include <QLineEdit>
#include <QPointer>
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
    void _onSaveAction() override;

    void setCaption(const QString& caption);
    void setLink(int index, const QString& text);
    // What losing and gaining the focus do to a field's mark.
    void _validateLink(int index);
    void focusGained(int index);
    void _addLink();
    void _removeLink(int index);
    void setDisplayPreview(bool on);
    const std::vector<QString>& links() const { return m_links; }
    bool isInvalid(int index) const { return m_invalid.count(index) > 0; }

protected:
    QWidget* buildBody(QWidget* parent) override;
    // The link fields with their marks and "+ Add link".
    QWidget* buildItems() override;

private:
    // Where the cursor and the selection of a field stand.
    struct Caret {
        int cursor = -1;
        int selectionStart = -1;
        int selectionLength = 0;
    };

    std::vector<QString> filledLinks() const;
    // An existing card's caption, preview switch or filled links (in order) differ from the card's.
    bool _hasContentChanged() const;
    // The focus watch of link field index (one of buildItems' fields): gaining the focus drops the
    // field's mark, losing it checks the field.
    void _createFocusNode(QLineEdit* field, int index);
    // The caret of link field index while it holds the keys (none otherwise), and the same caret
    // given to the field now at index.
    Caret caretOf(int index) const;
    void restoreCaret(int index, const Caret& caret);
    // The field's outline and "Invalid URL" as its mark says, in place; the page is drawn anew
    // when the field is not on screen.
    void showMark(int index);
    void showMarks(const std::vector<int>& indexes);
    void finishSave(const std::vector<QString>& links, const std::map<int, QString>& previews);

    QString m_caption;
    std::vector<QString> m_links;
    std::set<int> m_invalid;
    bool m_displayPreview = false;
    // The link field that holds the focus (or is given it at the next build), or -1.
    int m_focusLink = -1;
    // The link fields, one per link, kept while their links stay.
    std::vector<QPointer<QLineEdit>> m_fields;
    // The links are being drawn anew: the fields' focus changes are the drawing's, not the user's.
    bool m_redrawing = false;
    std::vector<QPointer<QWidget>> m_messages;
};

} // namespace Tallik::ProfileCards
