// The current module: selection, its failures, the save stack, least-used
// closing, and the engine's start and end.
#include "EngineFixture.h"

#include "core/IOLibSignal.h"
#include "core/NeighbourServices.h"
#include "engine/BibleDatServices.h"
#include "engine/DLLNotes.h"

#include <QDir>
#include <QFile>

using namespace ModuleLayout;

namespace {

// Drives the selection of the current module through SetMdsPtr, together with its failures, the
// push and pop stack, the closing of the least used module and the start and end of the engine.
// Bibles are numbered from 0 in the order AddModule adds them, and that number selects them. A
// successful selection leaves its record in DLLVrsn::MdsPtr, shared state that push and pop save
// and restore. A failure raises SystemError when the call site is positive, and returns false when
// it is zero or negative.
class DLLCallsTest : public EngineTest {
protected:
    // The text SetMdsPtr raises, or empty when it does not raise.
    static QString RaisedBy(TNoteType noteType, TNotePtr notePtr, int callSite)
    {
        try {
            // The result is dropped, so a plain false also ends in the empty text.
            DLLCalls::SetMdsPtr(noteType, notePtr, {}, callSite);
        } catch (const SystemError &error) {
            return error.Message();
        }
        return QString();
    }

    static bool IsOpen(TModuleHandle handle)
    {
        // A missing record and a record without its compiled module both count as closed. The null
        // test has to come first.
        const TMdsPtr record = DLLVrsn::MDSGet(handle);
        return record && record->Kyv.CompiledModule;
    }
};

} // namespace

TEST_F(DLLCallsTest, SelectingMakesCurrentAndCountsUses)
{
    AddModule(Source("KJV", SampleVerses()));
    ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 0, {dbStrongs}, 27));
    const TMdsPtr current = DLLVrsn::MdsPtr;
    ASSERT_TRUE(current);
    EXPECT_EQ(current->Kyv.NoteType, VSN);
    EXPECT_EQ(current->Kyv.NotePtr, 0);
    EXPECT_EQ(current->Kyv.MdsId, 0);
    EXPECT_EQ(current->Mdsct, 1);
    EXPECT_TRUE(current->Kyv.Options.Contains(dbStrongs));
    EXPECT_EQ(current->Version->ModuleAbr(), "KJV");
    EXPECT_EQ(current->Kyv.selver, 1);
    // Selecting the same module again reuses its record and raises the use count, but the options
    // are replaced, not added to, so dbStrongs is gone.
    ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 0, {}, 27));
    EXPECT_EQ(DLLVrsn::MdsPtr, current);
    EXPECT_EQ(current->Mdsct, 2);
    EXPECT_FALSE(current->Kyv.Options.Contains(dbStrongs));
    EXPECT_EQ(BibleFil::BibleCtl->GetModuleHandle(), -1);
    EXPECT_EQ(DLLVrsn::MDSGetMdsID(), 0);
}

TEST_F(DLLCallsTest, UnknownModuleGivesTheNumberedErrorOrFalse)
{
    AddModule(Source("KJV", SampleVerses()));
    // The number ends in the call site, and its thousands tell the causes apart: 10027 here for an
    // unknown module, 4027 for a damaged one, and 1022 for call site 22 when resources run out.
    const QString text = RaisedBy(VSN, 7, 27);
    EXPECT_TRUE(text.contains("DllCalls:SetMdsPtr - Error (3):10027 NoteType=")) << text.toStdString();
    EXPECT_TRUE(text.contains(" NotePtr=7 <>")) << text.toStdString();
    EXPECT_FALSE(DLLCalls::SetMdsPtr(VSN, 7, {}, -28));
    EXPECT_TRUE(Reported().isEmpty());
    EXPECT_EQ(BibleFil::BibleCtl->GetModuleHandle(), -1);
}

