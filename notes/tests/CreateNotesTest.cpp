// Creating text note sets of each kind in a user folder of the test's own,
// the refusals of creation, and the creation dialog over the King James
// module's catalogue: create, show again, rename, rebuild the map.
#include "textwin/tests/KjvNoteSetFixture.h"

#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/tests/MessageFileFixture.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNoteControl.h"
#include "notes/BldNotes.h"
#include "notes/ui/CreateNotes.h"
#include "shell/Startup.h"
#include "testing/TabTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// Creates note sets in a scratch user folder, first through BldNotes::CreateNoteSet and then
// through the TCreateNotes dialog, and reads the results back from the disk and the catalogue.
// SetUp loads the shipped message file, points the user data path at the scratch folder and
// connects the creation hooks; these are global, so TearDown undoes them. Record builds a complete
// control record, and the refusal cases then spoil one field of it. The dialog tests set its
// controls and call its handlers directly, then open a second form to see what was really stored.
class CreateNotesTest : public KjvNoteSetFixture {
protected:
    void SetUp() override
    {
        KjvNoteSetFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Clears any messages already loaded, so that the captions and errors compared in the
        // tests come from the shipped file.
        Msgs::EndMessages();
        ASSERT_EQ(Msgs::LoadMessages(MsgsTest::ShippedMessageFile(), false), Msgs::lmLoaded);
        savedUD_ = KyvTypes::UDPath;
        // The separator at the end is needed because set names are appended straight to this path.
        KyvTypes::UDPath = KyvTest::ScratchDir(QStringLiteral("create-notes")) + u'/';
        BldNotes::CreateHooks().BldNote.Set(&Startup::BldNote);
        // Installation modules are named as the installer names them.
        BldNotes::CreateHooks().IsInstallModule.Set(
            [](const QString &name) { return name.startsWith(QLatin1String("beta"), Qt::CaseInsensitive); });
    }
    void TearDown() override
    {
        BldNotes::CreateHooks().BldNote.Reset();
        BldNotes::CreateHooks().IsInstallModule.Reset();
        // The path is global, so leaving the scratch folder in it would send later tests there.
        KyvTypes::UDPath = savedUD_;
        Msgs::EndMessages();
        KjvNoteSetFixture::TearDown();
    }

    // Fills in what creation demands of the given kind, so a record is accepted as it stands.
    // Categories are given to library kinds only, and an associated Bible to Bible texts other
    // than the non-standard kind.
    static TNoteControl Record(const QString &name, TModuleCode code)
    {
        TNoteControl c;
        BibleFil::InitNotesCtl(c);
        c.ModuleAbr = name;
        c.ModuleCode = code;
        c.Title = name + QStringLiteral(" of my own");
        c.Author = QStringLiteral("Unknown");
        if (BldNotes::IsLibraryKind(code))
            c.Categories = {4};
        if (BldNotes::IsBibleTextKind(code) && code != mcNonStdBibleText)
            c.AssociatedBibleVersion = QStringLiteral("KJV - King James Version");
        return c;
    }

    // Looks a set up and, when it is found, also gives its module code. The code is left as it was
    // when the set is missing, and the catalogue access is ended in both cases.
    static bool Catalogued(const QString &name, TModuleCode *code = nullptr)
    {
        const bool found = BibleFil::BibleCtl->FindModule(name);
        if (found && code)
            *code = BibleFil::BibleCtl->GetModuleCode();
        BibleFil::BibleCtl->EndAccess();
        return found;
    }

    // The user data path from before the test, put back by TearDown.
    QString savedUD_;
};

