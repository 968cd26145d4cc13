// Operations on desktop files in a scratch user folder: the start-up choice,
// the daily desktop, saves that fail or meet a lock, renames of desktops and
// of module names inside them, the default desktop built from a template,
// and the special desktops installed from a source folder.
#include "shell/Desktop.h"

#include "core/IOLibSignal.h"
#include "core/Initial.h"
#include "core/SafeSaveJournal.h"
#include "shell/tests/DesktopTestSupport.h"
#include "shell/tests/ShellTestSupport.h"
#include "engine/tests/EngineWorld.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <QDateTime>
#include <QFileInfo>

using namespace Desktop;
using DesktopTesting::Crlf;

namespace {

// A template as the program ships it: comments, a devotional window, a
// commentary window, a topic stack and the keys the default settings need.
const QStringList TemplateLines = {
    "RunNumber=7 // set to 1 on install",
    "DeskTop=Shipped",
    "IconSize=32",
    "DictionaryWidth=200",
    "FontName=Arial",
    "DefaultNotes=-1",
    "DefaultNotes=-1",
    "DefaultNotes=-1",
    "DefaultNotes=-1",
    "DefaultNotes=MHC",
    "EditorTop=0",
    "EditorLeft=0",
    "EditorWidth=600",
    "EditorHeight=0",
    "[MdiChild Form]",
    "// the devotional of the day",
    "FormId=ctNTS",
    "NotePtr=Spurgeon_MorningEvening",
    "NoteNmbr=12",
    "[Mdi Topic Stack]",
    "TopicLang=ENG",
    "TopicPtr=X",
    "[MdiChild End]",
    "[MdiChild Form]",
    "FormId=ctNTS",
    "NotePtr=MHC",
    "NoteNmbr=1",
    "[MdiChild End]",
};

// Runs the desktop operations on real files in a scratch folder, without a main window. A test
// writes small desktops with Put or Desk, calls an operation, and then compares the bytes or lines
// left on disk, the daily marker and the messages shown. For failures it makes file calls fail
// through hooks with a limited scope, and checks that the old file is unchanged. The application
// title is the state that SetUp changes and TearDown restores, because the default desktop's name
// is built from it.
class DesktopTest : public ::testing::Test {
protected:
    ShellTest::TScratchInstall install{"Desktop"};
    // Must stay below install: members are initialised in the order they are declared, and the
    // path is only right once the scratch install is in place.
    QString folder = GetDeskTopPath();

    QString savedTitle = Initial::ApplicationTitle();

    void SetUp() override
    {
        QDir().mkpath(folder);
        Initial::SetApplicationTitle("Valdrune - Bible study");
    }
    void TearDown() override { Initial::SetApplicationTitle(savedTitle); }

    // Uses EXPECT rather than ASSERT because the function returns a value, and ASSERT can only be
    // used where the function returns void.
    QString Put(const QString &title, const QStringList &lines)
    {
        const QString path = GetDeskTopPathAndFileName(title);
        EXPECT_TRUE(KyvTest::WriteAll(path, Crlf(lines)));
        return path;
    }
    QString Desk(const QString &title, int run) { return Put(title, {QStringLiteral("RunNumber=%1").arg(run), "DeskTop=" + title}); }
    // Gives the file a fixed modification time, for tests that need a known stamp in a name or
    // have to see whether a file's date was kept. The file has to be open for setFileTime to work.
    static void SetOld(const QString &path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9)), QFileDevice::FileModificationTime);
    }
};