TEST_F(DLLCallsTest, CurrentModuleRequestWithoutOne)
{
    DLLVrsn::MdsPtr = nullptr;
    const QString text = RaisedBy(ntUndefined, -1, 15);
    EXPECT_TRUE(text.contains("DllCalls:SetMdsPtr - Error (1):15 NoteType=")) << text.toStdString();
    AddModule(Source("KJV", SampleVerses()));
    ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 0, {}, 1));
    // With a module current, the undefined type and -1 keep that module and only replace its
    // options.
    EXPECT_TRUE(DLLCalls::SetMdsPtr(ntUndefined, -1, {dbFootNotes}, 1));
    EXPECT_TRUE(DLLVrsn::MdsPtr->Kyv.Options.Contains(dbFootNotes));
    EXPECT_EQ(DLLVrsn::MdsPtr->Kyv.NoteType, VSN);
}

TEST_F(DLLCallsTest, TextNoteSetSelectsTheDefaultBible)
{
    AddModule(Source("KJV", SampleVerses()));
    AddModule(Source("ASV", SampleVerses()));
    const QString notes = root_ + "/MyNotes/";
    QDir().mkpath(notes);
    Catalogue("MyNotes", mcNotes, notes, dbText);
    // The default differs from the number passed below, so a NotePtr of 1 can only have come from
    // the default Bible and not from the note set's own 0.
    KyvTypes::CurrentBibleVersion = 1;
    ASSERT_TRUE(DLLCalls::SetMdsPtr(NTS, 0, {}, 3));
    EXPECT_EQ(DLLVrsn::MdsPtr->Kyv.NoteType, VSN);
    EXPECT_EQ(DLLVrsn::MdsPtr->Kyv.NotePtr, 1);
    EXPECT_EQ(DLLVrsn::MdsPtr->Version->ModuleAbr(), "ASV");
}

TEST_F(DLLCallsTest, DamagedModuleIsReportedNumberedAndLeftInPlace)
{
    AddModule(Source("KJV", SampleVerses()));
    const QString folder = Folder("KJV");
    QByteArray xref = KyvTest::ReadAll(folder + "Xref.Dat");
    ASSERT_TRUE(KyvTest::WriteAll(folder + "Xref.Dat", xref.left(xref.size() / 2)));
    // Taken after the damage is done, so the later comparison shows that the failed opening
    // neither removed nor added a file.
    const QStringList before = QDir(folder).entryList(QDir::Files);
    const QString text = RaisedBy(VSN, 0, 27);
    EXPECT_TRUE(text.contains("DllCalls:SetMdsPtr - Error (3):4027")) << text.toStdString();
    ASSERT_EQ(Reported().size(), 1);
    EXPECT_TRUE(Reported()[0].startsWith("DLLVrsn.DoInit Corrupted Database: " + folder)) << Reported()[0].toStdString();
    EXPECT_TRUE(Reported()[0].contains("XrefNdx.Dat")) << Reported()[0].toStdString();
    EXPECT_TRUE(Reported()[0].contains("unavailable"));
    // Still catalogued, every file still there, nothing current.
    EXPECT_TRUE(BibleFil::BibleCtl->FindModuleType(VSN, 0));
    BibleFil::BibleCtl->EndAccess();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), before);
    EXPECT_EQ(DLLVrsn::MdsPtr, nullptr);
    EXPECT_FALSE(IsOpen(0));
    // The damage is reported once; later attempts only give the numbered error.
    EXPECT_FALSE(RaisedBy(VSN, 0, 27).isEmpty());
    EXPECT_EQ(Reported().size(), 1);
}

