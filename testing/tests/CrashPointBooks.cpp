// The writers of the bookkeeping and translation tools that change several
// files, killed at each of their renames, writes and removals in turn: after
// the recovery the program runs as it starts, every file of the client's
// folder (or the job's note folder) is wholly old or wholly new, and nothing
// the operation made beside them is left.
#include "testing/CrashPoints.h"

#include "bookkeeping/BKFrwd.h"
#include "bookkeeping/BKReconl.h"
#include "bookkeeping/BkMerge.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "bookkeeping/BookkeepingInstall.h"
#include "bookkeeping/Bkxtrct.h"
#include "core/NeighbourServices.h"
#include "core/SafeSave.h"
#include "core/SafeSaveJournal.h"
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "platform/Dialogs.h"
#include "testing/TestSupport.h"
#include "translation/LanguageTranslationExchange.h"
#include "translation/TranslationInstall.h"
#include "translation/tests/TranslationModuleFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>
#include <QMap>

#include <algorithm>
#include <functional>

namespace {

using TSnapshot = KyvTest::TFolderSnapshot;

// A client "Farm.acc" whose folder the start finds through the accounting
// search folders, and a trash of its own (the trash of the home folder takes
// a file only from the home folder's volume: both are pinned beside it).
class CrashPointBooks : public ::testing::Test {
public:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const QString searchFolder = KyvTest::ScratchDir(QStringLiteral("crash-books"));
        folder = searchFolder + QStringLiteral("/Farm.acc/");
        trash = KyvTest::ScratchDir(QStringLiteral("crash-books-trash"));
        oldDataHome_ = qgetenv("XDG_DATA_HOME");
        oldHome_ = qgetenv("HOME");
        qputenv("XDG_DATA_HOME", trash.toUtf8());
        qputenv("HOME", trash.toUtf8());
        BkRtns::InitialBkRtns(QStringLiteral("test"));
        books = BkRtns::BooksCtl();
        books->Path = folder;
        Services::ShellQueries.IniRegistryRead.Set([searchFolder](const QString &key) {
            return key == QLatin1String("AccountingSearchFolders") ? searchFolder : QString();
        });
    }
    void TearDown() override
    {
        BkRtns::ResetBooks(QStringLiteral("test"));
        Services::ResetAll();
        qputenv("XDG_DATA_HOME", oldDataHome_);
        qputenv("HOME", oldHome_);
        QLocale::setDefault(QLocale::c());
    }

    // The client's files as Files gives them, the books control object read
    // from them for Year and Month, and (with Extract) the month extracted.
    void MakeClient(const QMap<QString, QByteArray> &files, const QString &year, const QString &month, bool extract)
    {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            ASSERT_TRUE(KyvTest::WriteAll(folder + it.key(), it.value())) << it.key().toStdString();
        ASSERT_TRUE(books->BooksCtlInit());
        books->Year = year;
        books->Month = month;
        books->NumericYear = year.right(2);
        books->NumericMonth = QStringLiteral("%1").arg(BkRtns::MonthToNumber(month) + 1, 2, 10, QLatin1Char('0'));
        books->SetCurrentYear(QString());
        if (extract) {
            QStringList names;
            bool missing = false;
            ASSERT_TRUE(Bkxtrct::ExtractBooks(names, false, false, missing)) << names.join(",").toStdString();
        }
    }

    // The start's recovery: the client folders the selection lists.
    static void Start() { Bookkeeping::RecoverInterruptedWork(); }

    // A case over the client folder: each run starts from the files MakeOld
    // writes; the new state is that of one whole run.
    KyvTest::TCrashCase CaseOver(const QString &name, const std::function<void()> &makeOld,
                                 const std::function<void()> &run)
    {
        makeOld();
        before_ = KyvTest::SnapshotOf(folder);
        run();
        Start();
        after_ = KyvTest::SnapshotOf(folder);
        EXPECT_NE(before_, after_) << name.toStdString() << " changes nothing";
        KyvTest::TCrashCase crash;
        crash.Name = name;
        crash.Prepare = [this, makeOld] {
            makeOld();
            EXPECT_EQ(KyvTest::SnapshotOf(folder), before_);
        };
        crash.Run = run;
        // The start's own folders are not this fixture's: the client folder
        // is opened as a user's next opening of the books does.
        crash.Recover = [] { Start(); };
        crash.Check = [this](int, bool killed) { KyvTest::ExpectOldOrNew(KyvTest::SnapshotOf(folder), before_, after_, killed); };
        return crash;
    }

