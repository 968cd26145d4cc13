/*
 * Exercises the control record of a note set on its way from text file to TNoteControl, back to a
 * file, and on into the catalogue. Tests of reading write a small v03000 file and check the loaded
 * fields; tests of saving write a record and compare the file, or load it again and compare the
 * records. Later tests pass a record to AddModuleFromNoteControlData, and the Common functions
 * then find the set's files through the global BibleCtl. Hooks and options are process-wide, so
 * the fixture or the test itself puts them back.
 */
#include "CatalogueFixture.h"

#include <QDate>

#include "core/CommonNoteSets.h"
#include "core/MsgIds.h"
#include "core/StrngLst.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleFilNoteControl.h"

namespace {

// Adds to the catalogue fixture a hook that collects error messages, a permissive category check,
// and helpers that produce a control file or a filled record.
class NoteControlTest : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        // Clears whatever an earlier test may have left before this fixture's own hooks go in; the
        // other way round it would remove them.
        BibleDatServices::ResetHooks();
        // The lambda holds this, so the hook must not outlive the fixture; TearDown resets it. An
        // entry reads as the message number, a blank and the argument.
        BibleDatServices::Hooks().ErrMsgRtn.Set([this](int id, const QString &argument) {
            errors << QString::number(id) + " " + argument;
        });
        // Accepts any number, so that the categories 3 and 7 of Sample survive loading. The test
        // of unknown categories replaces this with a narrower check.
        BibleDatServices::Hooks().IsValidCategory.Set([](int) { return true; });
    }
    void TearDown() override
    {
        BibleDatServices::ResetHooks();
        // Undoes InstallNoteSetCatalogue, which the last test calls, so that core no longer looks
        // into this test's catalogue.
        Common::ResetNoteSetCatalogue();
        CatalogueTest::TearDown();
    }

    // Writes to the same path at each call, so a later file replaces the earlier one and a test
    // must load it before writing the next. Every line, the last included, ends in CR LF, and no
    // byte order mark is written.
    QString WriteControl(const QStringList &lines)
    {
        const QString path = Folder("Set00") + "v03000";
        KyvTest::WriteAll(path, (lines.join("\r\n") + "\r\n").toUtf8());
        return path;
    }

    // Starts from InitNotesCtl, so fields not named below keep their initial values. One of them
    // is BibleSquareBracketsAsBrackets, which stays false and therefore has no line in the saved
    // file.
    static TNoteControl Sample()
    {
        TNoteControl c;
        BibleFil::InitNotesCtl(c);
        c.ModuleAbr = "MyNotes";
        c.Title = "My notes";
        c.FontName = "DejaVu Serif";
        // Both low bits are set; the file shows them as the letters BI.
        c.FontStyle = 0x03;
        c.FixedFontName = "DejaVu Sans Mono";
        c.Radix = 25;
        c.ModuleNoteIndex = 2;
        c.AssociatedBibleVersion = "KJV";
        c.CodePage = CDPG_Greek;
        c.StrongsNumbers = true;
        c.Variants = true;
        c.SmartScrolling = true;
        c.Language = lcGerman;
        c.UseModuleFont = true;
        c.Author = "A. Writer";
        c.CopyrightHolder = "Holder";
        c.Creator = "Maker";
        c.CreationDatePlace = "2024 Here";
        c.Categories = {3, 7};
        c.CompileOptions = "-x";
        c.NoSpacesBetweenWords = true;
        return c;
    }

    QStringList errors;
};