TEST_F(DesktopTest, NamesAndPlaces)
{
    EXPECT_TRUE(folder.endsWith("/user/Desktops/"));
    // A known extension is kept in the case given; any other ending is part of the title, so a.b
    // becomes a.b.Usr.
    struct TCase {
        const char *Name;
        const char *File;
    };
    for (const TCase &c : {TCase{"Study", "Study.Usr"}, {"Study.usr", "Study.usr"}, {"Daily.DTP", "Daily.DTP"},
                           {"*.Usr", "*.Usr"}, {"a.b", "a.b.Usr"}})
        EXPECT_EQ(GetDeskTopPathAndFileName(c.Name), folder + c.File) << c.Name;
    EXPECT_TRUE(IsValidDeskTopFileName("/x/A.USR"));
    EXPECT_TRUE(IsValidDeskTopFileName("desktop.idt"));
    EXPECT_FALSE(IsValidDeskTopFileName("Daily.DTP"));
    EXPECT_TRUE(IsDesktopArchive("DESKTOPS"));
    EXPECT_EQ(EnvDeskTopDefaults(), "Valdrune DeskTop");
    EXPECT_EQ(TimeStampDelete("  Study  "), "Study");
    EXPECT_EQ(TimeStampDelete("\u00AB2026/01/02 03:04\u00BB Study"), "Study");
    EXPECT_EQ(TimeStampDelete("\u00BB X"), "\u00BB X");
    // A process-wide switch: TimeStampAdd returns the bare title while it is off, so it is turned
    // off again before the test ends.
    TimeStampMarks = true;
    Desk("Marked", 1);
    EXPECT_TRUE(TimeStampAdd("Marked").startsWith("\u00AB"));
    EXPECT_EQ(TimeStampDelete(TimeStampAdd("Marked")), "Marked");
    TimeStampMarks = false;
    EXPECT_EQ(TimeStampAdd("Marked"), "Marked");
}

// Without a title the highest run number wins, and here Alpha and Beta share 7. A title given in
// any case wins over the numbers and comes back as the desktop spells it: gamma gives Gamma
// although its number is 3.
TEST_F(DesktopTest, StartupChoice)
{
    const QDate today(2026, 12, 15);
    Desk("Alpha", 7);
    Desk("Beta", 7);
    Desk("Gamma", 3);
    TStartupChoice choice = ChooseStartupDesktop(false, QString(), today);
    EXPECT_EQ(choice.Title, "Beta"); // equal numbers: the later one listed
    EXPECT_EQ(choice.RunNumber, 7);
    EXPECT_EQ(ChooseStartupDesktop(false, "gamma", today).Title, "Gamma");

    // The daily desktop on the first start of a day only.
    ASSERT_TRUE(WriteDailyDesktop("Gamma", "2026/12/15"));
    EXPECT_EQ(ChooseStartupDesktop(true, QString(), today).Title, "Beta");
    // Dated yesterday: Gamma is taken, and the marker is rewritten with today's date, so a second
    // start on the same day goes by the run numbers again.
    ASSERT_TRUE(WriteDailyDesktop("Gamma", "2026/12/14"));
    choice = ChooseStartupDesktop(true, QString(), today);
    EXPECT_EQ(choice.Title, "Gamma");
    EXPECT_TRUE(choice.Daily);
    QString title, date;
    ASSERT_TRUE(ReadDailyDesktop(title, date));
    EXPECT_EQ(date, "2026/12/15");
    EXPECT_TRUE(IsDailyDesktop("GAMMA"));

    // A daily desktop whose file is gone gives up the marker.
    ASSERT_TRUE(WriteDailyDesktop("Gone", "0000/00/00"));
    EXPECT_EQ(ChooseStartupDesktop(true, QString(), today).Title, "Beta");
    EXPECT_FALSE(QFile::exists(DailyDesktopPath()));
}

TEST_F(DesktopTest, DamagedRunNumberIsReportedAndTheFileStays)
{
    Desk("Good", 2);
    const QString bad = Put("Bad", {"RunNumber=twelve", "DeskTop=Bad"});
    const QByteArray before = KyvTest::ReadAll(bad);
    QString title;
    EXPECT_EQ(EnvDeskTopTitle(bad, title), -1);
    EXPECT_EQ(title, "Bad");
    EXPECT_TRUE(install.Shown("Damaged Desktop"));
    EXPECT_TRUE(install.Shown(bad));
    // Asking for Bad by name does not help: a damaged desktop is no candidate, and Good is taken.
    EXPECT_EQ(ChooseStartupDesktop(false, "Bad", QDate(2026, 1, 1)).Title, "Good");
    EXPECT_EQ(KyvTest::ReadAll(bad), before);
}

