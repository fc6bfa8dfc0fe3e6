/*
 * Sets up a 600 by 900 host window before a test; make() then puts a message field into it whose
 * callbacks write into the fixture, so changes are counted, pressed keys listed and the popup kept
 * in shown. Tests drive the field with type() and key() and read those members back. make() has to
 * come first, since field is null until then.
 */
#pragma once
// A message field in a host widget that holds the shown mention popup, over a plain style.
#include "RestSupport/RestFixture.h"
#include "TKL/MessageEditor/MentionsPopup.h"
#include "TKL/MessageEditor/MessageEditorStyle.h"
#include "TKL/MessageEditor/MessageField.h"

#include <QTest>
#include <QWidget>

#include <memory>

namespace FieldSupport {

using namespace TKL::MessageEditor;

struct PlainStyle : MessageEditorStyle {
    QWidget* popupAvatarBuilder(uint64_t, QWidget* parent) const override { return new QWidget(parent); }
    FieldDecoration fieldDecoration() const override { return {"Write a message ...", QColor::fromRgba(0xFF8993A4)}; }
    QFont textFont() const override { return QFont("DejaVu Sans", 16); }
    QColor textColor() const override { return QColor::fromRgba(0xFF172B4D); }
    QColor mentionColor() const override { return QColor::fromRgba(0xFF3740F2); }
    QFont popupNameFont() const override { return QFont("DejaVu Sans", 16, QFont::DemiBold); }
};

class FieldFixture : public RestSupport::RestFixture {
protected:
    void SetUp() override
    {
        RestFixture::SetUp();
        host = std::make_unique<QWidget>();
        host->resize(600, 900);
        host->show();
    }
    void TearDown() override
    {
        field = nullptr;
        // Deleting the host also deletes its children, the field and the shown popup, while the
        // style and the lists the callbacks use still exist.
        host.reset();
        RestFixture::TearDown();
    }
    MessageField& make(QString text = {})
    {
        MessageField::Options o;
        o.text = std::move(text);
        // Reads members at the time of the call, so a test can change the list after make().
        o.membersProvider = [this] { return members; };
        o.onChanged = [this] { ++changes; };
        o.onShowPopup = [this](MentionsPopup* p) {
            if (shown) {
                // deleteLater() waits for the event loop, so without hide() the old popup would
                // stay visible until then.
                shown->hide();
                shown->deleteLater(); // the popup may be handling the tap
            }
            shown = p;
            if (p) p->setParent(host.get());
        };
        o.onKey = [this](QKeyEvent* e) {
            if (e->type() == QEvent::KeyPress) ownerKeys.push_back(e->key());
            return false;
        };
        field = new MessageField(style, std::move(o), host.get());
        field->setGeometry(0, 800, 600, 60);
        return *field;
    }
    void type(const QString& s) { QTest::keyClicks(field, s); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(field, k, m); }
    std::vector<QString> candidateNames() const
    {
        std::vector<QString> out;
        for (const auto& c : field->mentionCandidates()) out.push_back(c.name);
        return out;
    }

    PlainStyle style;
    // "bo" is in the first two names at different places, "bobr" in the second only. The order
    // gives the popup's rows, 0 to 2.
    std::vector<ChatMember> members{{7, "Bob Smith", "Bob"}, {8, "Ann Bobrova", "Ann"}, {9, "Carl", "Carl"}};
    std::unique_ptr<QWidget> host;
    MessageField* field = nullptr;
    MentionsPopup* shown = nullptr;
    int changes = 0;
    std::vector<int> ownerKeys;
};

} // namespace FieldSupport