TEST_P(CreateNotesTest, EachKindIsMadeWithItsControlFileCatalogueEntryAndMap)
{
    for (int row = 0; row < 16; ++row) {
        const TModuleCode code = BldNotes::UserMaterialCodes[size_t(row)];
        const QString name = QStringLiteral("Kind%1").arg(row);
        SCOPED_TRACE(name.toStdString());
        TNoteControl c = Record(name, code);
        QString modulePath;
        // An empty path asks for the default place, which is the user data folder followed by the
        // name, as the next check shows.
        ASSERT_TRUE(BldNotes::CreateNoteSet(c, QString(), modulePath));
        EXPECT_EQ(modulePath, KyvTypes::UDPath + name);
        TModuleCode stored = mcUndefined;
        EXPECT_TRUE(Catalogued(name, &stored));
        EXPECT_EQ(stored, code);
        const TNoteType noteType = BibleFil::ModuleCodeToNoteType(code);
        // The control file's name begins with the suffix of the note type, as in t03000 for topics
        // or v03000 for a Bible text.
        const QString controlFile =
            modulePath + QStringLiteral("00/") + BibleFil::GetModuleSuffix(noteType) + QStringLiteral("03000");
        TNoteControl loaded;
        ASSERT_TRUE(BibleFil::LoadNotesCtl(controlFile, loaded)) << controlFile.toStdString();
        EXPECT_EQ(loaded.ModuleCode, code);
        EXPECT_EQ(loaded.Title, name + QStringLiteral(" of my own"));
        // The record was given "KJV - King James Version", but only the abbreviation before the
        // dash is stored. For the other kinds the field stays empty.
        EXPECT_EQ(loaded.AssociatedBibleVersion,
                  BldNotes::IsBibleTextKind(code) && code != mcNonStdBibleText ? QStringLiteral("KJV") : QString());
        // A map file is made for sets of type NTS and for no other, so its absence is checked as
        // well.
        EXPECT_EQ(QFile::exists(KyvTypes::UDPath + name + QStringLiteral(".Map")), noteType == NTS);
        if (noteType == NTS)
            EXPECT_GE(QFileInfo(KyvTypes::UDPath + name + QStringLiteral(".Map")).size(), 3888);
        // Language translations have a small radix of their own and an additional Text folder
        // inside the first one.
        if (code == mcLanguageTranslation) {
            EXPECT_EQ(loaded.Radix, 4);
            EXPECT_TRUE(QFileInfo(modulePath + QStringLiteral("00/Text")).isDir());
        }
        // Categories are kept only when the kind is a library kind and is also stored as topics;
        // otherwise the list must come back empty, even if the record had one.
        EXPECT_EQ(loaded.Categories.isEmpty(), !(noteType == TPC && BldNotes::IsLibraryKind(code)));
    }
    // The catalogue was saved in the user folder.
    EXPECT_FALSE(QDir(KyvTypes::UDPath).entryList(QDir::Files).isEmpty());
}