TEST_F(DLLCallsTest, HardFailureDeletesNothing)
{
    int deletions = 0;
    // The hooks count calls instead of deleting or resetting anything, so a zero at the end means
    // that the engine never asked for it.
    Services::ShellQueries.DeleteModuleFromSystem.Set([&](const QString &) { ++deletions; });
    Services::InstallQueries.DeleteModuleAndShutDown.Set([&](const QString &) { ++deletions; });
    int resets = 0;
    Services::ShellQueries.ToolsResetProgramClick.Set([&](bool) { ++resets; return true; });
    AddModule(Source("KJV", SampleVerses()));
    ASSERT_TRUE(QFile::remove(Folder("KJV") + "Tokens.Dat"));
    EXPECT_FALSE(RaisedBy(VSN, 0, 27).isEmpty());
    // While this exclusive handle is held, other opens of Text.Dat are refused, so the next
    // attempt runs with the file in use.
    const Platform::FileHandle lock = Platform::OpenFile(Folder("KJV") + "Text.Dat", Platform::FileAccess::ReadWrite,
                                                         Platform::FileShare::Exclusive, Platform::FileDisposition::OpenExisting);
    EXPECT_FALSE(RaisedBy(VSN, 0, 27).isEmpty());
    Platform::CloseFile(lock);
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(resets, 0);
    EXPECT_TRUE(QFile::exists(Folder("KJV") + "Text.Dat"));
    // The hooks refer to counters local to this test, so they must be gone before it returns.
    Services::ShellQueries.DeleteModuleFromSystem.Reset();
    Services::InstallQueries.DeleteModuleAndShutDown.Reset();
    Services::ShellQueries.ToolsResetProgramClick.Reset();
}

TEST_F(DLLCallsTest, OutOfResourcesClosesTheLeastUsedModule)
{
    for (const char *abbr : {"AAA", "BBB", "CCC", "DDD"})
        AddModule(Source(abbr, SampleVerses()));
    // Use counts: AAA 3, BBB 1, CCC 2.
    for (TNotePtr p : {0, 0, 0, 1, 2, 2})
        ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, p, {}, 1));
    ASSERT_EQ(DLLVrsn::OpenModuleCount(), 3);
    // No more than three modules fit: DDD's files cannot be opened while three are open.
    const QString dddFolder = Folder("DDD");
    Platform::FileFaults::SetHook([&](Platform::FileFaults::Op op, const QString &path) {
        // The condition looks at the number of modules open at that moment, so the same open
        // succeeds as soon as one has been closed. A result of 0 lets the operation go ahead.
        if (op == Platform::FileFaults::Op::Open && path.startsWith(dddFolder) && DLLVrsn::OpenModuleCount() >= 3)
            return Platform::WinError::TooManyOpenFiles;
        return 0;
    });
    // The first try fails with three modules open. BBB, used once, is closed, and the next try
    // finds two open and succeeds, with nothing reported to the user.
    ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 3, {}, 1));
    EXPECT_EQ(DLLVrsn::MdsPtr->Version->ModuleAbr(), "DDD");
    EXPECT_TRUE(IsOpen(0));
    EXPECT_FALSE(IsOpen(1));   // the least used one
    EXPECT_TRUE(IsOpen(2));
    EXPECT_TRUE(IsOpen(3));
    EXPECT_EQ(DLLVrsn::MdsPtr->Kyv.selver, 1);
    EXPECT_TRUE(Reported().isEmpty()) << Reported().join('\n').toStdString();
    // The closed module opens again from its files.
    Platform::FileFaults::SetHook({});
    ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 1, {}, 1));
    // Verses count from 1 and the written codes from 0, so verse 2 is compared with element 1.
    EXPECT_EQ(TextCodes(2), CodesAsRead(Written("BBB").Codes[1]));
}

TEST_F(DLLCallsTest, OutOfResourcesWithNothingLeftToClose)
{
    AddModule(Source("AAA", SampleVerses()));
    AddModule(Source("BBB", SampleVerses()));
    ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 0, {}, 1));
    Platform::FileFaults::SetHook([](Platform::FileFaults::Op op, const QString &path) {
        // This fault depends on the path alone, so closing AAA does not help and the opening of
        // BBB keeps failing.
        return op == Platform::FileFaults::Op::Open && path.contains("/BBB/") ? Platform::WinError::TooManyOpenFiles : 0;
    });
    EXPECT_FALSE(DLLCalls::SetMdsPtr(VSN, 1, {}, 0));
    EXPECT_FALSE(IsOpen(0));   // closed while trying
    ASSERT_EQ(Reported().size(), 1);
    EXPECT_TRUE(Reported()[0].startsWith("DllVrsn:KYVOpen - Out of resources for module: BBB"));
    const QString text = RaisedBy(VSN, 1, 22);
    EXPECT_TRUE(text.contains("DllCalls:SetMdsPtr - Error (3):1022")) << text.toStdString();
}