TEST_F(NoteControlTest, SavedFileHasTheKeysInFileOrderAndLoadsBack)
{
    const QString path = Folder("Set00") + "v03000";
    TNoteControl saved = Sample();
    ASSERT_TRUE(BibleFil::SaveNotesCtl(path, saved));
    const QStringList lines = QString::fromUtf8(KyvTest::ReadAll(path)).split("\r\n", Qt::SkipEmptyParts);
    QStringList keys;
    // The key is kept with its equals sign. A line without one gives indexOf -1, so left(0) yields
    // an empty key and the comparison below fails.
    for (const QString &line : lines)
        keys << line.left(line.indexOf('=') + 1);
    // The comparison covers order as well as presence, so a new key has to be added here at the
    // place where it is written.
    EXPECT_EQ(keys, QStringList({"ModuleAbr=", "Title=", "NoteType=", "Font=", "FontStyle=", "FixedFont=", "Radix=",
                                 "ModuleCode=", "ModuleNoteIndex=", "AssociatedBibleVersion=", "CodePage=",
                                 "StrongsNumbers=", "Variants=", "LargeDatabase=", "FootNotes=", "CaseSensitive=",
                                 "SmartScrolling=", "ReverseDisplay=", "Language=", "UseModuleFont=", "Author=",
                                 "CopyRightHolder=", "Creator=", "CreationDatePlace=", "Categories=",
                                 "CompileOptions=", "NoSpacesBetweenWords="}));
    EXPECT_TRUE(lines.contains("NoteType=ntNTS"));
    EXPECT_TRUE(lines.contains("FontStyle=BI"));
    EXPECT_TRUE(lines.contains("Language=GER"));

    TNoteControl loaded;
    ASSERT_TRUE(BibleFil::LoadNotesCtl(path, loaded));
    // Whole records are compared, so a field that is saved but not read back, or the reverse,
    // shows up here without a check of its own.
    EXPECT_EQ(loaded, saved);

    saved.BibleSquareBracketsAsBrackets = true;
    ASSERT_TRUE(BibleFil::SaveNotesCtl(path, saved));
    const QString text = QString::fromUtf8(KyvTest::ReadAll(path));
    // The 27 keys listed above plus the square-brackets line, each with its own line end. That
    // line is written only when the flag is true, between ReverseDisplay and Language.
    EXPECT_EQ(text.count("\r\n"), 28);
    EXPECT_TRUE(text.contains("ReverseDisplay=0\r\nBibleSquareBracketsAsBrackets=1\r\nLanguage="));
}

// What is saved reads back the same: text the ANSI rule of old files would
// change ("--" becomes a dash there) is written in UTF-8, which is read as it
// stands; an old ANSI file still takes the rule.
TEST_F(NoteControlTest, WhatIsSavedReadsBackTheSame)
{
    const QString path = Folder("Dashes00") + "v03000";
    // The titles cover a double hyphen, letters outside ANSI with and without one, plain ASCII,
    // and typographic quotes with a real dash and a tab.
    for (const QString &title : {QString("Notes -- on \"Romans\""), QString("Caf\u00E9 -- \u03B1\u03B2"),
                                 QString("plain title"), QString("\u201CQuoted\u201D \u2013 and a tab\there")}) {
        TNoteControl saved = Sample();
        saved.Title = title;
        // The author holds a double hyphen too, so even the plain title is saved in a record the
        // old rule would change.
        saved.Author = "A -- B";
        ASSERT_TRUE(BibleFil::SaveNotesCtl(path, saved));
        TNoteControl loaded;
        ASSERT_TRUE(BibleFil::LoadNotesCtl(path, loaded));
        EXPECT_EQ(loaded.Title, title);
        EXPECT_EQ(loaded.Author, "A -- B");
        EXPECT_EQ(loaded, saved);
    }
    TNoteControl old;
    // WriteControl adds no mark and the bytes are plain ASCII, so the file counts as an old one
    // and its hyphens become U+2014.
    ASSERT_TRUE(BibleFil::LoadNotesCtl(WriteControl({"ModuleAbr=Old", "Title=An old -- title"}), old));
    EXPECT_EQ(old.Title, QString("An old \u2014 title"));
}

