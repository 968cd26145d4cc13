// The verse-list file dialog: export of the user list (or the last hits),
// import that replaces or appends, and a file that is not there.
#include "search/tests/SearchKjvFixture.h"
#include "search/ui/SearchForm.h"
#include "search/ui/VlformUi.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

using VlformUiTest = SearchKjvFixture;
INSTANTIATE_TEST_SUITE_P(Frame, VlformUiTest, ::testing::Values(false));

TEST_P(VlformUiTest, ExportAndImportThroughTheDialog)
{
    const QString file = KyvTest::ScratchDir(QStringLiteral("search-vlform-ui")) + QStringLiteral("/Mine.Lst");
    KyvTypes::Opt.LineSize = 80;
    KyvTypes::UserVerseList = {3, 1, 2, 3};
    {
        TVL dialog(nullptr, TVL::vlExport);
        dialog.VLFileName->setEditText(file);
        EXPECT_TRUE(dialog.CmdOk->isEnabled());
        dialog.CmdOkClick();
    }
    EXPECT_EQ(KyvTest::ReadAll(file), QByteArray("* User Verse List of 3 Verses\r\n\r\n# Ge 1:1-3\r\n"));

    // Without a user list the last search's hits go out under the query.
    KyvTypes::UserVerseList = {0};
    KyvTypes::SearchVerseList = {2, 31101, 31102, 77};
    host->search_text = QStringLiteral("grace");
    {
        TVL dialog(nullptr, TVL::vlExport);
        dialog.VLFileName->setEditText(file);
        dialog.VL_Append->setChecked(true);
        dialog.CmdOkClick();
    }
    // (Appending reads the old lines through the line files' conversion of
    // extended ANSI, which writes "# Ge" back as "#Ge": the same reference.)
    EXPECT_TRUE(KyvTest::ReadAll(file).endsWith("1:1-3\r\ngrace\r\n\r\n# Re 22:20,21\r\n"))
        << KyvTest::ReadAll(file).toStdString();

    // The Append choice is remembered; importing appends the file's verses.
    KyvTypes::UserVerseList = {1, 5};
    TVL import(nullptr, TVL::vlImport);
    EXPECT_TRUE(import.VL_Append->isChecked());
    import.VLFileName->setEditText(file + QStringLiteral(".none"));
    EXPECT_FALSE(import.CmdOk->isEnabled()) << "a file that is not there cannot be imported";
    import.VLFileName->setEditText(file);
    ASSERT_TRUE(import.CmdOk->isEnabled());
    import.CmdOkClick();
    EXPECT_EQ(KyvTypes::UserVerseList, (TVerseListArray{6, 5, 1, 2, 3, 31101, 31102}));
    EXPECT_EQ(SearchForm::MainWindowState().VerseListTitle, QStringLiteral("Mine.Lst"));
    import.VL_Replace->setChecked(true);
    import.CmdOkClick();
    EXPECT_EQ(KyvTypes::UserVerseList, (TVerseListArray{5, 1, 2, 3, 31101, 31102}));
}

} // namespace
