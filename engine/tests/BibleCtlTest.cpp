// The catalogue's cursor: selection, lookup, fields and registration.
#include "engine/tests/CatalogueFixture.h"

#include "core/IOLibSignal.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/WinSys.h"
#include "core/WinSysCalls.h"

using namespace BibleFil;

namespace {

using BibleCtlCursor = CatalogueTest;

TEST_F(BibleCtlCursor, FreshCatalogueIsEmpty)
{
    TBibleCtl catalogue;
    EXPECT_EQ(catalogue.Capacity(), BibleControlFirstBlock);
    // This is the highest entry number in use and not a count, so an empty catalogue gives -1 and
    // one module gives 0.
    EXPECT_EQ(catalogue.MaxBibleControlItems(), -1);
    EXPECT_EQ(catalogue.GetModuleHandle(), -1);
    EXPECT_FALSE(catalogue.ChangeFlg);
    EXPECT_FALSE(catalogue.ValidHeader());
    EXPECT_EQ(catalogue.DefaultDictionary(), -1);
    EXPECT_EQ(catalogue.DefaultLibrary(), -1);
}

// Getters fall into two groups when nothing is selected: title, code and path throw, while reverse
// text and radix answer false and 50.
TEST_F(BibleCtlCursor, GettersWithoutSelectionThrowOrAnswerTheirDefault)
{
    TBibleCtl catalogue;
    EXPECT_THROW(catalogue.GetModuleTitle(), ERangeError);
    EXPECT_THROW(catalogue.GetModuleCode(), ERangeError);
    EXPECT_THROW(catalogue.GetModulePath(), ERangeError);
    EXPECT_FALSE(catalogue.GetModuleReverseText());
    EXPECT_EQ(catalogue.GetModuleRadix(), 50);
}

TEST_F(BibleCtlCursor, SetterWithoutSelectionSavesAndRaises)
{
    TBibleCtl catalogue;
    AddModule(catalogue, "KJV", mcBible, KyvTypes::SDPath + "KJV");
    // AddModule leaves the new entry selected, so the selection has to be dropped to reach the
    // failing case.
    catalogue.EndAccess();
    try {
        catalogue.SetModuleTitle("x");
        FAIL() << "no SystemError";
    } catch (const SystemError &error) {
        // The message carries the property's name and the handle, so a log shows which setter was
        // called without a selection.
        EXPECT_TRUE(error.Message().startsWith("Range Check Error for Property BibleCtl.ModuleTitle ModuleHandle: -1"));
    }
    // The catalogue is written to disk before the error is raised, so the module added above is
    // not lost if the error ends the program.
    EXPECT_TRUE(QFile::exists(KyvTypes::UDPath + "Bible.Ctl"));
}

TEST_F(BibleCtlCursor, SelectionOutOfRangeIsReportedAndIgnored)
{
    TBibleCtl catalogue;
    AddModule(catalogue, "KJV", mcBible, KyvTypes::SDPath + "KJV");
    catalogue.SetModuleHandle(0);
    // With one entry, only 0 is a valid handle. 5 is reported and the earlier selection stays, so
    // no exception reaches the caller.
    catalogue.SetModuleHandle(5);
    EXPECT_EQ(catalogue.GetModuleHandle(), 0);
    EXPECT_TRUE(WasShown("BibleCtl: SetModuleHandle - Value Out of Range 5"));
    // -1 is the regular way to select nothing and is not treated as out of range.
    catalogue.SetModuleHandle(-1);
    EXPECT_EQ(catalogue.GetModuleHandle(), -1);
}

TEST_F(BibleCtlCursor, FindsByAbbreviationWithoutCaseAndByFolderAlias)
{
    TBibleCtl catalogue;
    // The folder name differs from the abbreviation, so this module gets two keys in the index.
    // ASV below has the same name for both and gets one, which makes three keys in all.
    AddModule(catalogue, "KJV", mcBible, KyvTypes::SDPath + "KingJames");
    AddModule(catalogue, "ASV", mcBible, KyvTypes::SDPath + "ASV");
    catalogue.EndAccess();
    ASSERT_TRUE(catalogue.FindModule("kjv"));
    EXPECT_EQ(catalogue.GetModuleAbr(), "KJV");
    catalogue.EndAccess();
    ASSERT_TRUE(catalogue.FindModule("KingJames"));
    EXPECT_EQ(catalogue.GetModuleAbr(), "KJV");
    // The folder alias is not added twice when it equals the abbreviation.
    EXPECT_EQ(catalogue.IndexModuleAbrs().size(), 3);
    // A failed search clears the selection made by the search before it. A caller who ignores the
    // result would otherwise work on the wrong module.
    EXPECT_FALSE(catalogue.FindModule("NIV"));
    EXPECT_EQ(catalogue.GetModuleHandle(), -1);
    EXPECT_LE(catalogue.ModuleIndexEntry, 0);
}

TEST_F(BibleCtlCursor, ObsoleteNamesFindTheirModules)
{
    TBibleCtl catalogue;
    AddModule(catalogue, "SPLAYER", mcSPlayer, KyvTypes::SDPath + "SPLAYER");
    AddModule(catalogue, "MMPLAYER", mcMMPlayer, KyvTypes::SDPath + "MMPLAYER");
    AddModule(catalogue, "Strong", mcGreek, KyvTypes::SDPath + "Strong");
    // Old names are mapped to current abbreviations before the search: Sound to SPLAYER, Video and
    // Movie to MMPLAYER.
    for (const char *name : {"Sound", "Video", "Movie"}) {
        catalogue.EndAccess();
        EXPECT_TRUE(catalogue.FindModule(name)) << name;
    }
    catalogue.FindModule("Video");
    EXPECT_EQ(catalogue.GetModuleAbr(), "MMPLAYER");
    // Greek has no fixed successor. It leads to the default Greek note, so it finds nothing until
    // a default is added, even though a Greek module is catalogued. Hebrew has no default here and
    // stays unfound.
    EXPECT_FALSE(catalogue.FindModule("Greek"));
    catalogue.AddDefaultNote(GRK, 0, "Strong");
    ASSERT_TRUE(catalogue.FindModule("Greek"));
    EXPECT_EQ(catalogue.GetModuleAbr(), "Strong");
    EXPECT_FALSE(catalogue.FindModule("Hebrew"));
}

TEST_F(BibleCtlCursor, EmptyIndexKeepsTheSelection)
{
    TBibleCtl catalogue;
    // A leftover value shows that the search resets the entry to 0 even when the index has no keys
    // to look through.
    catalogue.ModuleIndexEntry = 7;
    EXPECT_FALSE(catalogue.FindModule("KJV"));
    EXPECT_EQ(catalogue.ModuleIndexEntry, 0);
    EXPECT_EQ(catalogue.GetModuleHandle(), -1);
}

TEST_F(BibleCtlCursor, FindModuleTypeKeepsAnInactiveEntrySelected)
{
    TBibleCtl catalogue;
    AddModule(catalogue, "KJV", mcBible, KyvTypes::SDPath + "KJV");
    const TModuleHandle asv = AddModule(catalogue, "ASV", mcBible, KyvTypes::SDPath + "ASV");
    // AddModule left ASV selected, so this makes ASV inactive and not KJV.
    catalogue.SetModuleHeader(mhInactiveHeader);
    EXPECT_TRUE(catalogue.FindModuleType(VSN, 0));
    // The answer is false because ASV is inactive, yet ASV is selected. Callers must use the
    // result, since a selection alone does not mean that the module is active.
    EXPECT_FALSE(catalogue.FindModuleType(VSN, 1));
    EXPECT_EQ(catalogue.GetModuleHandle(), asv);
    // A pointer outside the type's list clears the selection, unlike the inactive entry above.
    EXPECT_FALSE(catalogue.FindModuleType(VSN, -1));
    EXPECT_EQ(catalogue.GetModuleHandle(), -1);
    EXPECT_FALSE(catalogue.FindModuleType(VSN, 2));
    EXPECT_FALSE(catalogue.FindModuleType(GRK, 0));
}

TEST_F(BibleCtlCursor, OldestOpenModule)
{
    TBibleCtl catalogue;
    AddModule(catalogue, "A", mcBible, KyvTypes::SDPath + "A");
    AddModule(catalogue, "B", mcBible, KyvTypes::SDPath + "B");
    AddModule(catalogue, "C", mcBible, KyvTypes::SDPath + "C");
    // No module has an open database yet, so there is none to choose.
    EXPECT_EQ(catalogue.GetModuleOldest(), -1);

    // One counter for each module, in handle order. The smallest count marks the module that has
    // gone unused the longest.
    static int counts[3] = {5, 3, 3};
    // The addresses of the counters pose as database pointers. They must not be used as real
    // databases; only the replaced MdsUseCount below reads them, and it reads them as int.
    auto *mds = reinterpret_cast<TMds *>(counts);
    // MdsUseCount is a global hook, so the earlier function is kept and put back at the end of the
    // test.
    const auto previous = MdsUseCount;
    MdsUseCount = [](const TMds *m) { return qint64(*reinterpret_cast<const int *>(m)); };
    for (TModuleHandle h = 0; h < 3; ++h) {
        catalogue.SetModuleHandle(h);
        catalogue.SetModuleDatabasePtr(reinterpret_cast<TMds *>(reinterpret_cast<int *>(mds) + h));
    }
    catalogue.SetModuleHandle(0);
    // Counts 5, 3 and 3 leave handles 1 and 2 level, and the lower handle wins. The search goes
    // over all entries but leaves handle 0 selected.
    EXPECT_EQ(catalogue.GetModuleOldest(), 1);
    EXPECT_EQ(catalogue.GetModuleHandle(), 0);
    MdsUseCount = previous;
}

TEST_F(BibleCtlCursor, FieldRules)
{
    TBibleCtl catalogue;
    AddModule(catalogue, "KJV", mcBible, KyvTypes::SDPath + "KJV");
    // 129 is 128 plus 1: the 128 marks the module as combined, and the rest is the index that
    // GetModuleIndex answers.
    catalogue.SetModuleIndex(129);
    EXPECT_EQ(catalogue.GetModuleIndex(), 1);
    EXPECT_TRUE(catalogue.GetModuleCombined());
    // The setter takes 7 without complaint. The range is checked when the index is read, so the
    // error appears later than its cause.
    catalogue.SetModuleIndex(7);
    EXPECT_THROW(catalogue.GetModuleIndex(), ERangeError);
    // Only the first ten characters are kept, which is the room the date has in the stored record.
    catalogue.SetModuleDate("2024/01/31 extra");
    EXPECT_EQ(catalogue.GetModuleDate(), "2024/01/31");
    // No radix has been set yet, so the getter answers its default of 50.
    EXPECT_EQ(catalogue.GetModuleRadix(), 50);
    catalogue.SetModuleRadix(4);
    EXPECT_EQ(catalogue.GetModuleRadix(), 4);
    const auto editorFont = KyvTypes::Opt.EditorFontName;
    KyvTypes::Opt.EditorFontName = "Editor Mono";
    EXPECT_EQ(catalogue.GetModuleFixedFontName(), "Editor Mono");
    KyvTypes::Opt.EditorFontName = editorFont;
    catalogue.SetModuleLanguageCode(lcGerman);
    EXPECT_EQ(catalogue.GetModuleLanguage(), "German");
}

// The getter looks at the module's code as well as the flag. Nothing here sets the flag, so Bible
// and Koran text answer false, and changing the code to mcNotes is enough to make the answer true.
TEST_F(BibleCtlCursor, SquareBracketsFlagCountsOnlyForBibles)
{
    TBibleCtl catalogue;
    AddModule(catalogue, "KJV", mcBible, KyvTypes::SDPath + "KJV");
    EXPECT_FALSE(catalogue.GetModuleBibleSquareBracketsAsBrackets());
    catalogue.SetModuleCode(mcKoranText);
    EXPECT_FALSE(catalogue.GetModuleBibleSquareBracketsAsBrackets());
    catalogue.SetModuleCode(mcNotes);
    EXPECT_TRUE(catalogue.GetModuleBibleSquareBracketsAsBrackets());
}

TEST_F(BibleCtlCursor, OnlyRealChangesMarkTheCatalogueChanged)
{
    TBibleCtl catalogue;
    AddModule(catalogue, "KJV", mcBible, KyvTypes::SDPath + "KJV");
    // Adding the module has already marked the catalogue as changed, so the flag is lowered before
    // the setters are tested.
    catalogue.ChangeFlg = false;
    // AddModule gave the same title, so nothing changes. The selection marks and the database
    // pointer below do not raise the flag either.
    catalogue.SetModuleTitle("KJV title");
    catalogue.SetModuleSelected(true);
    catalogue.SetModuleSelectedDomain(false);
    catalogue.SetModuleDatabasePtr(nullptr);
    EXPECT_FALSE(catalogue.ChangeFlg);
    EXPECT_TRUE(catalogue.GetModuleSelected());
    // Titles are compared with case, so a new spelling counts as a change and will be saved.
    catalogue.SetModuleTitle("kjv title");
    EXPECT_TRUE(catalogue.ChangeFlg);
    catalogue.ChangeFlg = false;
    // Clearing the marks of all modules does raise the flag, unlike setting the mark of one module
    // above.
    catalogue.ClearAllSelectedModules();
    EXPECT_TRUE(catalogue.ChangeFlg);
    EXPECT_FALSE(catalogue.GetModuleSelected());
}

TEST_F(BibleCtlCursor, RenamingReKeysTheIndex)
{
    TBibleCtl catalogue;
    AddModule(catalogue, "ABC", mcBible, KyvTypes::SDPath + "ABC");
    AddModule(catalogue, "MMM", mcBible, KyvTypes::SDPath + "MMM");
    ASSERT_TRUE(catalogue.FindModule("ABC"));
    // The new name belongs after MMM, so its key has to move. If it stayed in ABC's place, the
    // index would be out of order and searches could miss modules.
    catalogue.SetModuleAbr("ZZZ");
    EXPECT_EQ(catalogue.GetModuleAbr(), "ZZZ");
    catalogue.EndAccess();
    EXPECT_TRUE(catalogue.FindModule("zzz"));
    // The old abbreviation still answers through the folder alias.
    EXPECT_TRUE(catalogue.FindModule("ABC"));
    // A rename that differs only in case finds the same key but must still store the new spelling.
    catalogue.SetModuleAbr("zzz");
    EXPECT_EQ(catalogue.GetModuleAbr(), "zzz");
    // The order must hold after both renames. Equal neighbours are allowed in this check, since
    // abbreviations and folder aliases share the index.
    const TIndexModuleAbrs &index = catalogue.IndexModuleAbrs();
    for (qsizetype i = 1; i < index.size(); ++i)
        EXPECT_LE(CompareModuleAbr(index[i - 1].Abr, index[i].Abr), 0);
}

TEST_F(BibleCtlCursor, ObsoleteAbbreviationIsWarned)
{
    TBibleCtl catalogue;
    catalogue.AddModuleWithNoteType("Greek", GRK);
    EXPECT_TRUE(WasShown("Obsolete Module: Greek"));
}

TEST_F(BibleCtlCursor, ArraysGrowInStepsOf128)
{
    TBibleCtl catalogue;
    // The numbers are padded to three digits, so M000 to M299 sort in the order they are added and
    // M123 gets handle 123.
    for (int i = 0; i < 300; ++i)
        catalogue.AddModuleWithModuleCode(QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0')), mcBible);
    // 300 entries need three steps of 128, which gives 384.
    EXPECT_EQ(catalogue.Capacity(), 384);
    EXPECT_EQ(catalogue.MaxBibleControlItems(), 299);
    EXPECT_TRUE(catalogue.FindModule("m123"));
    EXPECT_EQ(catalogue.GetModuleHandle(), 123);
    // Asking for 10 leaves the capacity as it is, so the call does not shrink the arrays.
    catalogue.GrowArrays(10);
    EXPECT_EQ(catalogue.Capacity(), 384);
}

TEST_F(BibleCtlCursor, EnumerationSkipsUndefinedEntries)
{
    TBibleCtl catalogue;
    for (const char *abbr : {"A", "B", "C"})
        AddModule(catalogue, abbr, mcBible, KyvTypes::SDPath + abbr);
    catalogue.DeleteEntry(1);
    // Starting from -1 lets the first call find entry 0. Each call moves the handle on and selects
    // the entry it finds, which is why the abbreviation can be read straight away.
    TModuleHandle handle = -1;
    QStringList seen;
    while (catalogue.GetNextModuleHandle(handle))
        seen << catalogue.GetModuleAbr();
    EXPECT_EQ(seen, QStringList({"A", "C"}));
    // The call that finds no further entry also clears the selection.
    EXPECT_EQ(catalogue.GetModuleHandle(), -1);
}

// ---------------------------------------------------------------- registration

using BibleCtlRegister = CatalogueTest;

TEST_F(BibleCtlRegister, AddingAnActiveModuleAgainOnlyUpdatesItsSpelling)
{
    TBibleCtl catalogue;
    const TModuleHandle kjv = AddModule(catalogue, "KJV", mcBible, KyvTypes::SDPath + "KJV");
    catalogue.EndAccess();
    // An active module of this name exists, so no second entry is made. The code, title and path
    // stay, and only the abbreviation takes the new spelling.
    EXPECT_TRUE(catalogue.AddModuleWithModuleCode("kjv", mcBible));
    EXPECT_EQ(catalogue.GetModuleHandle(), kjv);
    EXPECT_EQ(catalogue.GetModuleAbr(), "kjv");
    EXPECT_EQ(catalogue.GetModuleCode(), mcBible);
    EXPECT_EQ(catalogue.GetModuleTitle(), "KJV title");
    EXPECT_EQ(catalogue.MaxBibleControlItems(), 0);
}

TEST_F(BibleCtlRegister, AddingAnInactiveModuleResetsIt)
{
    TBibleCtl catalogue;
    AddModule(catalogue, "KJV", mcBible, KyvTypes::SDPath + "KJV");
    catalogue.SetModuleHeader(mhInactiveHeader);
    // Reviving an inactive entry keeps its number but clears its fields. Even the code passed here
    // is not stored, so the caller has to fill in code, path and language afterwards.
    catalogue.AddModuleWithModuleCode("KJV", mcBible);
    EXPECT_EQ(catalogue.GetModuleHeader(), mhActiveHeader);
    EXPECT_EQ(catalogue.GetModuleCode(), mcUndefined);
    EXPECT_EQ(catalogue.GetModuleStoredPath(), "*");
    EXPECT_EQ(catalogue.GetModuleLanguageCode(), lcUndefined);
    EXPECT_EQ(catalogue.GetModuleNoteType(), ntUndefined);
}

TEST_F(BibleCtlRegister, NewModulesAreFoundAtOnceInSortedOrder)
{
    TBibleCtl catalogue;
    for (const char *abbr : {"Mmm", "Bbb", "Zzz", "Aaa", "Sound", "Ccc"}) {
        catalogue.AddModuleWithModuleCode(abbr, mcBook);
        catalogue.EndAccess();
        // Sound is excused because the search maps it to SPLAYER, which is not in this catalogue.
        EXPECT_TRUE(catalogue.FindModule(abbr) || QString(abbr) == "Sound") << abbr;
    }
    const TIndexModuleAbrs &index = catalogue.IndexModuleAbrs();
    ASSERT_EQ(index.size(), 6);
    // Here neighbours must differ strictly: each of the six modules has one key, so an equal pair
    // would mean a double entry.
    for (qsizetype i = 1; i < index.size(); ++i)
        EXPECT_LT(CompareModuleAbr(index[i - 1].Abr, index[i].Abr), 0) << index[i].Abr.toStdString();
    EXPECT_EQ(catalogue.IndexNoteTypesCount(TPC), 6);
    ASSERT_TRUE(catalogue.FindModule("Ccc"));
    // Note pointers follow the order of adding and not the alphabet: Ccc was added sixth, so it
    // has pointer 5.
    EXPECT_EQ(catalogue.GetModuleNotePtr(), 5);
}

TEST_F(BibleCtlRegister, DeletingTheHighestEntryGivesItsNumberBack)
{
    TBibleCtl catalogue;
    for (const char *abbr : {"A", "B", "C"})
        AddModule(catalogue, abbr, mcBible, KyvTypes::SDPath + abbr);
    // DeleteEntry answers a text line describing the deleted entry, starting with header, code,
    // abbreviation and language.
    const QString line = catalogue.DeleteEntry(2);
    EXPECT_TRUE(line.startsWith("&& Bible C English")) << line.toStdString();
    // C was the last entry, so the next free number falls from 3 to 2 and D takes it over. D's own
    // title and the default radix show that nothing of C is left behind.
    EXPECT_EQ(catalogue.NextBibleControlFreeEntry, 2);
    const TModuleHandle d = AddModule(catalogue, "D", mcBible, KyvTypes::SDPath + "D");
    EXPECT_EQ(d, 2);
    EXPECT_EQ(catalogue.GetModuleTitle(), "D title");
    EXPECT_EQ(catalogue.GetModuleRadix(), 50);
}

TEST_F(BibleCtlRegister, DeletingALowerEntryLeavesAHoleAndMovesLaterNotePtrsDown)
{
    TBibleCtl catalogue;
    for (const char *abbr : {"A", "B", "C"})
        AddModule(catalogue, abbr, mcBible, KyvTypes::SDPath + abbr);
    AddModule(catalogue, "Notes", mcNotes, KyvTypes::SDPath + "Notes");
    // Entry 0 is not the highest, so its record is only marked undefined. The next free number
    // stays 4, and the handles of the later modules remain valid.
    catalogue.DeleteEntry(0);
    EXPECT_EQ(catalogue.NextBibleControlFreeEntry, 4);
    EXPECT_EQ(catalogue.Record(0).ModuleHeader, mhUndefined);
    EXPECT_FALSE(catalogue.FindModule("A"));
    EXPECT_EQ(catalogue.IndexNoteTypesCount(VSN), 2);
    // Handles stay but note pointers close the gap within the type: B moves from 1 to 0 and C from
    // 2 to 1. Note pointers kept from before a deletion are therefore out of date. Notes is of
    // another type and keeps 0.
    ASSERT_TRUE(catalogue.FindModuleType(VSN, 0));
    EXPECT_EQ(catalogue.GetModuleAbr(), "B");
    ASSERT_TRUE(catalogue.FindModuleType(VSN, 1));
    EXPECT_EQ(catalogue.GetModuleAbr(), "C");
    EXPECT_EQ(catalogue.GetModuleNotePtr(), 1);
    ASSERT_TRUE(catalogue.FindModuleType(NTS, 0));
    EXPECT_EQ(catalogue.GetModuleAbr(), "Notes");
    EXPECT_TRUE(catalogue.ChangeFlg);
}

TEST_F(BibleCtlRegister, DeletingOutsideTheArraysChangesNothing)
{
    TBibleCtl catalogue;
    AddModule(catalogue, "A", mcBible, KyvTypes::SDPath + "A");
    catalogue.ChangeFlg = false;
    EXPECT_EQ(catalogue.DeleteEntry(-1), "");
    // Handles outside the arrays give an empty line and leave both the change flag and the next
    // free number alone.
    EXPECT_EQ(catalogue.DeleteEntry(256), "");
    EXPECT_FALSE(catalogue.ChangeFlg);
    EXPECT_EQ(catalogue.NextBibleControlFreeEntry, 1);
}

TEST_F(BibleCtlRegister, DeleteInactiveEntries)
{
    TBibleCtl catalogue;
    for (const char *abbr : {"A", "B", "C"})
        AddModule(catalogue, abbr, mcBible, KyvTypes::SDPath + abbr);
    catalogue.SetModuleHandle(0);
    catalogue.SetModuleHeader(mhInactiveHeader);
    catalogue.SetModuleHandle(2);
    catalogue.SetModuleHeader(mhInactiveHeader);
    catalogue.DeleteInactiveEntries();
    // Entry 2 was the highest, so its number is given back, while entry 0 becomes a hole. B stays
    // active at entry 1, and the next free number is 2.
    EXPECT_EQ(catalogue.NextBibleControlFreeEntry, 2);
    EXPECT_EQ(catalogue.Record(0).ModuleHeader, mhUndefined);
    EXPECT_EQ(catalogue.Record(1).ModuleHeader, mhActiveHeader);
}

TEST_F(BibleCtlRegister, ControlEntries)
{
    TBibleCtl catalogue;
    EXPECT_EQ(catalogue.GetPgm(), "");
    // Setting the value creates a control entry for it and selects that entry. Before this, the
    // getter answers an empty text and does not throw.
    catalogue.SetPgm("Reconfigure");
    EXPECT_EQ(catalogue.GetModuleCode(), mcControl);
    EXPECT_EQ(catalogue.GetPgm(), "Reconfigure");
    catalogue.SetHardDiskPath(KyvTypes::HDPath);
    EXPECT_EQ(catalogue.GetHardDiskPath(), KyvTypes::HDPath);
    // No CD date has been set, so the getter answers the latest possible date.
    EXPECT_EQ(catalogue.GetCDDate(), "9999/12/31");
    catalogue.SetCdType(cdKyvAudio);
    EXPECT_EQ(catalogue.GetCdType(), cdKyvAudio);
    EXPECT_FALSE(catalogue.GetSystemInfo().isEmpty());
    catalogue.EndAccess();
    EXPECT_TRUE(catalogue.FindModule("&&PGM"));
    // Control entries have no note type, so they are found by abbreviation and not through
    // FindModuleType.
    EXPECT_EQ(catalogue.GetModuleNoteType(), ntUndefined);
}

// The description of the computer names every fact its services know, in
// its order; a fact whose service says nothing leaves its part out.
TEST(SystemConfigurationInformation, NamesEveryPartInItsOrder)
{
    // The destructor resets the hooks however the test ends, so its answers cannot leak into later
    // tests.
    struct HooksBack {
        ~HooksBack() { Services::ResetAll(); }
    } hooksBack;
    Services::InstallQueries.GetWineCaption.Set([] { return QStringLiteral(" [layer caption]"); });
    Services::Install.IsWine.Set([] { return true; });
    Services::ShellQueries.IsWindowEyesScreenReader.Set([] { return true; });
    Services::ShellQueries.IsScreenReader.Set([] { return true; });
    Services::Shell.ScreenReaderMode.Set([] { return true; });
    Services::ShellQueries.GetScreenCharacteristicsValues.Set([](int) { return QStringLiteral("T0 L0 W1280 H800"); });
    Services::TextWindowQueries.MdiCaption.Set([] { return QStringLiteral(" (non-MDI)"); });
    const QString text = SystemConfigurationInformation();
    // Only fixed pieces are listed, because the text between them, such as the version, differs
    // from one machine to the next.
    const QStringList parts = {" [layer caption] (PlatformId=", ") Version=", " (Wine) (WindowEyes) (Screen Reader Mode) (Linux",
                               " [64 Bit Processor]; T0 L0 W1280 H800; ", " Account (non-MDI)"};
    qsizetype at = 0;
    for (const QString &part : parts) {
        // Each search starts where the last part was found, so a part in the wrong place counts as
        // missing. indexOf then gives -1, which fails the check, and qMax keeps the earlier
        // position for the remaining parts.
        const qsizetype found = text.indexOf(part, at);
        EXPECT_GE(found, at) << part.toStdString() << " in " << text.toStdString();
        at = qMax(at, found);
    }
    EXPECT_TRUE(text.endsWith(WinSys::SysGetAccountType() + " (non-MDI)")) << text.toStdString();

    // The same call without the hooks shows that the optional parts come from the services and are
    // not fixed text.
    Services::ResetAll();
    const QString plain = SystemConfigurationInformation();
    EXPECT_FALSE(plain.contains("(Wine)"));
    EXPECT_FALSE(plain.contains("Screen Reader"));
}

} // namespace