// Whatever a control file held, the record it loads as is saved so that it
// loads as the same record again: ANSI dashes that the rule turns into "--",
// a marked file with a line that is not UTF-8, a bare CR inside a line, NULs.
TEST_F(NoteControlTest, ALoadedRecordComesBackFromItsOwnSave)
{
    // The UTF-8 byte order mark, which makes a file count as marked.
    const QByteArray bom = "\xEF\xBB\xBF";
    // The second entry has a NUL as its twelfth byte, so its length of 39 is given; without it
    // QByteArray would stop there. A change to that text must change the number. In the last entry
    // the literal is split after the \x escapes, since b and c are hex digits and would be taken
    // into them.
    const QList<QByteArray> files = {
        QByteArray("ModuleAbr=Old\r\nTitle=Dashes \x96\x96\x96 and \x97\r\nAuthor=A -- B\r\n"),
        bom + QByteArray("ModuleAbr=\xD0\x00-- \xFF\xFF\x96\x96\x96\r\nTitle=Caf\xC3\xA9 -- \r\n", 39),
        bom + QByteArray("ModuleAbr=Mine\r\nTitle=one\rAuthor=two -- \xE2\x80\x94\n"),
        QByteArray("ModuleAbr=Mine\r\nTitle=a\x01" "b\x1A" "c\r\n", 29),
    };
    for (const QByteArray &bytes : files) {
        const QString path = Folder("Set00") + "v03000";
        // Raw bytes are written because WriteControl would turn them into valid UTF-8 and so lose
        // the very damage being tested.
        KyvTest::WriteAll(path, bytes);
        TNoteControl first;
        ASSERT_TRUE(BibleFil::LoadNotesCtl(path, first)) << bytes.toHex().toStdString();
        const QString again = Folder("Again00") + "v03000";
        // What the first load made of the bytes is not judged here. Only the step from that record
        // to a file and back must change nothing.
        ASSERT_TRUE(BibleFil::SaveNotesCtl(again, first));
        TNoteControl second;
        ASSERT_TRUE(BibleFil::LoadNotesCtl(again, second));
        EXPECT_EQ(second, first) << bytes.toHex().toStdString();
    }
}

TEST_F(NoteControlTest, MissingSquareBracketsLineLoadsAsFalse)
{
    TNoteControl loaded;
    // Set beforehand to show that loading really clears the flag and does not merely leave it as
    // it was.
    loaded.BibleSquareBracketsAsBrackets = true;
    ASSERT_TRUE(BibleFil::LoadNotesCtl(WriteControl({"ModuleAbr=X", "NoteType=ntNTS"}), loaded));
    EXPECT_FALSE(loaded.BibleSquareBracketsAsBrackets);
}

TEST_F(NoteControlTest, EmptyLineEndsTheReadingButKeepsWhatCameBefore)
{
    TNoteControl loaded;
    // The load still counts as a success. Reading stops at the empty third line, so Author is
    // never seen, and the user is told of the damaged file.
    ASSERT_TRUE(BibleFil::LoadNotesCtl(WriteControl({"ModuleAbr=Mine", "Title=Before", "", "Author=After"}), loaded));
    EXPECT_EQ(loaded.ModuleAbr, "Mine");
    EXPECT_EQ(loaded.Title, "Before");
    EXPECT_EQ(loaded.Author, "");
    EXPECT_TRUE(WasShown("Damaged Notes Control File: "));
    EXPECT_TRUE(WasShown(" Line: "));
}

TEST_F(NoteControlTest, UnknownKeyFailsAndLeavesTheRecordAlone)
{
    TNoteControl record = Sample();
    const TNoteControl before = record;
    // Keys are matched by case, so "title" is unknown. The valid ModuleAbr line before it has been
    // read by then, yet the caller's record must not show it: a load hands over its result only
    // when it succeeds.
    EXPECT_FALSE(BibleFil::LoadNotesCtl(WriteControl({"ModuleAbr=Mine", "title=lower case"}), record));
    EXPECT_EQ(record, before);
    // No control file has been written in this folder, and that failure leaves the record alone
    // too.
    EXPECT_FALSE(BibleFil::LoadNotesCtl(Folder("Nowhere") + "v03000", record));
    EXPECT_EQ(record, before);
}

TEST_F(NoteControlTest, NumbersFallBackToTheirDefaults)
{
    struct Case {
        QString radix, index;
        int expectedRadix, expectedIndex;
    };
    // Empty or unreadable text gives 50 for the radix and 0 for the index. Readable numbers are
    // taken as they stand, including an index of -1 and a radix of 250.
    for (const Case &c : QList<Case>{{"", "", 50, 0}, {"abc", "x1", 50, 0}, {"4", "7", 4, 7}, {"250", "-1", 250, -1}}) {
        TNoteControl loaded;
        ASSERT_TRUE(BibleFil::LoadNotesCtl(WriteControl({"Radix=" + c.radix, "ModuleNoteIndex=" + c.index}), loaded));
        EXPECT_EQ(loaded.Radix, c.expectedRadix) << c.radix.toStdString();
        EXPECT_EQ(loaded.ModuleNoteIndex, c.expectedIndex) << c.index.toStdString();
    }
}

