// The preferences dialog over the main window's fixture folder with seven
// more Bibles and a dictionary: the favourites' limits, the highlighted row,
// dictionaries, OK without changes, the About page, colours and fonts, and
// the reset that asks first and deletes only the bookmarks.
#include "lite/data/core/DbConfiguration.h"
#include "lite/tests/LinkFixture.h"
#include "lite/tests/MainWindowFixture.h"
#include "lite/tests/TextTestSupport.h"
#include "lite/ui/dialogs/Form_Customize.h"
#include "lite/ui/user/Forms_Modal.h"
#include "lite/ui/user/User.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>

namespace {

// Drives the preferences dialog through its own widgets and checks the settings, files and message
// boxes that result. SetUp opens the dialog on the favourites tab after the main window is up, and
// each test then changes rows, colours or fonts and clicks a button. OK hides the dialog rather
// than destroying it, so a test may call ShowCustomize again and go on using dialog_. Effects are
// read from User::Settings(), from the disk, and from the boxes recorded in dialogs_.
class CustomizeTest : public LiteTest::MainWindowTest {
protected:
    void PrepareData() override
    {
        // Links to the one Marks folder give seven more Bibles without copying it. With KJV and
        // Mks they make nine, one more than the limit of eight that the tests probe.
        for (int i = 1; i <= 7; ++i)
            ASSERT_TRUE(QFile::link(LiteTest::FixturesDir() + "/Marks", DataFolder() + "Bib" + QString::number(i)));
        // The dictionary and the book share favourites page 2 but are treated differently: only
        // the dictionary is forced to be checked.
        ASSERT_TRUE(LiteTest::WriteNoteSet(DataFolder(), "Dict", "Dictionary", "ntTPC", "t", {{5, {"Aaron."}}}));
        ASSERT_TRUE(LiteTest::WriteNoteSet(DataFolder(), "Bk", "Book", "ntTPC", "t", {{5, {"A chapter."}}}));
    }
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the code below would go on with a window that may not exist.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Form_Customize::ShowCustomize(3));
        // Forms_Modal hands out the form as its general type; the cast relies on mfFormCustomize
        // standing for a TFormCustomize.
        dialog_ = static_cast<TFormCustomize *>(Forms_Modal::Form(mfFormCustomize));
        ASSERT_NE(dialog_, nullptr);
        ASSERT_TRUE(dialog_->isVisible());
    }
    void TearDown() override
    {
        // The flag is static and outlives the window. The reset test leaves it true, which would
        // carry over into the next test in the same process.
        Form_Main::ResetRequested = false;
        MainWindowTest::TearDown();
    }
    // The page counts the favourites lists, 0 for Bibles and 2 for books and dictionaries; it is
    // not a tab number of the dialog.
    QListWidget *List(int page) { return dialog_->Favourites[size_t(page)].Modules; }
    // A row carries its module's index in the catalogue under Qt::UserRole, and the abbreviation
    // is looked up through that, so neither row order nor displayed text matters. A missing row
    // records a failure and gives nullptr, which callers must not dereference.
    QListWidgetItem *Row(int page, const QString &abr)
    {
        const auto *catalogue = DbConfiguration::Current();
        for (int r = 0; r < List(page)->count(); ++r)
            if (catalogue->ModulesExternal.value(List(page)->item(r)->data(Qt::UserRole).toInt()) == abr)
                return List(page)->item(r);
        ADD_FAILURE() << "no row " << abr.toStdString();
        return nullptr;
    }
    void CheckBibles(const QStringList &abrs)
    {
        // Everything is unchecked first, so exactly the named Bibles end up checked, whatever the
        // stored selection was.
        for (int r = 0; r < List(0)->count(); ++r)
            List(0)->item(r)->setCheckState(Qt::Unchecked);
        for (const QString &abr : abrs)
            if (QListWidgetItem *row = Row(0, abr))
                row->setCheckState(Qt::Checked);
    }
    // Counts all boxes since the test began, so tests compare it with a value taken before the
    // click.
    int Boxes() const { return int(LiteTest::ShownTexts(**dialogs_).size()); }

    // Borrowed from Forms_Modal; the fixture never deletes it.
    TFormCustomize *dialog_ = nullptr;
};

// Bib7 has to stay last: the tests take the first eight names as a full selection and use Bib7 as
// the one too many.
const QStringList CustomizeNineBibles = {"KJV", "Mks", "Bib1", "Bib2", "Bib3", "Bib4", "Bib5", "Bib6", "Bib7"};