TEST_F(DesktopTest, SavingRaisesTheRunNumberAndNeverHarmsTheOldFile)
{
    const QString path = Desk("Study", 4);
    // EnvDeskTopSave changes the number in this object, but only when the file was written: 4
    // becomes 5 on the first save, and the failed one leaves 5, so the object and the file keep
    // agreeing.
    DesktopFile::TDesktop desktop;
    desktop.Title = "Study";
    desktop.RunNumber = 4;
    ASSERT_TRUE(EnvDeskTopSave(path, desktop));
    EXPECT_EQ(desktop.RunNumber, 5);
    QStringList lines;
    ASSERT_TRUE(DesktopFile::LoadDesktopLines(path, lines));
    EXPECT_EQ(lines.value(0), "RunNumber=5");

    // A write that fails: false, and the file as it was.
    const QByteArray before = KyvTest::ReadAll(path);
    {
        DesktopTesting::TFailingWrites failing;
        EXPECT_FALSE(EnvDeskTopSave(path, desktop));
    }
    EXPECT_EQ(desktop.RunNumber, 5);
    EXPECT_EQ(KyvTest::ReadAll(path), before);

    // A locked desktop is not written; the lock is the owner-write bit.
    ASSERT_TRUE(SetDesktopLocked(path, true));
    EXPECT_TRUE(IsDesktopLocked(path));
    EXPECT_FALSE(EnvDeskTopSave(path, desktop));
    EXPECT_EQ(KyvTest::ReadAll(path), before);
    ASSERT_TRUE(SetDesktopLocked(path, false));
    EXPECT_FALSE(IsDesktopLocked(path));
}

// A save that fails says where: "Unable to update" when the new file cannot
// be made, else "Status(step)" with the step whose write failed (1 the
// global keys, 3 the windows before the active one, 4 the active window,
// 5 the image windows after it, 6 the end), and why (here a full disk). The
// old file stays whole.
TEST_F(DesktopTest, FailedSavesNameTheirStepAndKeepTheOldFile)
{
    const QString path = Desk("Steps", 1);
    DesktopFile::TDesktop desktop;
    desktop.Title = "Steps";
    // One window for each of the steps 3, 4 and 5: one before the active window, the active one,
    // and an image window after it.
    DesktopFile::TDesktopWindow text, active, image;
    text.FormId = ctVSN;
    active.FormId = ctXRF;
    active.Active = true;
    image.FormId = ctIMG;
    desktop.Windows = {text, active, image};
    // The writer yields four pieces, the first for the global keys. Write number n in the table
    // below therefore fails at steps[n - 1], so the third write gives Status(4).
    const QList<DesktopFile::TWriteStep> steps = DesktopFile::WriteDesktopSteps(desktop);
    ASSERT_EQ(steps.size(), 4);
    EXPECT_EQ(steps[1].Step, 3);
    EXPECT_EQ(steps[2].Step, 4);
    EXPECT_EQ(steps[3].Step, 5);
    const QByteArray before = KyvTest::ReadAll(path);
    struct Case {
        Platform::FileFaults::Op Op;
        int FailingCall; // 1-based, among the calls of Op on the new file
        const char *Shown;
    } cases[] = {
        {Platform::FileFaults::Op::Open, 1, "> Update. The disk is full."},
        {Platform::FileFaults::Op::Write, 1, "> Status(1) Save. The disk is full."},
        {Platform::FileFaults::Op::Write, 2, "> Status(3) Save. The disk is full."},
        {Platform::FileFaults::Op::Write, 3, "> Status(4) Save. The disk is full."},
        {Platform::FileFaults::Op::Write, 4, "> Status(5) Save. The disk is full."},
        {Platform::FileFaults::Op::Move, 1, "> Status(6) Save. The disk is full."},
    };
    // The list of dialogs grows over all cases, so the search starts at the count taken before the
    // save; an earlier case's message must not pass for this one's.
    const auto shownSince = [&](qsizetype from, const QString &text) {
        const QList<Platform::TDialogRequest> &shown = (*install.dialogs).Shown();
        for (qsizetype i = from; i < shown.size(); ++i)
            if (shown[i].Text.contains(text))
                return true;
        return false;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Shown);
        const qsizetype from = (*install.dialogs).Shown().size();
        int calls = 0;
        {
            Platform::FileFaults::Scope scope;
            Platform::FileFaults::SetRetrySleep([](int) {});
            // Counts calls of the wanted kind on the new file, whose name contains .$$$, and lets
            // the rest through. From the failing call on it keeps failing (>= and not ==), since a
            // retry arrives as one more call and would otherwise succeed. The code 112 comes out
            // in the messages as a full disk.
            Platform::FileFaults::SetHook([&](Platform::FileFaults::Op op, const QString &file) {
                if (op != c.Op || !file.contains(".$$$"))
                    return 0;
                return ++calls >= c.FailingCall ? 112 : 0;
            });
            desktop.RunNumber = 1;
            EXPECT_FALSE(EnvDeskTopSave(path, desktop));
        }
        EXPECT_EQ(desktop.RunNumber, 1);
        EXPECT_TRUE(shownSince(from, c.Shown));
        EXPECT_EQ(KyvTest::ReadAll(path), before);
        EXPECT_EQ(QDir(folder).entryList({"*.$$$"}, QDir::Files), QStringList()) << "no new file is left behind";
    }
    ASSERT_TRUE(EnvDeskTopSave(path, desktop));
    QStringList lines;
    ASSERT_TRUE(DesktopFile::LoadDesktopLines(path, lines));
    EXPECT_EQ(lines, DesktopFile::WriteDesktop(desktop)) << "the steps together are the whole desktop";
}