TEST_F(NoteControlTest, LanguageByAbbreviationOrName)
{
    // Case does not matter in an abbreviation: "dut" is found just as "GER" is, the form that
    // saving writes. An unknown or empty language falls back to English.
    const QList<QPair<QString, TLanguageCode>> cases = {
        {"Dutch", lcDutch}, {"dut", lcDutch}, {"GER", lcGerman}, {"Klingon", lcEnglish}, {"", lcEnglish}};
    for (const auto &[text, code] : cases) {
        TNoteControl loaded;
        ASSERT_TRUE(BibleFil::LoadNotesCtl(WriteControl({"Language=" + text}), loaded));
        EXPECT_EQ(loaded.Language, code) << text.toStdString();
    }
}

TEST_F(NoteControlTest, TopicSetsDecideTheirModuleCodeAgain)
{
    TNoteControl loaded;
    // The same record is loaded into again and again. The second load gives mcUndefined although
    // the first left mcBook, so nothing carries over from one file to the next.
    ASSERT_TRUE(BibleFil::LoadNotesCtl(WriteControl({"NoteType=ntTPC", "TopicBookType=F"}), loaded));
    EXPECT_EQ(loaded.ModuleCode, mcBook);
    ASSERT_TRUE(BibleFil::LoadNotesCtl(WriteControl({"NoteType=ntTPC"}), loaded));
    EXPECT_EQ(loaded.ModuleCode, mcUndefined);
    ASSERT_TRUE(BibleFil::LoadNotesCtl(WriteControl({"NoteType=ntTPC", "ModuleCode=Topics"}), loaded));
    EXPECT_EQ(loaded.ModuleCode, mcBook);
    ASSERT_TRUE(BibleFil::LoadNotesCtl(WriteControl({"NoteType=ntNTS"}), loaded));
    EXPECT_EQ(loaded.ModuleCode, mcNotes);

    ASSERT_TRUE(BibleFil::LoadNotesCtl(WriteControl({"ModuleAbr=Topic", "NoteType=ntTPC"}), loaded));
    TBibleCtl catalogue;
    // A topic set with neither a book type nor a module code loads well but cannot be registered.
    // The refusal comes through the ErrMsgRtn hook as one message that names the module, and no
    // entry stays behind.
    EXPECT_FALSE(catalogue.AddModuleFromNoteControlData(loaded, Folder("Topic")));
    EXPECT_EQ(errors, QStringList({QString::number(Msgs::ErrorInvalidModuleCode) + " Topic - 9"}));
    EXPECT_FALSE(catalogue.FindModule("Topic"));
}

TEST_F(NoteControlTest, CategoriesKeepTheDecimalTokens)
{
    TNoteControl loaded;
    // The "x" is passed over and the reading goes on, so the 7 behind it still counts.
    ASSERT_TRUE(BibleFil::LoadNotesCtl(WriteControl({"Categories=3 x 7"}), loaded));
    EXPECT_EQ(loaded.Categories, TCategories({3, 7}));
}

// A category the program does not know is dropped when the file is read,
// with the module named, so the record is the one its saved file gives back.
TEST_F(NoteControlTest, UnknownCategoriesAreDroppedOnReadingAndTheRecordRoundTrips)
{
    QStringList reported;
    BibleDatServices::Hooks().SignalContinue.Set([&reported](const QString &text) { reported << text; });
    // Only the two categories that Sample also uses are known here, which makes 1 the unknown one.
    BibleDatServices::Hooks().IsValidCategory.Set([](int category) { return category == 3 || category == 7; });
    TNoteControl loaded;
    // "003" is read as the number 3 and kept, while 1 is dropped. The report quotes the line as it
    // stood in the file, leading zeros included.
    ASSERT_TRUE(BibleFil::LoadNotesCtl(WriteControl({"ModuleAbr=Com", "Categories=1 003 7"}), loaded));
    EXPECT_EQ(loaded.Categories, TCategories({3, 7}));
    EXPECT_EQ(reported, QStringList{"Redefine Categories for Module: Com <1 003 7>"});

    const QString again = Folder("Set01") + "v03000";
    ASSERT_TRUE(BibleFil::SaveNotesCtl(again, loaded));
    TNoteControl reloaded;
    ASSERT_TRUE(BibleFil::LoadNotesCtl(again, reloaded));
    EXPECT_TRUE(reloaded == loaded);
    EXPECT_EQ(reported.size(), 1) << "the saved file holds only known categories";
}

