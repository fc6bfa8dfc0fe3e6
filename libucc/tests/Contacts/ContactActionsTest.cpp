// The contact's action queue: one action runs at a time, later ones may be absorbed, only the
// first can complete, and the queued actions see incoming address-book records.
#include "TestSupport/LogCapture.h"
#include "ZAZ/UI/Contacts/AContact.h"
#include "ZAZ/UI/Contacts/AContactAction.h"
#include "ZAZ/UI/Contacts/ContactInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using TestSupport::LogCapture;
using namespace ZAZ::UI;

namespace {

// Every Action in the process writes here, so each test clears it before use. Entries from
// different actions land in one list, which lets a test check the order across objects.
std::vector<std::string> g_log;

// Does no work of its own: once started it stays at the head of the queue until the test calls
// runNextAction or cancelActions.
class Action : public AContactAction {
public:
    Action(const char* n, AContact* c, bool absorbs = false) : AContactAction(n, c, 0), m_absorbs(absorbs) {}
    void start() override { g_log.push_back(std::string("start ") + name); }
    void cancel() override { g_log.push_back(std::string("cancel ") + name); }
    // Names are compared as text, so a "fav" built with absorbs set takes in another "fav" but not
    // a "save".
    bool absorb(AContactAction* other) override { return m_absorbs && std::string(other->name) == name; }
    // Appending the name makes the order of application visible: "save" then "fav" turns an empty
    // last name into "savefav".
    void applyPending(ContactInfo& record) override { record.lastName += name; }

private:
    bool m_absorbs;
};

} // namespace

TEST(ContactActions, OneAtATimeAbsorbAndComplete)
{
    g_log.clear();
    AContact::Ptr contact = AContact::Ptr::adopt(new AContact(1));
    auto save = RefObj::Ptr<Action>::adopt(new Action("save", contact.get()));
    auto fav = RefObj::Ptr<Action>::adopt(new Action("fav", contact.get(), true));
    auto fav2 = RefObj::Ptr<Action>::adopt(new Action("fav", contact.get()));
    contact->addAction(save.get(), true);
    contact->addAction(fav.get(), true);
    contact->addAction(fav2.get(), true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"start save"}));
    EXPECT_EQ(fav->next, nullptr); // the second favourite was absorbed: the queue stays at two

    ContactInfo ab;
    ab.id = 3;
    contact->setABInfo(ab);
    EXPECT_EQ(contact->abInfo.lastName, "savefav");

    LogCapture log;
    // fav is queued behind save, so its completion is ignored: save stays first and fav does not
    // start until save itself completes.
    contact->runNextAction(fav.get(), true);
    EXPECT_EQ(contact->firstAction(), save.get());
    contact->runNextAction(save.get(), true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"start save", "start fav"}));
    contact->cancelActions();
    EXPECT_EQ(g_log.back(), "cancel fav");
    EXPECT_EQ(contact->firstAction(), nullptr);
}

TEST(ContactActions, WaitsForReadyClient)
{
    g_log.clear();
    AContact::Ptr contact = AContact::Ptr::adopt(new AContact(1));
    auto a = RefObj::Ptr<Action>::adopt(new Action("add", contact.get()));
    // With false the action is queued but not started; runFirstActionOnReady starts it later.
    contact->addAction(a.get(), false);
    EXPECT_TRUE(g_log.empty());
    contact->runFirstActionOnReady();
    EXPECT_EQ(g_log, (std::vector<std::string>{"start add"}));
    contact->runNextAction(a.get(), true);
    EXPECT_EQ(contact->firstAction(), nullptr);
}