// The cause of a refused save or rename is the file system's: a firewall or
// virus protector is named only for a file another program holds open. The
// old files stay as they were, and one box says it.
TEST_F(DesktopTest, RefusedWritesNameTheirCause)
{
    const QString path = Desk("Study", 4);
    ASSERT_TRUE(WriteDailyDesktop("Study", "2026/03/07"));
    const QString dailyPath = DailyDesktopPath();
    // The errno values are turned into the platform's error codes first. EROFS and EACCES lead to
    // the same words. saveCause is filled for the sharing violation alone, because a save and a
    // rename word that one differently.
    const struct {
        int code;
        const char *cause;
        const char *saveCause;  // where the save words it otherwise
    } cases[] = {
        {Platform::WinErrorFromErrno(ENOSPC), "The disk is full.", nullptr},
        {Platform::WinErrorFromErrno(EROFS), "You have no permission to write in the folder", nullptr},
        {Platform::WinErrorFromErrno(EACCES), "You have no permission to write in the folder", nullptr},
        {Platform::WinError::SharingViolation, "The file is open in another program.",
         "likely blocked by your firewall or virus protector program."},
    };
    const QByteArray desk = KyvTest::ReadAll(path), daily = KyvTest::ReadAll(dailyPath);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cause);
        // The same fault is tried on a save and on a rename; both must leave the desktop, the
        // daily marker and the folder as they were.
        for (const bool renaming : {false, true}) {
            const qsizetype from = (*install.dialogs).Shown().size();
            {
                Platform::FileFaults::Scope scope;
                Platform::FileFaults::SetRetrySleep([](int) {});
                // Fails writes to any file but lets opening and moving through, so a new file may
                // already exist when the refusal comes, and none may be left in the folder.
                Platform::FileFaults::SetHook([&](Platform::FileFaults::Op op, const QString &) {
                    return op == Platform::FileFaults::Op::Write ? c.code : 0;
                });
                DesktopFile::TDesktop desktop;
                desktop.Title = "Study";
                desktop.RunNumber = 4;
                EXPECT_FALSE(renaming ? DesktopRename("Study", "Renamed") : EnvDeskTopSave(path, desktop));
            }
            const QList<Platform::TDialogRequest> &shown = (*install.dialogs).Shown();
            // Exactly one more dialog than before, so a failure is not reported once by the inner
            // write and again by its caller.
            ASSERT_EQ(shown.size(), from + 1) << "one box";
            const QString text = shown.last().Text;
            const bool firewall = !renaming && c.saveCause;
            EXPECT_TRUE(text.contains(firewall ? c.saveCause : c.cause)) << text.toStdString();
            EXPECT_EQ(text.contains("firewall"), firewall) << text.toStdString();
            EXPECT_EQ(KyvTest::ReadAll(path), desk);
            EXPECT_EQ(KyvTest::ReadAll(dailyPath), daily);
            EXPECT_FALSE(QFile::exists(GetDeskTopPathAndFileName("Renamed")));
            EXPECT_EQ(QDir(folder).entryList({"*.$$$"}, QDir::Files), QStringList());
        }
    }
}

