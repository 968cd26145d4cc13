// Paragraph markers: reading them, renumbering a text, and numbering a
// whole note set through the tool.
#include "builders/BuildersInstall.h"
#include "builders/ParagraphNumbers.h"
#include "builders/tests/NoteSetToolFixture.h"
#include "compiler/SysToolActions.h"
#include "core/BuilderStandIns.h"
#include "notes/AutoFormatHooks.h"

#include <QFileInfo>

namespace {

TEST(ParagraphNumbers, MarkersAndTheirNumbers)
{
    const struct {
        QString text;
        bool marker;
        QString number;
    } cases[] = {
        {"$$", true, "9999"},
        {"   $$ In the beginning", true, "9999"},
        {"$$In the beginning", false, ""},
        {" \\!\\@12.\\@\\!", true, "12"},
        {"\\!\\@12.\\@\\! Grace be unto you", false, ""},
        {"\\!\\@12\\@\\!", false, ""},
        {"\\!\\@x.\\@\\!", false, ""},
        {"\\!\\@.\\@\\!", false, ""},
        {"Grace be unto you", false, ""},
        {"", false, ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(BuilderStandIns::IsParagraphNumber(c.text), c.marker) << c.text.toStdString();
        EXPECT_EQ(ParagraphNumbers::GetParagraphNumber(c.text), c.number) << c.text.toStdString();
    }
}

TEST(ParagraphNumbers, RenumbersEveryMarkerWithAndWithoutIndent)
{
    const QStringList text = {" \\!\\@7.\\@\\! Blessed are the poor in spirit.", "", " $$ Blessed are they that mourn.",
                              "  \\!\\@12.\\@\\!", " $$Blessed are the meek.", " for theirs is the kingdom"};
    QStringList lines = text;
    int number = 0;
    EXPECT_TRUE(ParagraphNumbers::AddParagraphNumbers(lines, number, true));
    EXPECT_EQ(number, 3);
    EXPECT_EQ(lines, (QStringList{" \\!\\@1.\\@\\! Blessed are the poor in spirit.", "",
                                  " \\!\\@2.\\@\\! Blessed are they that mourn.", " \\!\\@3.\\@\\! ",
                                  " $$Blessed are the meek.", " for theirs is the kingdom"}));
    lines = text;
    number = 10;
    EXPECT_TRUE(ParagraphNumbers::AddParagraphNumbers(lines, number, false));
    EXPECT_EQ(lines[0], "\\!\\@11.\\@\\! Blessed are the poor in spirit.");
    EXPECT_EQ(number, 13);

    QStringList plain = {" No markers here."};
    EXPECT_FALSE(ParagraphNumbers::AddParagraphNumbers(plain, number, true));
    EXPECT_EQ(number, 13);
}

TEST(ParagraphNumbers, TheEditorsCommandNumbersFromTheStart)
{
    Builders::InstallServices();
    QStringList lines = {"$$ First.", "\\!\\@9.\\@\\! Second."};
    AutoFmt::AutoFormatHooks().AddParagraphNumbers(lines, 0);
    EXPECT_EQ(lines, (QStringList{"\\!\\@1.\\@\\! First.", "\\!\\@2.\\@\\! Second."}));
    Services::ResetAll();
}

class ParagraphNumbersTool : public NoteSetToolTest {};

TEST_F(ParagraphNumbersTool, NumbersTheFilesInPathOrderAndRewritesOnlyThoseWithMarkers)
{
    makeSet("Sermons", {{"00001 The Sower", " $$ A sower went forth.", "", " $$ Some fell by the way."},
                        {"00002 Prayer", " After this manner pray ye."},
                        {"00003 The Vine", " $$ I am the vine.", " \\!\\@40.\\@\\! Abide in me.", " $$ Ye are the branches."}});
    // A note file kept in the control folder itself sorts before the others.
    ASSERT_TRUE(BuildServices::SaveToFile({"00000 Preface", " $$ To the reader."}, control + "t00000"));
    const QString quiet = root + "Sermons01/t00002";
    const QByteArray quietBytes = KyvTest::ReadAll(quiet);
    const QDateTime quietTime = QFileInfo(quiet).lastModified();
    const QByteArray controlBytes = KyvTest::ReadAll(control + "t03000");

    EXPECT_TRUE(ParagraphNumbers::CreateParagraphNumbers());
    EXPECT_EQ(fileLines(control + "t00000"), (QStringList{"00000 Preface", " \\!\\@1.\\@\\! To the reader."}));
    EXPECT_EQ(fileLines(root + "Sermons01/t00001"),
              (QStringList{"00001 The Sower", " \\!\\@2.\\@\\! A sower went forth.", "",
                           " \\!\\@3.\\@\\! Some fell by the way."}));
    EXPECT_EQ(fileLines(root + "Sermons01/t00003"),
              (QStringList{"00003 The Vine", " \\!\\@4.\\@\\! I am the vine.", " \\!\\@5.\\@\\! Abide in me.",
                           " \\!\\@6.\\@\\! Ye are the branches."}));
    EXPECT_EQ(KyvTest::ReadAll(quiet), quietBytes);
    EXPECT_EQ(QFileInfo(quiet).lastModified(), quietTime);
    EXPECT_EQ(KyvTest::ReadAll(control + "t03000"), controlBytes);

    // A second run changes no byte.
    const QByteArray numbered = KyvTest::ReadAll(root + "Sermons01/t00003");
    EXPECT_TRUE(ParagraphNumbers::CreateParagraphNumbers());
    EXPECT_EQ(KyvTest::ReadAll(root + "Sermons01/t00003"), numbered);
}

TEST_F(ParagraphNumbersTool, TheRunnerStartsIt)
{
    SysTool::ResetBuilders();
    Builders::InstallServices();
    EXPECT_TRUE(SysTool::HasBuilder(TProgram::pgNumberParagraphs));
}

} // namespace
