// Tools > User Material Tools > Edit Tools > Conversion Tools, as a new user
// tries it: Build Index For Noteset on a small book.
#include "builders/BuildersInstall.h"
#include "compiler/ConversionTools.h"
#include "compiler/SysToolActions.h"
#include "compiler/tests/ToolDialogFixture.h"
#include "compiler/ui/ConversionToolsForm.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QDir>
#include <QFile>

namespace {

// Plays a user who opens the conversion tools form, clicks a tool in the list, types the input and
// presses OK, then checks what the run left on disk and in its log. Each test writes its source
// files below the fixture's folder first, because the run starts with the click on CmdOK. The
// output files and editedText are read straight after that click, so a tool has to finish before
// the click returns.
class ConversionToolsMenu : public ToolDialogTest {
protected:
    void SetUp() override
    {
        ToolDialogTest::SetUp();
        Builders::InstallServices();
    }
    // Finds the entry by the tool number kept in its UserRole data, so neither the order of the
    // list nor the wording of its captions matters here. An unlisted tool records a failure that
    // does not stop the test; the caller goes on with whatever the form has selected.
    static void Choose(TConversionTools &form, int tool)
    {
        for (int i = 0; i < form.Tools->count(); ++i) {
            QListWidgetItem *item = form.Tools->item(i);
            if (item->data(Qt::UserRole).toInt() == tool) {
                // visualItemRect gives viewport coordinates, so the click has to go to the
                // viewport and not to the list widget itself.
                QTest::mouseClick(form.Tools->viewport(), Qt::LeftButton, {}, form.Tools->visualItemRect(item).center());
                return;
            }
        }
        ADD_FAILURE() << "tool not listed: " << tool;
    }
};

TEST_F(ConversionToolsMenu, BuildIndexForNotesetOnASmallBook)
{
    AddSet("Psalms", mcBook);
    const QString notes = folder + "Src/Psalms01/";
    QDir().mkpath(notes);
    ASSERT_TRUE(BuildServices::SaveToFile({"00001 The Shepherd", " \\!\\@1.\\@\\!", " The Lord is my shepherd.",
                                           " &&& Shepherd - the Lord", "", " \\!\\@2.\\@\\!",
                                           " &&& Shepherd - the Lord", " &&& Still Waters - rest"},
                                          notes + "t00001"));
    auto form = std::make_unique<TConversionTools>();
    form->show();
    Choose(*form, ConversionTools::tlBuildIndexForNoteset);
    EXPECT_TRUE(form->windowTitle().contains("Index")) << form->windowTitle().toStdString();
    form->InputFile->setEditText("Psalms");
    QTest::mouseClick(form->CmdOK, Qt::LeftButton);

    QStringList index;
    ASSERT_TRUE(BuildServices::LoadFromFile(index, folder + "Src/Psalms00/Index.Fmt"));
    // Three "&&&" entries fall into two keys: "Shepherd - the Lord" stands under paragraphs 1 and
    // 2 and becomes one line with "1; 2", "Still Waters - rest" stands under 2 alone. Hence Count
    // = 3 but Keys = 2.
    EXPECT_EQ(index, QStringList({" \\&", " \\&Shepherd: the Lord 1; 2", " \\&Still Waters: rest 2", "",
                                  " Count = 3, Keys = 2"}));
    QStringList keys;
    ASSERT_TRUE(BuildServices::LoadFromFile(keys, folder + "Src/Psalms00/Keys.fmt"));
    // Only the heading of two words gets a cross-reference, filed under its last word; the single
    // word Shepherd needs none.
    EXPECT_EQ(keys, QStringList({"&&& Waters 100 * , See Still Waters*"}));
    // The run's log is shown afterwards.
    EXPECT_TRUE(editedText.contains("Index entries: 3 written to " + folder + "Src/Psalms00/Index.Fmt"))
        << editedText.toStdString();
}

TEST_F(ConversionToolsMenu, NumberParagraphsInABook)
{
    AddSet("Psalms", mcBook);
    const QString notes = folder + "Src/Psalms01/";
    QDir().mkpath(notes);
    ASSERT_TRUE(BuildServices::SaveToFile({"00001 The Shepherd", " $$ The Lord is my shepherd.", "",
                                           " $$ He maketh me to lie down."},
                                          notes + "t00001"));
    ASSERT_TRUE(BuildServices::SaveToFile({"00002 The King", " $$ The earth is the Lord's."}, notes + "t00002"));
    auto form = std::make_unique<TConversionTools>();
    form->show();
    Choose(*form, ConversionTools::tlNumberParagraphs);
    form->InputFile->setEditText("Psalms");
    QTest::mouseClick(form->CmdOK, Qt::LeftButton);

    QStringList first, second;
    ASSERT_TRUE(BuildServices::LoadFromFile(first, notes + "t00001"));
    ASSERT_TRUE(BuildServices::LoadFromFile(second, notes + "t00002"));
    // Each "$$" mark gives way to the next number, while the header and the blank line stay as
    // they were.
    EXPECT_EQ(first, QStringList({"00001 The Shepherd", " \\!\\@1.\\@\\! The Lord is my shepherd.", "",
                                  " \\!\\@2.\\@\\! He maketh me to lie down."}));
    // The count runs on through the book: t00001 used up 1 and 2, so the only paragraph of t00002
    // is 3.
    EXPECT_EQ(second, QStringList({"00002 The King", " \\!\\@3.\\@\\! The earth is the Lord's."}));
    EXPECT_FALSE(editedText.contains("not available")) << editedText.toStdString();
}

TEST_F(ConversionToolsMenu, ConvertHtmlToKyvOnAnArticle)
{
    const QString source = folder + "Harvest.htm";
    ASSERT_TRUE(KyvTest::WriteAll(source, "<html>\r\n<body>\r\n<div1 title=\"The Field\">\r\n"
                                          "<p>The harvest truly is plenteous, but the labourers are few.</p>\r\n"
                                          "</body>\r\n</html>\r\n"));
    auto form = std::make_unique<TConversionTools>();
    form->show();
    Choose(*form, ConversionTools::tlConvertHtml2Kyv);
    form->InputFile->setEditText(source);
    QTest::mouseClick(form->CmdOK, Qt::LeftButton);

    QStringList notes;
    // The result lies beside the source under the same name, with the extension Txt in place of
    // htm.
    ASSERT_TRUE(BuildServices::LoadFromFile(notes, folder + "Harvest.Txt"));
    // The lines are joined so that the phrase can still match if the converter broke it between
    // two of them.
    EXPECT_TRUE(notes.join(u' ').contains("The harvest truly is plenteous")) << notes.join("\n").toStdString();
    // The run's log is shown afterwards with the converter's last line.
    EXPECT_TRUE(editedText.contains("Convert Html/Xml to Kyv Finished")) << editedText.toStdString();
    EXPECT_FALSE(editedText.contains("not available")) << editedText.toStdString();
    // The tools' own folder as control path names no Bible: the default one
    // is taken and the run reports nothing.
    EXPECT_FALSE(editedText.contains("Associated Bible Version does not exist")) << editedText.toStdString();
}

} // namespace