// Old is a prefix to be replaced by New. The drive path matches in either case, the rest of the
// line keeps its backslashes, and an empty Old or New leaves the line alone, so a missing setting
// cannot cut or extend a path.
TEST_F(DesktopTest, DeveloperPathsAndTheScreenRecorder)
{
    struct Case {
        QString Line, Old, New, Expected;
    } cases[] = {
        {"SourcePath=C:\\Work\\Src", "C:\\Work", "/home/dev/work", "SourcePath=/home/dev/work\\Src"},
        {"SourcePath=c:\\Work\\Src", "C:\\Work", "/home/dev/work", "SourcePath=/home/dev/work\\Src"},
        {"SourcePath=D:\\Work\\Src", "C:\\Work", "/home/dev/work", "SourcePath=D:\\Work\\Src"},
        {"WorkingPath=/old/work/x", "/old/work", "/new/work", "WorkingPath=/new/work/x"},
        {"WorkingPath=/old/work/x", "", "/new/work", "WorkingPath=/old/work/x"},
        {"WorkingPath=/old/work/x", "/old/work", "", "WorkingPath=/old/work/x"},
    };
    for (const Case &c : cases) {
        QStringList lines{c.Line};
        FixPaths(lines, c.Old, c.New);
        EXPECT_EQ(lines.value(0), c.Expected) << c.Line.toStdString();
    }
    // No screen recorder runs here: every desktop may be listed.
    EXPECT_EQ(ExtractDesktopsForScreenRecorder({"Study.Usr", "My Desk.Usr"}), QStringList({"Study.Usr", "My Desk.Usr"}));
}

// "NoteNmbr=$": today's reading of a devotional. A module the catalogue
// lacks gives nothing; one whose daily index has no line for today is
// reported and opens at note 1.
TEST_F(DesktopTest, TodaysReadingOfADevotional)
{
    TEngineWorld world;
    world.Open(install.root);
    // Starts as x so that the empty result below shows the call cleared it.
    QString number = "x";
    EXPECT_FALSE(GetTodaysReadingForDevotional("Missing", number, QDate(2026, 3, 7)));
    EXPECT_EQ(number, "");
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    catalogue.AddModuleWithModuleCode("Daily", mcDailyDevotional);
    // A folder that does not exist, so the module is in the catalogue but its daily index cannot
    // be found. The result is still true, with note 1, and the message gives the date as month and
    // day.
    catalogue.SetModulePath(install.root + "/nowhere/");
    catalogue.EndAccess();
    EXPECT_TRUE(GetTodaysReadingForDevotional("Daily", number, QDate(2026, 3, 7)));
    EXPECT_EQ(number, "1");
    EXPECT_TRUE(install.Shown("Default Desktop Module DailyDoes not have daily index entry for 03/07"));
    world.Close();
}

TEST_F(DesktopTest, RenamesNeverOverwrite)
{
    Desk("Old", 1);
    const QString other = Desk("Taken", 9);
    const QByteArray taken = KyvTest::ReadAll(other);
    EXPECT_FALSE(DesktopRename("Old", "Taken"));
    EXPECT_EQ(KyvTest::ReadAll(other), taken);
    EXPECT_TRUE(QFile::exists(GetDeskTopPathAndFileName("Old")));

    ASSERT_TRUE(WriteDailyDesktop("Old", "2026/03/07"));
    ASSERT_TRUE(DesktopRename("Old", "New"));
    QStringList lines;
    ASSERT_TRUE(DesktopFile::LoadDesktopLines(GetDeskTopPathAndFileName("New"), lines));
    EXPECT_EQ(lines.value(1), "DeskTop=New");
    EXPECT_FALSE(QFile::exists(GetDeskTopPathAndFileName("Old")));
    // The daily desktop follows the rename.
    QString daily, date;
    ASSERT_TRUE(ReadDailyDesktop(daily, date));
    EXPECT_EQ(daily, "New");
    EXPECT_EQ(date, "2026/03/07");
    EXPECT_FALSE(RenameDesktop("New.Usr", "Other.Usr", "X.Usr"));

    // Stamped names add a counter instead of replacing a kept desktop.
    const QString path = Desk("Valdrune DeskTop", 3);
    SetOld(path);
    const QString first = StampedName(path);
    EXPECT_EQ(QFileInfo(first).fileName(), "Valdrune DeskTop 20-05-06 07.09.Usr");
    // StampedName only works out a name and makes no file, so the test creates one; with that name
    // taken, the next call adds (2).
    ASSERT_TRUE(KyvTest::WriteAll(first, "kept"));
    EXPECT_EQ(QFileInfo(StampedName(path)).fileName(), "Valdrune DeskTop 20-05-06 07.09 (2).Usr");
}