TEST_F(DLLCallsTest, CombinedModuleParts)
{
    for (int index : {0, 1, 2, 3}) {
        const QString abbr = QStringLiteral("C%1").arg(index);
        const TModuleHandle handle = AddModule(Source(abbr, SampleVerses()));
        BibleFil::BibleCtl->SetModuleHandle(handle);
        BibleFil::BibleCtl->SetModuleIndex(index);
        BibleFil::BibleCtl->EndAccess();
    }
    // Index 0 and index 1 both give part 1, and from there each index has its own bit: index 2
    // gives 2 and index 3 gives 4.
    const quint8 parts[] = {1, 1, 2, 4};
    for (TNotePtr p = 0; p < 4; ++p) {
        ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, p, {}, 1));
        EXPECT_EQ(DLLVrsn::MdsPtr->Kyv.selver, parts[p]);
    }
}

TEST_F(DLLCallsTest, PushAndPopRestoreTheSelection)
{
    AddModule(Source("AAA", SampleVerses()));
    AddModule(Source("BBB", SampleVerses()));
    ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 0, {dbVariants}, 1));
    const TMdsPtr first = DLLCalls::MdsPtrPush();
    EXPECT_EQ(first, DLLVrsn::MdsPtr);
    ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 1, {}, 1));
    // AAA's record is shared, so this wipes the options that were in force at the push. Pop must
    // bring dbVariants back from what was saved, not from the record.
    ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 0, {}, 1));   // the same record, options replaced
    ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 1, {}, 1));
    EXPECT_EQ(DLLCalls::MdsPtrPop(), first);
    EXPECT_EQ(DLLVrsn::MdsPtr, first);
    EXPECT_TRUE(first->Kyv.Options.Contains(dbVariants));
    // The single entry has been used up, and a pop from an empty stack raises.
    EXPECT_THROW(DLLCalls::MdsPtrPop(), SystemError);
}

TEST_F(DLLCallsTest, PushWithoutCurrentModulePushesNothing)
{
    DLLVrsn::MdsPtr = nullptr;
    EXPECT_EQ(DLLCalls::MdsPtrPush(), nullptr);
    AddModule(Source("AAA", SampleVerses()));
    ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 0, {}, 1));
    // The push without a module still left an empty entry: this pop returns null and clears the
    // current module, where a pop from an empty stack would raise.
    EXPECT_EQ(DLLCalls::MdsPtrPop(), nullptr);
    EXPECT_EQ(DLLVrsn::MdsPtr, nullptr);
}

TEST_F(DLLCallsTest, PopOfAModuleClosedMeanwhileOpensItAgain)
{
    AddModule(Source("AAA", SampleVerses()));
    AddModule(Source("BBB", SampleVerses()));
    ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 0, {dbStrongs}, 1));
    DLLCalls::MdsPtrPush();
    ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 1, {}, 1));
    DLLVrsn::KyvCls(0);   // as the least-used closing would
    // AAA was closed after the push, so pop has to open it from its files again and then put the
    // saved options back.
    const TMdsPtr restored = DLLCalls::MdsPtrPop();
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->Version->ModuleAbr(), "AAA");
    EXPECT_TRUE(restored->Kyv.Options.Contains(dbStrongs));
    EXPECT_EQ(TextCodes(1), CodesAsRead(Written("AAA").Codes[0]));
}

TEST_F(DLLCallsTest, SmartScrollingFlagOfTheCatalogue)
{
    const TModuleHandle handle = AddModule(Source("AAA", SampleVerses()));
    // No module is selected in this test, so the flag is read without one being current. A module
    // that is not catalogued gives false, not an error.
    EXPECT_FALSE(DLLCalls::SmartScrollingFlag(VSN, 0));
    BibleFil::BibleCtl->SetModuleHandle(handle);
    BibleFil::BibleCtl->SetModuleSmartScrolling(true);
    BibleFil::BibleCtl->EndAccess();
    EXPECT_TRUE(DLLCalls::SmartScrollingFlag(VSN, 0));
    EXPECT_FALSE(DLLCalls::SmartScrollingFlag(VSN, 5));
}