TEST_F(NoteControlTest, AbsentFontKeysGiveEmptyFontNames)
{
    // InitNotesCtl takes its font names from these options, whereas a load without font keys must
    // end with empty names. Giving the options visible values keeps the two cases apart.
    KyvTypes::Opt.PersonalNotesFontName = "Personal";
    KyvTypes::Opt.FixedFontName = "Fixed";
    TNoteControl fresh;
    BibleFil::InitNotesCtl(fresh);
    EXPECT_EQ(fresh.FontName, "Personal");
    EXPECT_EQ(fresh.FixedFontName, "Fixed");
    TNoteControl loaded;
    ASSERT_TRUE(BibleFil::LoadNotesCtl(WriteControl({"ModuleAbr=X"}), loaded));
    EXPECT_EQ(loaded.FontName, "");
    EXPECT_EQ(loaded.FixedFontName, "");
    // The options are global, so they are emptied again for the tests that follow.
    KyvTypes::Opt.PersonalNotesFontName.clear();
    KyvTypes::Opt.FixedFontName.clear();
}

TEST_F(NoteControlTest, BadBooleanIsReportedAndReadsFalse)
{
    TNoteControl loaded;
    // "yes" is no boolean here: it is reported and read as false, but the load goes on and
    // succeeds. "T" is accepted as true.
    ASSERT_TRUE(BibleFil::LoadNotesCtl(WriteControl({"StrongsNumbers=yes", "Variants=T"}), loaded));
    EXPECT_FALSE(loaded.StrongsNumbers);
    EXPECT_TRUE(loaded.Variants);
    EXPECT_TRUE(WasShown("StrToBool Conversion Error <yes>"));
}

TEST_F(NoteControlTest, FailedSaveIsReportedAndKeepsTheOldFile)
{
    const QString path = WriteControl({"ModuleAbr=Old"});
    // A nonzero result makes the operation fail with that error code and 0 lets it through, so
    // only writes fail.
    Platform::FileFaults::SetHook([](Platform::FileFaults::Op op, const QString &) {
        return op == Platform::FileFaults::Op::Write ? 5 : 0;
    });
    EXPECT_FALSE(BibleFil::SaveNotesCtl(path, Sample()));
    // Removed before the checks, because the file written further down would otherwise fail as
    // well.
    Platform::FileFaults::SetHook({});
    EXPECT_TRUE(WasShown("SaveNotesCtl"));
    // The old bytes are untouched, so the new text must not go over the old file before it has
    // been written in full.
    EXPECT_EQ(KyvTest::ReadAll(path), QByteArray("ModuleAbr=Old\r\n"));

    // A folder that cannot exist: its place is taken by a file.
    KyvTest::WriteAll(root_ + "/Blocked", "x");
    // Blocked is a file, so no folder can be made beneath it and the save has to give up before it
    // can write.
    EXPECT_FALSE(BibleFil::SaveNotesCtl(root_ + "/Blocked/Set00/v03000", Sample()));
}