TEST_F(CustomizeTest, NineBiblesAreTooManyUntilOneIsUnchecked)
{
    EXPECT_EQ(dialog_->TabIndex(), 3);
    ASSERT_EQ(List(0)->count(), 10); // with the non-standard Bible
    // A highlighted row counts as selected too. Highlighting KJV, which is checked anyway, keeps
    // the count at nine.
    List(0)->clearSelection();
    Row(0, "KJV")->setSelected(true);
    CheckBibles(CustomizeNineBibles);
    const int before = Boxes();
    dialog_->CmdOK->click();
    ASSERT_EQ(Boxes(), before + 1) << LiteTest::ShownTexts(**dialogs_).join("\n").toStdString();
    const QString box = LiteTest::ShownTexts(**dialogs_).last();
    EXPECT_TRUE(box.contains("Too many items are selected")) << box.toStdString();
    EXPECT_TRUE(box.contains("<8>")) << box.toStdString();
    EXPECT_TRUE(box.contains("Bibles")) << box.toStdString();
    EXPECT_TRUE(dialog_->isVisible());
    // A refused OK must store nothing and leave the dialog open for correction.
    EXPECT_FALSE(User::Settings().FSelectedModules.contains("Bib7"));
    EXPECT_FALSE(LiteTest::SavePicture(dialog_->grab().toImage(), "customize-favourites.png").isEmpty());

    // Eight is still allowed: the second OK adds no box, closes the dialog and stores the rest
    // without Bib7.
    Row(0, "Bib7")->setCheckState(Qt::Unchecked);
    dialog_->CmdOK->click();
    EXPECT_EQ(Boxes(), before + 1) << LiteTest::ShownTexts(**dialogs_).join("\n").toStdString();
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_TRUE(User::Settings().FSelectedModules.contains("Bib6"));
    EXPECT_FALSE(User::Settings().FSelectedModules.contains("Bib7"));
}

// With eight checked, a highlighted unchecked ninth passes the limit, is
// stored checked and becomes the default version.
TEST_F(CustomizeTest, AHighlightedRowCountsAndBecomesTheDefault)
{
    CheckBibles(QStringList(CustomizeNineBibles.mid(0, 8)));
    List(0)->clearSelection();
    Row(0, "Bib7")->setSelected(true);
    // Highlighting alone does not check the row, so the check found after OK was set by OK.
    ASSERT_EQ(Row(0, "Bib7")->checkState(), Qt::Unchecked);
    const int before = Boxes();
    dialog_->CmdOK->click();
    EXPECT_EQ(Boxes(), before) << LiteTest::ShownTexts(**dialogs_).join("\n").toStdString();
    EXPECT_EQ(Row(0, "Bib7")->checkState(), Qt::Checked);
    EXPECT_EQ(User::Settings().FDefaultVersion, "Bib7");
    for (const QString &abr : CustomizeNineBibles)
        EXPECT_TRUE(User::Settings().FSelectedModules.contains(abr)) << abr.toStdString();
    // A default that is no standard Bible leaves the default version alone.
    ASSERT_TRUE(Form_Customize::ShowCustomize(3));
    // Nine Bibles are stored by now. Unchecking Bib7 brings the count back to eight, and the
    // default must still stay Bib7 although its row is no longer checked.
    List(0)->clearSelection();
    Row(0, "Nsb")->setSelected(true);
    Row(0, "Bib7")->setCheckState(Qt::Unchecked);
    dialog_->CmdOK->click();
    EXPECT_EQ(User::Settings().FDefaultVersion, "Bib7");
}

TEST_F(CustomizeTest, DictionariesAreForcedCheckedAndNotCounted)
{
    QListWidgetItem *dictionary = Row(2, "Dict");
    ASSERT_NE(dictionary, nullptr);
    dictionary->setCheckState(Qt::Unchecked);
    // The check does more than count: it also sets the dictionary's box again before it returns.
    EXPECT_TRUE(dialog_->FavouritesModulesCheck());
    EXPECT_EQ(dictionary->checkState(), Qt::Checked);
    // A click on a row checks it; the Books list has no such click.
    QListWidgetItem *kjv = Row(0, "KJV");
    kjv->setCheckState(Qt::Unchecked);
    // The signal is emitted without a mouse event, so the changed check state can only come from
    // the dialog's own handler.
    emit List(0)->itemClicked(kjv);
    EXPECT_EQ(kjv->checkState(), Qt::Checked);
    QListWidgetItem *book = Row(2, "Bk");
    book->setCheckState(Qt::Unchecked);
    emit List(2)->itemClicked(book);
    EXPECT_EQ(book->checkState(), Qt::Unchecked);
    // The system library, dictionary and help modules are never offered.
    for (const char *abr : {"KYVLib", "kyvdct", "KyvLiteHelp2"})
        EXPECT_TRUE(Form_Customize::IsHiddenFavourite(abr)) << abr;
    EXPECT_FALSE(Form_Customize::IsHiddenFavourite("KJV"));
}

