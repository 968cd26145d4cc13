// Alternate versions that are Bibles of their own, made by our compiler: a
// passage window shows each verse once per version with that version's own
// words, and a list window with two alternates drops all three paragraphs of
// a hit it deletes.
#include "textwin/tests/KjvVariant.h"
#include "textwin/tests/KjvWindowFixture.h"

#include "core/KyvTypes.h"
#include "engine/DLLSrch.h"
#include "search/SrchXref.h"
#include "testing/TestSupport.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/MdicformOutput.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>

namespace AlternateVersionsTestUnit {

constexpr int John3v16 = 26137;

// The King James source with the verses of John in capitals, compiled as
// "UPJ" once per build of the compiler.
QString CapitalJohnFolder()
{
    return KjvVariant::Folder(QStringLiteral("UPJ"), QStringLiteral("alternate-UPJ"),
                              QStringLiteral("ModuleTitle \"Capital John\"\r\nModuleShortTitle UPJ\r\n"
                                             "ModuleCode Bible\r\nLanguageCode English\r\n"),
                              [](const QString &name, const QString &text) {
                                  if (name != QLatin1String("Joh"))
                                      return text;
                                  QStringList lines;
                                  for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts)) {
                                      const QString trimmed = line.trimmed();
                                      const qsizetype blank = trimmed.indexOf(u' ');
                                      lines << trimmed.left(blank + 1) + trimmed.mid(blank + 1).toUpper();
                                  }
                                  return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
                              });
}

class AlternateVersionsTest : public KjvWindowFixture {
protected:
    void SetUp() override
    {
        KjvWindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString folder = CapitalJohnFolder();
        ASSERT_FALSE(folder.isEmpty());
        capitals = engine.AddBible(QStringLiteral("UPJ"), mcBible, folder);
        // A second alternate over the King James files themselves.
        same = engine.AddBible(QStringLiteral("ASV"), mcBible);
    }
    void TearDown() override
    {
        DLLSrch::ClearRange();
        KyvTypes::AlternateVersions.clear();
        KjvWindowFixture::TearDown();
    }

    TNotePtr capitals = -1, same = -1;
};

TEST_P(AlternateVersionsTest, EachVersionShowsItsOwnWords)
{
    TMdiChild *child = MdiCTL::TB_Text(nullptr, John3v16, 0, {capitals, same}, {});
    ASSERT_NE(child, nullptr);
    made.append(child);
    EXPECT_TRUE(child->FormCaption.startsWith("(KJV-UPJ-ASV)")) << child->FormCaption.toStdString();
    const int verses = child->IndexHigh - child->IndexLow + 1;
    ASSERT_GT(verses, 1);
    EXPECT_EQ(child->MwpCntrl.MemoMaxParaNo - 1, 3 * verses) << "three paragraphs a verse";
    // John 3:16 in each version, in the window's order.
    const QStringList &lines = child->MwpCntrl.MemoLines;
    EXPECT_TRUE(lines[1].contains("(KJV)") && lines[1].contains("For God so loved the world")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains("(UPJ)") && lines[2].contains("FOR GOD SO LOVED THE WORLD")) << lines[2].toStdString();
    EXPECT_FALSE(lines[2].contains("For God so loved")) << "the capitals are the compiled module's own text";
    EXPECT_TRUE(lines[3].contains("For God so loved the world")) << lines[3].toStdString();
    // The next verse starts the next group, in the same order.
    EXPECT_TRUE(lines[5].contains("FOR GOD SENT NOT HIS SON")) << lines[5].toStdString();
}

// Copy (Ctrl+C without a selection) takes the current verse in every version
// the window shows: each line says its version, as the window does, in the
// plain text and in the RTF.
TEST_P(AlternateVersionsTest, ACopiedVerseNamesTheVersionOfEachLine)
{
    // Two modules of their own ("ASV" shares the King James files, and so
    // its name).
    TMdiChild *child = MdiCTL::TB_Text(nullptr, John3v16, 0, {capitals}, {});
    ASSERT_NE(child, nullptr);
    made.append(child);
    QGuiApplication::clipboard()->clear();
    MdicformOutput::PopMenuCopyRTFClick(child, nullptr);
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    const QStringList lines =
        mime->text().split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << mime->text().toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Joh 3:16  (KJV) For God so loved"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Joh 3:16  (UPJ) FOR GOD SO LOVED"))) << lines[1].toStdString();
    const QString rtf = QString::fromLatin1(mime->data(QStringLiteral("text/rtf")));
    const QStringList paragraphs = rtf.split(QStringLiteral("\\par"), Qt::SkipEmptyParts);
    for (const char *version : {"(KJV)", "(UPJ)"}) {
        int labelled = 0;
        for (const QString &paragraph : paragraphs)
            labelled += paragraph.contains(QString::fromLatin1(version)) && paragraph.contains(QStringLiteral("3:16"));
        EXPECT_EQ(labelled, 1) << version << ": " << rtf.toStdString();
    }
}

TEST_P(AlternateVersionsTest, DeletingAHitWithTwoAlternatesRemovesItsThreeParagraphs)
{
    DLLSrch::ClearRange();
    TVerseListArray hits;
    ASSERT_EQ(DLLSrch::SearchWd(VSN, 0, {}, QStringLiteral("begotten"), hits), 0);
    ASSERT_GT(hits.value(0), 2);
    const int count = hits[0];
    KyvTypes::SearchVerseList = hits;
    KyvTypes::AlternateVersions = {capitals, same};
    host->search_text = QStringLiteral("begotten");
    MdiCTL::TB_Srch(nullptr, VSN, 0, {}, true);
    TMdiChild *child = MdiCTL::GetActiveChild();
    ASSERT_NE(child, nullptr);
    made.append(child);
    ASSERT_EQ(child->FormId, ctSCH);
    ASSERT_EQ(child->AltVersionID, TAltVersion({capitals, same}));
    const int paragraphs = child->MwpCntrl.MemoMaxParaNo;
    const int loaded = child->IndexHigh - child->IndexLow + 1;
    ASSERT_EQ(paragraphs - 1, 3 * loaded) << "three paragraphs a hit";

    int key = 46; // Delete
    SrchXref::SrchXref_FormKeyDown(*child, key, false, false, false);
    EXPECT_EQ(child->VerseList[0], count - 1);
    EXPECT_EQ(child->MwpCntrl.MemoMaxParaNo, paragraphs - 3);
    EXPECT_EQ(child->MwpCntrl.MemoMaxParaNo - 1, 3 * (child->IndexHigh - child->IndexLow + 1))
        << "every hit left keeps its three paragraphs";
}

INSTANTIATE_TEST_SUITE_P(Modes, AlternateVersionsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Mdi" : "Plain"; });

} // namespace AlternateVersionsTestUnit