// ABC is replaced where it is a whole value or a whole item between backslashes or spaces: the
// middle item of SearchModules changes, and ABC XABC becomes XYZ XABC. ABCD, XABC and ZABC merely
// contain it and stay. The words of a caption count as items too, so the one in TopicCaption
// changes.
TEST_F(DesktopTest, ModuleRenamesMatchWholeValuesAndItems)
{
    const QString named = Put("Named", {"RunNumber=1", "DeskTop=Named", "NotePtr=ABC", "DefaultNotes=ABC",
                                        "Versions=ABCD", "SearchModules=KJV\\ABC\\ABCD", "AltVersions=ABC XABC",
                                        "TopicCaption=ABC and more", "NotePtr=ABCD"});
    const QString untouched = Put("Untouched", {"RunNumber=1", "DeskTop=Untouched", "NotePtr=ABCD", "X=ZABC"});
    SetOld(untouched);
    const QDateTime before = QFileInfo(untouched).lastModified();

    // Staging gives pairs of a prepared file and the desktop it replaces; Untouched has no match
    // and yields none. The set then takes both paths, Commit puts the files in place, and Finish
    // comes last.
    QList<QPair<QString, QString>> staged;
    EXPECT_TRUE(StageModuleNameInDesktops("ABC", "XYZ", staged));
    ASSERT_EQ(staged.size(), 1);
    EXPECT_EQ(staged[0].second, named);
    SafeSave::TFileSet set(QFileInfo(named).path());
    set.Add(staged[0].first, staged[0].second);
    ASSERT_TRUE(set.Commit());
    set.Finish();
    QStringList lines;
    ASSERT_TRUE(DesktopFile::LoadDesktopLines(named, lines));
    EXPECT_EQ(lines, (QStringList{"RunNumber=1", "DeskTop=Named", "NotePtr=XYZ", "DefaultNotes=XYZ", "Versions=ABCD",
                                  "SearchModules=KJV\\XYZ\\ABCD", "AltVersions=XYZ XABC", "TopicCaption=XYZ and more",
                                  "NotePtr=ABCD"}));
    EXPECT_EQ(QFileInfo(untouched).lastModified(), before);
}

TEST_F(DesktopTest, DefaultDesktopFromItsTemplate)
{
    QStringList lines = TemplateLines;
    DesktopFile::DeleteObsoleteItems(lines);
    DefaultDesktopSettings(lines);
    // The height of 701 is split in two: 701 / 2 gives 350 for the top, and the editor gets the
    // remaining 351, so nothing is lost to rounding.
    DefaultEditorSize(lines, 701);
    EXPECT_EQ(lines.value(0), "RunNumber=1");
    EXPECT_EQ(lines.value(1), "DeskTop=Valdrune Desktop");
    // FirstTime=Y goes directly before the first DefaultNotes line, and a template without any
    // such line is refused further down.
    const int firstTime = lines.indexOf("FirstTime=Y");
    ASSERT_GE(firstTime, 0);
    EXPECT_EQ(lines.value(firstTime + 1), "DefaultNotes=-1");
    const int devotional = lines.indexOf("NotePtr=Spurgeon_MorningEvening");
    EXPECT_EQ(lines.value(devotional + 1), "NoteNmbr=$");
    // The topic stack goes together with the lines that belong to it, but the line that closes the
    // window has to stay.
    EXPECT_FALSE(lines.contains("[Mdi Topic Stack]"));
    EXPECT_FALSE(lines.contains("TopicPtr=X"));
    EXPECT_TRUE(lines.contains("[MdiChild End]"));
    EXPECT_TRUE(lines.contains("IconSize=16"));
    EXPECT_TRUE(lines.contains("EditorTop=350"));
    EXPECT_TRUE(lines.contains("EditorHeight=351"));

    // A corrupted template raises the error and names the keyword.
    QStringList corrupt = TemplateLines;
    corrupt.removeIf([](const QString &line) { return line.startsWith("DefaultNotes="); });
    try {
        DefaultDesktopSettings(corrupt);
        FAIL() << "no error";
    } catch (const SystemError &error) {
        EXPECT_TRUE(error.Message().contains("Keyword: <DefaultNotes=> missing")) << error.Message().toStdString();
    }

    // The commentary window takes the first active substitute.
    QStringList commentary{"NotePtr=mhc"};
    // Both Barnes and Clarke are active, so the order of preference decides for Barnes; mhc is
    // matched in any case. With none active, the name given last is taken.
    SubstituteCommentary(commentary, [](const QString &m) { return m == "Barnes" || m == "Clarke"; }, "Mine");
    EXPECT_EQ(commentary, QStringList{"NotePtr=Barnes"});
    commentary = {"NotePtr=MHC"};
    SubstituteCommentary(commentary, [](const QString &) { return false; }, "Mine");
    EXPECT_EQ(commentary, QStringList{"NotePtr=Mine"});
}