TEST_P(CreateNotesTest, RefusalsLeaveNoCatalogueEntry)
{
    // Each row has one thing wrong: a name that the hook takes for an installation module, no
    // category, an author of blanks only, no associated Bible, or no name at all.
    const struct {
        const char *name;
        TModuleCode code;
        int message; // 0: refused without a message
        std::function<void(TNoteControl &)> change;
    } cases[] = {
        {"beta1", mcNotes, Msgs::ErrorInvalidNoteName, {}},
        {"NoCategory", mcBook, Msgs::ErrorCategoriesNotSpecified, [](TNoteControl &c) { c.Categories.clear(); }},
        {"NoAuthor", mcNotes, Msgs::ErrorAuthorNotSpecified, [](TNoteControl &c) { c.Author = QStringLiteral("  "); }},
        {"NoBible", mcBibleText, Msgs::ErrorAssociatedBibleNotSpecified,
         [](TNoteControl &c) { c.AssociatedBibleVersion.clear(); }},
        {"", mcNotes, 0, {}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        TNoteControl c = Record(QString::fromLatin1(k.name), k.code);
        if (k.change)
            k.change(c);
        // The recorded dialogs add up over the rows, so a new message is recognised by the count
        // having grown.
        const int shownBefore = int(dialogs->Shown().size());
        QString modulePath;
        EXPECT_FALSE(BldNotes::CreateNoteSet(c, QString(), modulePath));
        // With an empty name the paths below would be the user folder itself, which does exist, so
        // these checks are left out for that row.
        if (*k.name) {
            EXPECT_FALSE(Catalogued(QString::fromLatin1(k.name)));
            // A refused set leaves no folder behind.
            EXPECT_FALSE(QFileInfo::exists(KyvTypes::UDPath + QString::fromLatin1(k.name) + "00"));
            EXPECT_FALSE(QFileInfo::exists(KyvTypes::UDPath + QString::fromLatin1(k.name)));
        }
        if (k.message) {
            ASSERT_GT(dialogs->Shown().size(), shownBefore);
            // Compares only the first 20 characters of the message's second line with the box,
            // which leaves room for differences further on.
            const QString expected = Msgs::FormMessageLines(k.message).value(1);
            EXPECT_TRUE(dialogs->Shown().last().Text.contains(expected.left(20)))
                << dialogs->Shown().last().Text.toStdString();
        }
    }
    // A non-standard Bible text needs no associated Bible; Huge Database
    // without Strong's Numbers is not kept.
    TNoteControl c = Record(QStringLiteral("OwnBible"), mcNonStdBibleText);
    // Asks for the large database without setting Strong's Numbers; the set is created, but the
    // option must be off when the control file is read back.
    c.LargeDatabase = true;
    QString modulePath;
    // A path given by the caller is used as it is, in place of the user folder and the name.
    ASSERT_TRUE(BldNotes::CreateNoteSet(c, KyvTypes::UDPath + QStringLiteral("Texts/OwnBible"), modulePath));
    EXPECT_EQ(modulePath, KyvTypes::UDPath + QStringLiteral("Texts/OwnBible"));
    TNoteControl loaded;
    ASSERT_TRUE(BibleFil::LoadNotesCtl(modulePath + QStringLiteral("00/v03000"), loaded));
    EXPECT_FALSE(loaded.LargeDatabase);
}

TEST_P(CreateNotesTest, RadixInHex)
{
    // The decimal digits are read again as hexadecimal ones: 25 becomes 0x25, which is 37, and 250
    // becomes 0x250, which is 592. Radixes of a single digit do not change.
    const std::pair<int, int> cases[] = {{4, 4}, {5, 5}, {12, 0x12}, {25, 0x25}, {50, 0x50}, {250, 0x250}};
    for (const auto &[radix, hex] : cases)
        EXPECT_EQ(BldNotes::GetUserRadixInHex(radix), hex) << radix;
    const QStringList names = BldNotes::RightsHolderNames();
    EXPECT_TRUE(names.contains(QStringLiteral("Public Domain")));
    EXPECT_TRUE(names.contains(QStringLiteral("Unknown")));
}

TEST_P(CreateNotesTest, DialogCreatesShowsRenamesAndRebuilds)
{
    {
        // The first form lives in a block of its own, so it is gone before the second one opens
        // and the second can only show what was stored.
        TCreateNotes form;
        EXPECT_EQ(form.windowTitle(), Msgs::FormMessageLines(Msgs::FormCreateUserMaterial).value(0));
        EXPECT_EQ(form.NoteTypes->count(), 16);
        EXPECT_EQ(form.ChosenCode(), mcNotes);
        EXPECT_EQ(form.Author->currentText(), QStringLiteral("Unknown"));
        // Renaming needs a set that exists, and the Strong's option belongs to Bible texts, so
        // both are disabled in a fresh form.
        EXPECT_FALSE(form.CmdRename->isEnabled());
        EXPECT_FALSE(form.StrongsNumbers->isEnabled());
        // A Bible text: the Bible options and radix 250.
        form.NoteTypes->setCurrentRow(0);
        EXPECT_TRUE(form.StrongsNumbers->isEnabled());
        EXPECT_EQ(form.GetUserRadix(), 250);
        // The suggested radix follows the chosen kind: 250 for the Bible text above, 4 for this
        // row and 50 for the commentary chosen next.
        form.NoteTypes->setCurrentRow(12);
        EXPECT_EQ(form.GetUserRadix(), 4);
        form.NoteTypes->setCurrentRow(9);
        form.NoteName->setEditText(QStringLiteral("MyNotes"));
        // Calls the handler directly, as a user's choice of a name would, so that the path is
        // worked out from the new name.
        form.NoteNameClick();
        EXPECT_EQ(form.Path->text(), KyvTypes::UDPath + QStringLiteral("MyNotes"));
        EXPECT_EQ(form.GetUserRadix(), 50);
        form.Title->setText(QStringLiteral("My notes on the Bible"));
        form.show();
        // Lets the shown form finish its layout before the picture is taken.
        QApplication::processEvents();
        const QString pictures = KyvTest::BinaryDir() + QStringLiteral("/notes/pictures");
        QDir().mkpath(pictures);
        EXPECT_TRUE(form.grab().save(pictures + QStringLiteral("/CreateUserMaterial.png")));
        // Called without running the dialog modally, so the test keeps control and reads the
        // outcome from result().
        form.CmdOKClick();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    TModuleCode code = mcUndefined;
    ASSERT_TRUE(Catalogued(QStringLiteral("MyNotes"), &code));
    EXPECT_EQ(code, mcNotes);
    EXPECT_TRUE(QFile::exists(KyvTypes::UDPath + QStringLiteral("MyNotes.Map")));

    TCreateNotes form;
    form.NoteName->setEditText(QStringLiteral("MyNotes"));
    form.NoteNameClick();
    EXPECT_EQ(form.Title->text(), QStringLiteral("My notes on the Bible"));
    // The folder of an existing set cannot be changed here; the path is only shown, while renaming
    // and rebuilding become available.
    EXPECT_FALSE(form.Path->isEnabled());
    EXPECT_TRUE(form.CmdRename->isEnabled());
    EXPECT_TRUE(form.CmdRebuild->isEnabled());
    EXPECT_EQ(form.RenameName->text(), QStringLiteral("MyNotes"));

    // Rebuild map at radix 25 re-indexes the set and keeps its map.
    form.RadixButtons[2]->setChecked(true);
    form.CmdRebuildClick();
    // Stays 0 when the set is not found, so a set lost in the rebuild fails the comparison with
    // 25.
    int radix = 0;
    if (BibleFil::BibleCtl->FindModule(QStringLiteral("MyNotes")))
        radix = BibleFil::BibleCtl->GetModuleRadix();
    BibleFil::BibleCtl->EndAccess();
    EXPECT_EQ(radix, 25);

    form.RenameName->setText(QStringLiteral("OurNotes"));
    form.CmdRenameClick();
    EXPECT_TRUE(Catalogued(QStringLiteral("OurNotes")));
    // The old name must be gone as well, otherwise the catalogue would hold two entries for the
    // same files.
    EXPECT_FALSE(Catalogued(QStringLiteral("MyNotes")));
    EXPECT_TRUE(QFileInfo(KyvTypes::UDPath + QStringLiteral("OurNotes00")).isDir());
    EXPECT_TRUE(QFile::exists(KyvTypes::UDPath + QStringLiteral("OurNotes.Map")));
    // The form follows the rename and shows the new name, and the rename button is disabled again.
    EXPECT_EQ(form.NoteName->currentText(), QStringLiteral("OurNotes"));
    EXPECT_FALSE(form.CmdRename->isEnabled());
}

// The categories offered are those of the message file, each with its own
// number: a book checked "Sermons" is stored as category 8, without a word
// about unknown categories, and shows its category again.
TEST_P(CreateNotesTest, ABookKeepsTheCategoryCheckedForIt)
{
    QStringList reports;
    // The message routine returns a negative number for an unknown category, which the hook turns
    // into a yes or no.
    BibleDatServices::Hooks().IsValidCategory.Set([](int n) { return Msgs::IsValidCategory(n) >= 0; });
    // Collects any complaint made while categories are stored or read; the test expects none.
    BibleDatServices::Hooks().SignalContinue.Set([&reports](const QString &text) { reports << text; });
    // Ticks a category only when exactly one row has that title and returns false otherwise, so
    // the ASSERT around it catches missing and doubled titles alike.
    const auto checkByTitle = [](QListWidget *list, const QString &title) {
        const QList<QListWidgetItem *> found = list->findItems(title, Qt::MatchExactly);
        if (found.size() == 1)
            found.first()->setCheckState(Qt::Checked);
        return found.size() == 1;
    };
    {
        TCreateNotes form;
        ASSERT_EQ(form.Categories->count(), Msgs::LibraryCategories().size());
        QStringList titles;
        for (int row = 0; row < form.Categories->count(); ++row)
            titles << form.Categories->item(row)->text();
        EXPECT_TRUE(titles.contains(QStringLiteral("Bible Study"))) << titles.join(u'|').toStdString();
        // The rows are sorted by title without regard to case, so the position of a row says
        // nothing about the number of its category.
        QStringList sorted = titles;
        sorted.sort(Qt::CaseInsensitive);
        EXPECT_EQ(titles, sorted);
        form.NoteTypes->setCurrentRow(4);
        ASSERT_EQ(form.ChosenCode(), mcBook);
        form.NoteName->setEditText(QStringLiteral("Sermons"));
        form.NoteNameClick();
        form.Title->setText(QStringLiteral("Sermons on the Gospel of John"));
        ASSERT_TRUE(checkByTitle(form.Categories, QStringLiteral("Sermons")));
        ASSERT_TRUE(checkByTitle(form.Categories, QStringLiteral("Bible Study")));
        form.CmdOKClick();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'|').toStdString();
    ASSERT_TRUE(Catalogued(QStringLiteral("Sermons")));
    TNoteControl loaded;
    ASSERT_TRUE(BibleFil::LoadNotesCtl(KyvTypes::UDPath + QStringLiteral("Sermons00/t03000"), loaded));
    // Bible Study is 1 and Sermons is 8, numbers that have to come from the categories themselves
    // and not from the rows ticked.
    EXPECT_EQ(loaded.Categories, TCategories({1, 8}));
    ASSERT_TRUE(BibleFil::BibleCtl->FindModule(QStringLiteral("Sermons")));
    // The catalogue keeps the same numbers as text, three digits each with a space between.
    EXPECT_EQ(BibleFil::BibleCtl->GetModuleCategories(), QStringLiteral("001 008"));
    BibleFil::BibleCtl->EndAccess();

    TCreateNotes form;
    form.NoteTypes->setCurrentRow(4);
    form.NoteName->setEditText(QStringLiteral("Sermons"));
    form.NoteNameClick();
    // Gathered from top to bottom, so the titles come out in the sorted order of the list.
    QStringList checked;
    for (int row = 0; row < form.Categories->count(); ++row)
        if (form.Categories->item(row)->checkState() == Qt::Checked)
            checked << form.Categories->item(row)->text();
    EXPECT_EQ(checked, (QStringList{QStringLiteral("Bible Study"), QStringLiteral("Sermons")}));
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'|').toStdString();
}

// A new set starts in the configured work folder of its kind (Bible texts
// or the others), the user data folder while that folder is not there.
TEST_P(CreateNotesTest, NewSetsStartInTheWorkFolderOfTheirKind)
{
    const QString bibles = KyvTypes::UDPath + QStringLiteral("BibleWork");
    const QString others = KyvTypes::UDPath + QStringLiteral("NoteWork");
    // Removes folders left by an earlier run. The Bible folder must really be absent for the
    // fallback to be seen, so only the other one is made again.
    QDir(bibles).removeRecursively();
    QDir(others).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(others));
    // Answers the two work-folder keys from local variables and any other key with an empty
    // string. It holds references to those locals and so is reset before the test ends.
    Services::ShellQueries.IniRegistryRead.Set([&](const QString &key) {
        if (key == QLatin1String(BldNotes::BibleTextWorkFolderKey))
            return bibles;
        return key == QLatin1String(BldNotes::OtherTextWorkFolderKey) ? others : QString();
    });
    {
        TCreateNotes form;
        // While no name has been entered the path is the bare folder with its separator; the name
        // is added once it is known.
        EXPECT_EQ(form.Path->text(), others + u'/');
        // isVisibleTo asks whether the control would be seen if the form were shown, so the test
        // need not show it.
        EXPECT_FALSE(form.FontCharSet->isVisibleTo(&form));
        // The Bible texts' folder is not there yet: the user data folder.
        form.NoteTypes->setCurrentRow(0);
        EXPECT_EQ(form.Path->text(), KyvTypes::UDPath);
        // The folder appears while the form is open. Choosing another Bible text kind has to look
        // for it again and not keep the earlier fallback.
        ASSERT_TRUE(QDir().mkpath(bibles));
        form.NoteTypes->setCurrentRow(3);
        EXPECT_EQ(form.Path->text(), bibles + u'/');
        form.NoteName->setEditText(QStringLiteral("MyBible"));
        form.NoteNameClick();
        EXPECT_EQ(form.Path->text(), bibles + QStringLiteral("/MyBible"));
        // A commentary goes to the other folder, and is made there.
        form.NoteTypes->setCurrentRow(9);
        // Changing the kind swaps the folder but keeps the name already entered.
        EXPECT_EQ(form.Path->text(), others + QStringLiteral("/MyBible"));
        form.NoteName->setEditText(QStringLiteral("WorkNotes"));
        form.NoteNameClick();
        EXPECT_EQ(form.Path->text(), others + QStringLiteral("/WorkNotes"));
        form.CmdOKClick();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    Services::ShellQueries.IniRegistryRead.Reset();
    // Confirms that the set was really made in the work folder, its map included, and not just
    // shown there in the path field.
    EXPECT_TRUE(QFileInfo(others + QStringLiteral("/WorkNotes00")).isDir());
    EXPECT_TRUE(QFile::exists(others + QStringLiteral("/WorkNotes.Map")));
    ASSERT_TRUE(BibleFil::BibleCtl->FindModule(QStringLiteral("WorkNotes")));
    EXPECT_EQ(BibleFil::BibleCtl->GetModulePath(), others + QStringLiteral("/WorkNotes"));
    BibleFil::BibleCtl->EndAccess();
}

// With the shipped message file each tab's caption names the page it opens:
// checked against a control only that page holds.
TEST_P(CreateNotesTest, EachTabOpensThePageItNames)
{
    TCreateNotes form;
    // Ties each caption to a control that belongs on its page, so pages added in a different order
    // from their captions would be noticed.
    KyvTest::ExpectTabsOpenTheirPages(*form.Pages, {
        {"Basic Options", form.NoteName},    {"Advanced Options", form.CaseSensitive},
        {"Utilities", form.CmdRebuild},      {"Bible Text Options", form.StrongsNumbers},
        {"Module Description", form.Author},
    });
}

// As with the other parameterised suite, the bool has one value, so each test runs once under the
// name Plain.
INSTANTIATE_TEST_SUITE_P(Modes, CreateNotesTest, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool> &) { return "Plain"; });

} // namespace