TEST_F(DLLCallsTest, EngineStartNeedsTheFirstBible)
{
    // Without a first Bible the start returns 301. That failure is not final, since the same call
    // succeeds once a module has been added.
    EXPECT_EQ(DLLCalls::KyvInit(), 301);
    AddModule(Source("AAA", SampleVerses()));
    EXPECT_EQ(DLLCalls::KyvInit(), 0);
    EXPECT_EQ(DLLInit::CurrentRef.chapter, 1);
    EXPECT_EQ(DLLInit::CurrentRef.verse, 1);
    EXPECT_EQ(DLLInit::Search.range[0], 1);
    // Search holds a plain pointer into the list area, so it is good only as long as that area
    // exists; KyvEnd frees it.
    EXPECT_EQ(DLLInit::Search.listptr, DLLInit::ListArea.get());
}

TEST_F(DLLCallsTest, EngineEndClosesEveryModuleAndFreesTheAreas)
{
    for (const char *abbr : {"AAA", "BBB", "CCC"})
        AddModule(Source(abbr, SampleVerses()));
    for (TNotePtr p : {0, 1, 2})
        ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, p, {}, 1));
    // The note cache and buffer are filled first, so that finding them empty afterwards shows the
    // work of KyvEnd.
    DLLNotes::NoteCacheAdd(NTS, 0, 1, QStringLiteral("cached note"));
    DLLNotes::NoteTextBuffer() = QStringLiteral("built note");
    DLLCalls::KyvEnd();
    EXPECT_EQ(DLLVrsn::OpenModuleCount(), 0);
    EXPECT_EQ(DLLVrsn::MdsPtr, nullptr);
    EXPECT_EQ(DLLNotes::NoteCacheCount(), 0);
    EXPECT_TRUE(DLLNotes::NoteTextBuffer().isEmpty());
    EXPECT_FALSE(DLLInit::ListArea);
    EXPECT_TRUE(DLLInit::WorkBuffer.isEmpty());
    for (TModuleHandle h : {0, 1, 2}) {
        BibleFil::BibleCtl->SetModuleHandle(h);
        // The catalogue entries outlive the modules, so each must drop its pointer to the closed
        // record.
        EXPECT_EQ(BibleFil::BibleCtl->GetModuleDatabasePtr(), nullptr);
    }
    BibleFil::BibleCtl->EndAccess();
}

TEST_F(DLLCallsTest, ElapsedTimeFromTheTickCount)
{
    qint64 now = 1000;
    DLLCalls::Hooks().TickCount.Set([&] { return now; });
    // The first call only sets the starting tick, and each later call measures from the one
    // before: 1250 - 1000 = 250.
    DLLCalls::ElapsedTime();
    now = 1250;
    EXPECT_EQ(DLLCalls::ElapsedTime(), 250);
    now = 100;   // wrapped
    EXPECT_EQ(DLLCalls::ElapsedTime(), 0);
    // The step from 100 is exactly 0x80000000, one more than a signed 32-bit number can hold, and
    // it counts as no time.
    now = 100 + 0x80000000LL;
    EXPECT_EQ(DLLCalls::ElapsedTime(), 0);
}

TEST_F(DLLCallsTest, ServiceHooksRunTheEngine)
{
    DLLCalls::InstallServiceHooks();
    EXPECT_TRUE(DLLCalls::Hooks().TickCount.IsInstalled());
    Services::DLLInit.InitialDLLInit();
    EXPECT_FALSE(DLLInit::WorkBuffer.isEmpty());
    Services::DLLCalls.KyvEnd();
    EXPECT_TRUE(DLLInit::WorkBuffer.isEmpty());
    // The hooks outlast the test, so each one is taken out again for the tests that follow.
    Services::DLLCalls.KyvEnd.Reset();
    Services::DLLCalls.ElapsedTime.Reset();
    Services::DLLInit.InitialDLLInit.Reset();
    BibleDatServices::ResetHooks();
    DLLCalls::ResetHooks();
}