TEST_F(DesktopTest, DefaultDesktopFileKeepsTheOldOneUnderAStamp)
{
    ASSERT_TRUE(KyvTest::WriteAll(KyvTypes::HDPath + "Desktop.Idt", Crlf(TemplateLines)));
    const QString path = BuildDefaultDesktopFile("Eng", false, 600, [](const QString &) { return true; }, QString());
    ASSERT_EQ(path, GetDeskTopPathAndFileName("Valdrune DeskTop"));
    EXPECT_TRUE(QFile::exists(KyvTypes::HDPath + "Desktop.Eng")); // the template took its language's name
    QStringList lines;
    ASSERT_TRUE(DesktopFile::LoadDesktopLines(path, lines));
    EXPECT_EQ(lines.value(0), "RunNumber=1");
    EXPECT_EQ(lines.value(1), "DeskTop=Valdrune DeskTop");
    EXPECT_FALSE(lines.join('\n').contains("//"));
    EXPECT_FALSE(lines.contains("FontName=Arial"));
    // Reads the built file back through the normal reader, so a line the reader does not know
    // would show up in Invalid.
    const DesktopFile::TReadResult read = DesktopFile::ReadDesktop(lines, {});
    EXPECT_FALSE(read.Damaged) << read.Error.toStdString();
    EXPECT_TRUE(read.Invalid.isEmpty()) << read.Invalid.value(0).Text.toStdString();
    EXPECT_EQ(read.Desktop.IconSize, 16);
    ASSERT_EQ(read.Desktop.Windows.size(), 2);
    EXPECT_TRUE(read.Desktop.Windows[0].TodaysReading);
    EXPECT_TRUE(install.NothingReported());

    // Fixes the stamp under which the second build keeps the present file; the bytes are read
    // afterwards to compare with that kept copy.
    SetOld(path);
    const QByteArray first = KyvTest::ReadAll(path);
    ASSERT_EQ(BuildDefaultDesktopFile("Eng", true, 600, [](const QString &) { return true; }, QString()), path);
    const QString kept = folder + "Valdrune DeskTop 20-05-06 07.09.Usr";
    EXPECT_EQ(KyvTest::ReadAll(kept), first);
    EXPECT_TRUE(install.Shown("Press F6 to load it"));
    EXPECT_TRUE(install.Shown("Desktop Install"));
}