    // July to September 2001 of a year ending in June: books, bank
    // statements and travel logs, consolidated at September.
    KyvTest::TCrashCase Consolidate()
    {
        const auto makeOld = [this] {
            QDir(trash).removeRecursively();
            QDir().mkpath(trash);
            QMap<QString, QByteArray> files{
                {QStringLiteral("Books.Ttl"), "t1 Green Acres Farm\r\nopt 06\r\nd0 General\r\na010 Bank\r\n"
                                              "r010 Milk sales\r\ne010 Feed\r\n"}};
            const QStringList months{QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep")};
            for (int i = 0; i < months.size(); ++i) {
                const QByteArray mm = QByteArray::number(7 + i).rightJustified(2, '0');
                QByteArray book;
                if (i > 0)
                    book += "01" + mm + "01 da010      100.00 YTD\r\n01" + mm + "01 aa         100.00 BTD -END-\r\n";
                book += (i == 0 ? "01" + mm : QByteArray()) + "05 ea " + QByteArray::number(10 + i) + " " +
                        QByteArray::number(101 + i) + " Hay\r\n";
                files.insert(QStringLiteral("Books01.") + months[i], book);
                files.insert(QStringLiteral("Stmts01.") + months[i],
                             "01" + mm + "01 Balance 100.00 -END-\r\n01" + mm + "09 Cheque " +
                                 QByteArray::number(101 + i) + "\r\n");
                files.insert(QStringLiteral("Trvlg01.") + months[i], mm + "03 Feed store " + mm + " km\r\n");
            }
            originals_ = files;
            originals_.remove(QStringLiteral("Books.Ttl"));
            MakeClient(files, QStringLiteral("2001"), QStringLiteral("Sep"), false);
        };
        KyvTest::TCrashCase crash =
            CaseOver(QStringLiteral("consolidate"), makeOld, [] { BkMerge::MergeBooks(); });
        // Once the year is consolidated, every month is in the trash.
        const auto check = crash.Check;
        crash.Check = [this, check](int step, bool killed) {
            check(step, killed);
            if (KyvTest::SnapshotOf(folder) != after_)
                return;
            // Each month once, with its bytes. A kill inside a move to the
            // trash can leave that month's trash name taken by its record,
            // so the next move files it under the numbered name.
            QList<QByteArray> trashed;
            QStringList names;
            QDirIterator it(trash + QStringLiteral("/Trash/files"), QDir::Files | QDir::Hidden);
            while (it.hasNext()) {
                const QString path = it.next();
                trashed.append(KyvTest::ReadAll(path));
                names.append(it.fileName());
            }
            QList<QByteArray> months = originals_.values();
            std::sort(trashed.begin(), trashed.end());
            std::sort(months.begin(), months.end());
            EXPECT_EQ(trashed, months) << step << ": " << names.join(u' ').toStdString();
        };
        return crash;
    }

    // January's statement holds a wrong balance (an error line goes into
    // it) and February's has a block of an earlier run: both change.
    KyvTest::TCrashCase Reconciliation()
    {
        const auto makeOld = [this] {
            MakeClient({{QStringLiteral("Books.Ttl"),
                         "t1 Farm\r\nopt 06\r\nd0 General\r\na010 Bank\r\ne010 Feed\r\nr010 Milk\r\nc010 Capital\r\n"},
                        {QStringLiteral("Books02.Jan"), "010701 ac 945.00 YTD Opening\r\n020105 ea 120.50 101 Feed\r\n"
                                                        "15 ar 432.10 DEP Milk\r\n20 ar 50.00 DEP Calf\r\n"
                                                        "21 ea 50.00 102 Vet\r\n"},
                        {QStringLiteral("Stmts02.Jan"), "= 945.00\r\n* -END-\r\n120.50 -432.10 = 1250.00\r\n50.00\r\n"},
                        {QStringLiteral("Stmts02.Feb"), "   12.00 STMT\r\n=  99.00\r\n* -END-\r\n* February\r\n3.00\r\n"}},
                       QStringLiteral("2002"), QStringLiteral("Jan"), true);
        };
        return CaseOver(QStringLiteral("reconciliation"), makeOld, [] {
            QStringList names;
            bool missing = false;
            BKReconl::ReconcileAccounts(names, missing);
        });
    }

    // Year forward at the year end: July's books and next year's budget.
    KyvTest::TCrashCase YearForward()
    {
        const auto makeOld = [this] {
            MakeClient({{QStringLiteral("Books.Ttl"), "t1 Green Acres Farm\r\nopt 06\r\nd0 General\r\na010 Bank\r\n"
                                                      "l640 Retained earnings\r\nr010 Milk sales\r\ne010 Feed\r\n"},
                        {QStringLiteral("Books02.Jun"), "010701 ac 1500.00 YTD Opening\r\n020110 ea 80 102 Oats\r\n"
                                                        "12 ar 432.10 DEP Milk\r\n"},
                        {QStringLiteral("Books02.Jul"), "020701 aa 1.00 BTD -END-\r\n020705 ea 3 103 Twine\r\n"},
                        {QStringLiteral("Budgt02.Jun"), "Prev. YTD\r\nr010 an old budget\r\n"}},
                       QStringLiteral("2002"), QStringLiteral("Jun"), true);
        };
        return CaseOver(QStringLiteral("year forward"), makeOld, [] { BKFrwd::ForwardBookEntries(); });
    }

    Platform::TScopedScriptedDialogs dialogs_;
    QString folder, trash;
    TBooksCtl *books = nullptr;
    QByteArray oldDataHome_, oldHome_;
    TSnapshot before_, after_;
    QMap<QString, QByteArray> originals_;
};

struct TOperation {
    const char *Name;
    KyvTest::TCrashCase (CrashPointBooks::*Make)();
};

class CrashPointBooksRow : public CrashPointBooks, public ::testing::WithParamInterface<TOperation> {};

TEST_P(CrashPointBooksRow, EveryFileIsOldOrNewAfterAKillAtAnyStep)
{
    const KyvTest::TCrashCase crash = (this->*GetParam().Make)();
    ASSERT_FALSE(HasFailure());
    const KyvTest::TCrashResult result = KyvTest::RunAtEveryCrashPoint(crash);
    EXPECT_TRUE(result.Finished);
    EXPECT_GT(result.Steps, 2) << "an operation of several files takes several steps";
    RecordProperty("steps", result.Steps);
}

const TOperation kOperations[] = {
    {"Consolidate", &CrashPointBooks::Consolidate},
    {"Reconciliation", &CrashPointBooks::Reconciliation},
    {"YearForward", &CrashPointBooks::YearForward},
};

INSTANTIATE_TEST_SUITE_P(Books, CrashPointBooksRow, ::testing::ValuesIn(kOperations),
                         [](const ::testing::TestParamInfo<TOperation> &info) { return std::string(info.param.Name); });

// The translation tools' Restore of a job: the job's notes go aside while
// the restore form is open. Here the form restores two notes of an archive
// as a module restore does: staged elsewhere, then swapped in as one set
// whose journal lies in the folder of the modules.
class CrashPointTranslationRestore : public TranslationModuleTest {
public:
    void SetUp() override
    {
        TranslationModuleTest::SetUp();
        KyvTypes::SDPath = data_;
    }