TEST_F(NoteControlTest, RegisteringANoteSetFillsItsEntry)
{
    TBibleCtl catalogue;
    TNoteControl c = Sample();
    // With no title in the record, the entry must show the abbreviation instead.
    c.Title.clear();
    const QString path = root_ + "/Data/MyNotes";
    ASSERT_TRUE(BibleFil::SaveNotesCtl(path + "00/v03000", c));
    ASSERT_TRUE(catalogue.AddModuleFromNoteControlData(c, path));
    EXPECT_EQ(catalogue.GetModuleAbr(), "MyNotes");
    EXPECT_EQ(catalogue.GetModuleTitle(), "MyNotes");
    EXPECT_EQ(catalogue.GetModuleDBCode(), dbText);
    EXPECT_EQ(catalogue.GetModuleNoteType(), NTS);
    EXPECT_EQ(catalogue.GetModuleRadix(), 25);
    EXPECT_EQ(catalogue.GetModuleCodePage(), CDPG_Greek);
    EXPECT_EQ(catalogue.GetModuleLanguageCode(), lcGerman);
    EXPECT_EQ(catalogue.GetModuleFontStyle(), 0x03);
    EXPECT_EQ(catalogue.GetModuleAssociatedBibleVersion(), "KJV");
    EXPECT_EQ(catalogue.GetModuleDate(), QDate::currentDate().toString("yyyy/MM/dd"));
    // The path given to the catalogue is only a stem: "00" makes it the control folder and ".Map"
    // the index file beside it.
    EXPECT_EQ(catalogue.GetModuleNoteControlPath(), path + "00/");
    EXPECT_EQ(catalogue.GetModuleNoteControlFile(NTS), path + "00/v03000");
    EXPECT_EQ(catalogue.GetModuleIndexPath(), root_ + "/Data/MyNotes.Map");
    EXPECT_EQ(catalogue.GetModuleSpan(), 3000);
    // The span follows the radix at once, 3000 for a radix of 25 and 1000 for 4, so it must not be
    // kept from the time of registering.
    catalogue.SetModuleRadix(4);
    EXPECT_EQ(catalogue.GetModuleSpan(), 1000);

    c.ModuleAbr.clear();
    // An entry is found by its abbreviation, so a record without one is refused and its path is
    // shown.
    EXPECT_FALSE(catalogue.AddModuleFromNoteControlData(c, path));
    EXPECT_TRUE(WasShown("***Add module with no name. Path <" + path + ">"));
}

TEST_F(NoteControlTest, TitleGivenInTheControlFileWins)
{
    TBibleCtl catalogue;
    TNoteControl c = Sample();
    ASSERT_TRUE(catalogue.AddModuleFromNoteControlData(c, Folder("X") + "MyNotes"));
    EXPECT_EQ(catalogue.GetModuleTitle(), "My notes");
}

TEST_F(NoteControlTest, CoreFindsNoteSetFilesThroughTheCatalogue)
{
    // Core reaches the catalogue through the global BibleCtl, so the old one is freed and a fresh
    // one put in place before the lookup is installed.
    BibleFil::FreeBibleCtl();
    BibleFil::BibleCtl = new TBibleCtl;
    BibleFil::InstallNoteSetCatalogue();
    TNoteControl c = Sample();
    const QString path = root_ + "/Data/MyNotes";
    ASSERT_TRUE(BibleFil::SaveNotesCtl(path + "00/v03000", c));
    // The set now has three files in two folders. They are expected with the control file first,
    // then the other file of folder 00, then those of folder 03, which is not the order of their
    // names.
    KyvTest::WriteAll(path + "00/v00050", "00051\r\n x\r\n");
    QDir().mkpath(path + "03");
    KyvTest::WriteAll(path + "03/v03000", "03001\r\n x\r\n");
    ASSERT_TRUE(BibleFil::BibleCtl->AddModuleFromNoteControlData(c, path));
    // Ends the access that registering left open, before core makes its own searches.
    BibleFil::BibleCtl->EndAccess();

    EXPECT_EQ(Common::CreateNoteDirectoryPath("MyNotes", 3), root_ + "/Data/MyNotes03");
    EXPECT_EQ(Common::GetNoteFileNames("MyNotes"),
              QStringList({path + "00/v03000", path + "00/v00050", path + "03/v03000"}));
    // Both start with values that a successful search cannot give, so the checks prove that the
    // call filled them.
    TNoteType type = ntUndefined;
    TNotePtr ptr = -1;
    EXPECT_TRUE(Common::FindTextModuleForBinaryModule(NTS, 0, type, ptr));
    EXPECT_EQ(type, NTS);
    EXPECT_EQ(ptr, 0);
    TNotePtr notePtr = -1;
    // The list belongs to the caller, who has to free it as done below.
    TStringList *list = Common::OpenNoteTextRead("MyNotes", notePtr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(notePtr, 0);
    StrngLst::TStringListFreeAndNil(list);

    // An unknown set still gives a path, made of the name and the two-digit number, along with a
    // message; the list of its files is simply empty.
    EXPECT_EQ(Common::CreateNoteDirectoryPath("Missing", 3), "Missing03");
    EXPECT_TRUE(WasShown("Common:CreateNoteDirectoryPath - Module not found: Missing"));
    EXPECT_TRUE(Common::GetNoteFileNames("Missing").isEmpty());
}

} // namespace
