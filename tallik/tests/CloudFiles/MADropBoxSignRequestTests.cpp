/*
 * Checks the text and the metadata JSON that a signature request writes for one file, for two
 * files merged and for a template. Merging has no call of its own: writeMetadata() reads the meta
 * string it is given and adds to it if an earlier file request is already there. The same text and
 * meta must therefore be passed on from one request to the next.
 */
#include "Tallik/ESign/MADropBoxSignRequest.h"

#include <gtest/gtest.h>

using Tallik::ESign::MADropBoxSignRequest;
using TKL::DropboxSign::DropBoxSignPayment;

TEST(MADropBoxSignRequest, FileRequestsOfOneMessageMergeIntoOne)
{
    MADropBoxSignRequest a;
    a.dropBoxFileName = "a.pdf";
    a.fileUrl = "https://f.test/a?dl=1";
    // The value is 2^56 + 43. A double is exact only in steps of 16 at this size and would turn
    // the ending 979 into 984, so the number has to pass through JSON as an integer.
    a.signersSubscriptions = std::map<QString, int64_t>{{"<ROLE:SIGNER>0", 72057594037927979}};
    a.payment = DropBoxSignPayment::account;
    MADropBoxSignRequest b;
    b.dropBoxFileName = "b.pdf";
    b.fileUrl = "https://f.test/b";
    EXPECT_TRUE(a.isSupportManyItems());
    EXPECT_EQ(a.buildNoteWidget().value_or(""), "Combined into single Sign request.");

    QString text;
    // Metadata of another type is replaced as a whole: neither its type nor its "x" is in the
    // result.
    QString meta = R"({"type":"other","x":1})";
    a.writeMetadata(text, meta, QDate(2026, 3, 7));
    EXPECT_EQ(text, "Signature request");
    EXPECT_EQ(
        meta.toStdString(),
        R"({"type":"ex:dropboxsign","drop_box_file_name":"a.pdf","file_urls":["https://f.test/a?dl=1"],)"
        R"("signers_subscriptions":{"<ROLE:SIGNER>0":72057594037927979},"signature_request_source":"subscription","text_provided":false})");
    // The second write appends its URL, keeps the first one's subscriptions and swaps the file
    // name for one made from the date, with no leading zero in the day. The source follows the
    // request written last, which has no payment set. The text filled in by the first write still
    // doesn't count as provided.
    b.writeMetadata(text, meta, QDate(2026, 3, 7));
    EXPECT_EQ(text, "Signature request");
    EXPECT_EQ(
        meta.toStdString(),
        R"({"type":"ex:dropboxsign","drop_box_file_name":"DropboxSign-7-Mar-2026.pdf","file_urls":["https://f.test/a?dl=1","https://f.test/b"],)"
        R"("signers_subscriptions":{"<ROLE:SIGNER>0":72057594037927979},"signature_request_source":"tallik","text_provided":false})");
}

TEST(MADropBoxSignRequest, TemplateRequestKeepsGivenText)
{
    MADropBoxSignRequest t;
    t.dropBoxFileName = "Lease";
    t.templateId = "tpl1";
    EXPECT_FALSE(t.isSupportManyItems());
    EXPECT_FALSE(t.buildNoteWidget().has_value());
    QString text = "please sign";
    // Input that can't be parsed is dropped and the metadata starts afresh. The user's own text
    // stays as it is and sets text_provided to true.
    QString meta = "not json";
    t.writeMetadata(text, meta, QDate(2026, 1, 1));
    EXPECT_EQ(text, "please sign");
    EXPECT_EQ(
        meta.toStdString(),
        R"({"type":"ex:dropboxsign","drop_box_file_name":"Lease","template_id":"tpl1","signature_request_source":"tallik","text_provided":true})");
}