TEST_F(CustomizeTest, OKWithoutChangesSavesAndDoesNotRepaint)
{
    const QString bookmark = User::Settings().CurrentBookmarkNamePath;
    // Removing the bookmark file first means that finding it later proves a save took place.
    QFile::remove(bookmark);
    // The first OK checks the dictionary, which the selection did not hold.
    dialog_->CmdOK->click();
    EXPECT_TRUE(User::Settings().FSelectedModules.contains("Dict"));
    ASSERT_TRUE(Form_Customize::ShowCustomize(3));
    // Taken after the first OK, which did change the selection by adding Dict; only the second OK
    // is the one without changes.
    const int repaints = dialog_->RepaintCount;
    QFile::remove(bookmark);
    dialog_->CmdOK->click();
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(dialog_->RepaintCount, repaints);
    EXPECT_TRUE(QFile::exists(bookmark)) << bookmark.toStdString();

    // A changed colour is applied and repaints.
    ASSERT_TRUE(Form_Customize::ShowCustomize(1));
    EXPECT_EQ(dialog_->ColourPanel->count(), 148);
    // Chooses the background as the colour that the next pick in the panel sets.
    dialog_->CmdColourBackground->click();
    // If "azure" were missing, value(0) would give a null item and the colour check below would
    // fail, instead of an index going out of range.
    dialog_->ColourPanel->setCurrentItem(dialog_->ColourPanel->findItems("azure", Qt::MatchExactly).value(0));
    EXPECT_EQ(dialog_->Background, QColor("azure").rgba());
    EXPECT_FALSE(LiteTest::SavePicture(dialog_->grab().toImage(), "customize-colours.png").isEmpty());
    dialog_->CmdOK->click();
    EXPECT_EQ(User::Settings().FBackgroundColour, QColor("azure").rgba());
    // One OK with a changed colour repaints exactly once.
    EXPECT_EQ(dialog_->RepaintCount, repaints + 1);
}

TEST_F(CustomizeTest, FontsAndTheAboutPage)
{
    EXPECT_EQ(Form_Customize::FontFamilies(), (QStringList{"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif"}));
    // Size and font are first moved off their defaults, row 2 being "DejaVu Serif", so that the
    // return to 24 and "DejaVu Sans" shows the button worked.
    dialog_->FontSize->setValue(40);
    dialog_->Fontnames->setCurrentRow(2);
    dialog_->CmdFontDefaults->click();
    EXPECT_EQ(dialog_->FontSize->value(), 24);
    EXPECT_EQ(dialog_->Fontnames->currentItem()->text(), "DejaVu Sans");
    dialog_->CmdExit->click();
    EXPECT_FALSE(dialog_->isVisible());

    ASSERT_TRUE(Form_Customize::ShowCustomize(4));
    EXPECT_EQ(dialog_->TabIndex(), 4);
    EXPECT_TRUE(dialog_->Panels[4]->isVisible());
    EXPECT_GT(dialog_->SystemInformation->count(), 0);
    EXPECT_EQ(dialog_->Version->text(), "Version 1.01");
    EXPECT_TRUE(dialog_->Date->text().startsWith("Program Date: "));
}

TEST_F(CustomizeTest, ResetAsksThenDeletesOnlyTheBookmarks)
{
    const QString folder = DbConfiguration::Current()->BookmarkPath;
    ASSERT_TRUE(QDir().mkpath(folder));
    // Two files in the same folder: only the one ending in .Usr is a bookmark, and the other shows
    // that the reset does not empty the folder.
    const QString bookmark = QDir(folder).filePath("Study.Usr"), other = QDir(folder).filePath("notes.txt");
    ASSERT_TRUE(LiteTest::WriteAll(bookmark, "x"));
    ASSERT_TRUE(LiteTest::WriteAll(other, "kept"));
    dialog_->SetTab(2);

    (**dialogs_).Queue(Platform::dbNo);
    // The answer is queued before the click because the question is asked and answered within it.
    // After No, both files, the flag and the dialog must be as before.
    dialog_->CmdReset->click();
    EXPECT_TRUE(QFile::exists(bookmark));
    EXPECT_TRUE(QFile::exists(other));
    EXPECT_FALSE(Form_Main::ResetRequested);
    EXPECT_TRUE(dialog_->isVisible());
    // last() on an empty list is undefined, so the test stops here if no question was shown.
    ASSERT_FALSE((**dialogs_).Shown().isEmpty());
    EXPECT_EQ((**dialogs_).Shown().last().Buttons, Platform::dbYes | Platform::dbNo);

    (**dialogs_).Queue(Platform::dbYes);
    // After Yes the bookmark goes, the request flag is set, and both the dialog and the main
    // window close.
    dialog_->CmdReset->click();
    EXPECT_FALSE(QFile::exists(bookmark));
    EXPECT_TRUE(QFile::exists(other));
    EXPECT_TRUE(Form_Main::ResetRequested);
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_FALSE(form_->isVisible());
}

} // namespace