    void ForgetNotes()
    {
        DLLNotes::NoteTextReset();
        DLLNotes::FreeNoteMaps();
        DLLNotes::FreeNoteCache();
    }
    void Restore(const TSnapshot &snapshot)
    {
        KyvTest::PutBack(data_, snapshot);
        ForgetNotes();
    }

    TLanguageTranslationToolState Translator;
};

TEST_F(CrashPointTranslationRestore, EveryNoteIsOldOrRestoredAfterAKillAtAnyStep)
{
    CreateModule(Translator);
    ASSERT_TRUE(WriteNote(Translator, 0, {"\\=", "Time Sheet", "Mar 06  2.5   12"}));
    ASSERT_TRUE(WriteNote(Translator, 16, ItemNote(1, 12)));
    ASSERT_TRUE(WriteNote(Translator, 17, ItemNote(13, 24)));
    ASSERT_TRUE(WriteNote(Translator, 40, ItemNote(25, 30)));
    const QString noteFolder = QFileInfo(DLLNotes::NotePth(Translator.NoteType, Translator.NotePtr, 16)).path() + u'/';
    const QString modules = QDir::cleanPath(data_);
    // The archive holds the first two note files as they were at its backup.
    QMap<QString, QByteArray> archive;
    for (const QString &name : QDir(noteFolder).entryList(QDir::Files, QDir::Name)) {
        if (name == QLatin1String("t03000") || archive.size() == 2)
            continue;
        archive.insert(name, KyvTest::ReadAll(noteFolder + name).replace("principio", "comienzo"));
    }
    ASSERT_EQ(archive.size(), 2);
    ForgetNotes();
    const TSnapshot before = KyvTest::SnapshotOf(data_);
    const QString stage = KyvTest::ScratchDir(QStringLiteral("crash-translation-stage")) + u'/';
    const auto run = [this, archive, stage, noteFolder, modules] {
        LanguageTranslationTool::RestoreModuleNotes(Translator, [&] {
            SafeSave::TFileSet set(modules);
            for (auto it = archive.cbegin(); it != archive.cend(); ++it) {
                const QString temp = SafeSave::TempNameBeside(stage + it.key());
                if (!SafeSave::WriteNewFile(temp, it.value()))
                    return;
                set.Add(temp, noteFolder + it.key());
            }
            set.CommitAndFinish();
        });
    };
    run();
    Translation::RecoverInterruptedWork();
    const TSnapshot after = KyvTest::SnapshotOf(data_);
    ASSERT_NE(before, after);
    for (auto it = archive.cbegin(); it != archive.cend(); ++it)
        EXPECT_EQ(after.value(QDir(data_).relativeFilePath(noteFolder + it.key())), it.value());

    KyvTest::TCrashCase crash;
    crash.Name = QStringLiteral("translation restore");
    crash.Prepare = [this, before, stage] {
        Restore(before);
        QDir(stage).removeRecursively();
        QDir().mkpath(stage);
    };
    crash.Run = run;
    crash.Recover = [] { Translation::RecoverInterruptedWork(); };
    crash.Check = [this, before, after](int, bool killed) {
        KyvTest::ExpectOldOrNew(KyvTest::SnapshotOf(data_), before, after, killed);
    };
    const KyvTest::TCrashResult result = KyvTest::RunAtEveryCrashPoint(crash);
    EXPECT_TRUE(result.Finished);
    EXPECT_GT(result.Steps, 2);
    RecordProperty("steps", result.Steps);
}

// The workbench's Translate tab: an item edited and saved with Next, then a
// kill (here at every step of the save, and after Next has returned, before
// the program's end could write anything). At the next start the item's note
// file holds the item as it was or as saved, never a torn file; once Next has
// returned the saved item is there.
TEST_F(CrashPointTranslationRestore, AnItemSavedWithNextSurvivesAKill)
{
    CreateModule(Translator);
    ASSERT_TRUE(WriteNote(Translator, 16, ItemNote(1, 12)));
    ForgetNotes();
    const TSnapshot before = KyvTest::SnapshotOf(data_);
    const QString file = DLLNotes::NotePth(Translator.NoteType, Translator.NotePtr, 16);
    const auto run = [this] {
        ASSERT_TRUE(Translator.BuildItemIndex());
        Translator.FormStatus = {1, 0, 12, -1};
        ASSERT_TRUE(Translator.CmdNextClick(false));
        ASSERT_EQ(Translator.TranslatedTag, 1);
        Translator.SetTranslatedMemo(QStringLiteral("En el principio cre\u00F3 Dios"));
        ASSERT_TRUE(Translator.CmdNextClick(true));
        ASSERT_EQ(Translator.TranslatedTag, 2);
    };
    KyvTest::TCrashCase crash;
    crash.Name = QStringLiteral("translation item saved with Next");
    crash.Prepare = [this, before] {
        Restore(before);
        Translator.TranslateTextReset();
    };
    crash.Run = run;
    crash.Check = [this, before, file](int, bool killed) {
        const QByteArray now = KyvTest::ReadAll(file);
        const bool saved = now.contains("En el principio cre&#243; Dios");
        if (!killed)
            EXPECT_TRUE(saved) << now.constData();
        if (!saved)
            EXPECT_EQ(now, before.value(QDir(data_).relativeFilePath(file)));
    };
    const KyvTest::TCrashResult result = KyvTest::RunAtEveryCrashPoint(crash);
    EXPECT_TRUE(result.Finished);
    EXPECT_GT(result.Steps, 0);
    RecordProperty("steps", result.Steps);
}

} // namespace