// Ties the template in the source tree to the reader: a keyword the reader does not know, a
// damaged line or a window too many makes this fail. JFB is the only module reported as installed,
// so the commentary must become JFB, and a height of 800 puts the editor at 400.
TEST_F(DesktopTest, ShippedTemplateBuildsTheDefaultDesktop)
{
    ASSERT_TRUE(QFile::copy(KyvTest::SourceDir() + "/data/Desktop.Idt", KyvTypes::HDPath + "Desktop.Idt"));
    const QString path = BuildDefaultDesktopFile("Eng", false, 800, [](const QString &m) { return m == "JFB"; }, QString());
    ASSERT_FALSE(path.isEmpty());
    QStringList lines;
    ASSERT_TRUE(DesktopFile::LoadDesktopLines(path, lines));
    EXPECT_TRUE(lines.contains("NotePtr=JFB")); // the first commentary installed
    EXPECT_TRUE(lines.contains("EditorTop=400"));
    const DesktopFile::TReadResult read = DesktopFile::ReadDesktop(lines, {});
    EXPECT_FALSE(read.Damaged) << read.Error.toStdString();
    EXPECT_TRUE(read.Invalid.isEmpty()) << read.Invalid.value(0).Text.toStdString();
    EXPECT_TRUE(read.Desktop.FirstTime);
    ASSERT_EQ(read.Desktop.Windows.size(), 2);
    EXPECT_EQ(read.Desktop.Windows[0].NoteNmbr, 26137);
    // Paste keys never go to another program until the user asks for it.
    EXPECT_FALSE(read.Desktop.AutomaticPasteIntoWordProcessor);
    // The passage and its commentary scroll together from the first start.
    EXPECT_TRUE(read.Desktop.MdiSyncFlg);
    EXPECT_TRUE(install.NothingReported());
}

TEST_F(DesktopTest, MissingTemplateIsReported)
{
    EXPECT_EQ(BuildDefaultDesktopFile("Eng", false, 600, [](const QString &) { return true; }, QString()), QString());
    EXPECT_TRUE(install.Shown("Default Desktop NOT found"));
}

TEST_F(DesktopTest, SpecialDesktopsAndHousekeeping)
{
    const QString source = install.root + "/source/";
    QDir().mkpath(source);
    auto put = [&](const QString &name, const QStringList &lines) { ASSERT_TRUE(KyvTest::WriteAll(source + name, Crlf(lines))); };
    // Four sources for four outcomes. Psalms needs KJV, is installed, starts again at run number 1
    // and loses FontSize; Missing names a module that is not there and is logged instead; the
    // third is deleted from the source; Existing must not replace the user's own file.
    put("Psalms.Usr", {"RunNumber=40", "DeskTop=Psalms", "NotePtr=KJV", "FontSize=12"});
    put("Missing.Usr", {"RunNumber=40", "DeskTop=Missing", "NotePtr=Nowhere"});
    put("Old Spuregon.Usr", {"RunNumber=1"});
    put("Existing.Usr", {"RunNumber=40", "NotePtr=KJV"});
    const QString existing = Desk("Existing", 2);
    const QByteArray existingBytes = KyvTest::ReadAll(existing);

    InstallSpecialDesktops(source, [](const QString &m) { return m == "KJV"; });
    QStringList lines;
    ASSERT_TRUE(DesktopFile::LoadDesktopLines(folder + "Psalms.Usr", lines));
    EXPECT_EQ(lines, (QStringList{"RunNumber=1", "DeskTop=Psalms", "NotePtr=KJV"}));
    EXPECT_FALSE(QFile::exists(folder + "Missing.Usr"));
    EXPECT_FALSE(QFile::exists(source + "Old Spuregon.Usr"));
    EXPECT_EQ(KyvTest::ReadAll(existing), existingBytes);
    EXPECT_TRUE(install.Log().contains("Required Module required for Desktop"));

    // Obsolete lines leave the installed desktops; their dates stay.
    const QString old = Put("Fonts", {"RunNumber=1", "DeskTop=Fonts", "PrinterIndex=2", "Sockets=Y"});
    SetOld(old);
    const QDateTime date = QFileInfo(old).lastModified();
    EXPECT_TRUE(DeleteObsoleteItemsInDesktops(folder));
    ASSERT_TRUE(DesktopFile::LoadDesktopLines(old, lines));
    EXPECT_EQ(lines, (QStringList{"RunNumber=1", "DeskTop=Fonts", "Sockets=Y"}));
    EXPECT_EQ(QFileInfo(old).lastModified(), date);
    // The result says whether a file changed, and the first pass left nothing to remove.
    EXPECT_FALSE(DeleteObsoleteItemsInDesktops(folder));

    // Sorted and without duplicates. X=NotePtr=C does not count, because the keyword has to begin
    // the line.
    EXPECT_EQ(GetRequiredModulesInDeskTop({"NotePtr=B", "NotePtr=A", "X=NotePtr=C", "NotePtr=B"}), (QStringList{"A", "B"}));
}

} // namespace
