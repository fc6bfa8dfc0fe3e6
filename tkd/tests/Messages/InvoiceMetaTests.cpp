/*
 * Writes invoice app metadata with makeAppMeta, compares it with a literal JSON text character by
 * character, key order included, and feeds the same text to fromJson to get the amount,
 * description and flag back.
 */
#include "TKD/Zaz/ZazStripeInvoiceInfo.h"

#include <gtest/gtest.h>

using namespace TKD::Zaz;

TEST(InvoiceMeta, WritesWhatTheInvoiceReaderReads)
{
    struct Case {
        int64_t amount;
        QString description;
        bool textProvided;
        const char* json;
    };
    // 9007199254740993 is 2^53 + 1, which a double rounds to 9007199254740992, so that row fails
    // if the amount passes through floating point on either side.
    const Case cases[] = {
        {1250, "Consulting", false,
         R"({"type":"ex:invoice","amount":1250,"currency":"USD","description":"Consulting","text_provided":false})"},
        {0, "", true, R"({"type":"ex:invoice","amount":0,"currency":"USD","description":"","text_provided":true})"},
        {9007199254740993, "Big", false,
         R"({"type":"ex:invoice","amount":9007199254740993,"currency":"USD","description":"Big","text_provided":false})"},
        {7, "Say \"hi\"\nü 😀", false,
         "{\"type\":\"ex:invoice\",\"amount\":7,\"currency\":\"USD\",\"description\":\"Say \\\"hi\\\"\\nü 😀\","
         "\"text_provided\":false}"},
    };
    for (const Case& c : cases) {
        const QString text = ZazStripeInvoiceInfo::makeAppMeta(c.amount, c.description, c.textProvided);
        EXPECT_EQ(text, QString::fromUtf8(c.json)) << c.amount;
        const ZazStripeInvoiceInfo back = ZazStripeInvoiceInfo::fromJson(Json::parse(text.toStdString()));
        EXPECT_EQ(back.amount, c.amount);
        EXPECT_EQ(back.description, c.description);
        EXPECT_EQ(back.textProvided, c.textProvided);
        // The written text has no key for payment, so the reader must settle on false without one.
        EXPECT_FALSE(back.isPaid);
    }
}
