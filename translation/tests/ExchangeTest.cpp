// The translator's exchange with the publisher: the export of the notes
// changed since a date, the import into another module with the question
// before a newer note is replaced, the refused blocks and saves, and the
// index checks of "Check Index".
#include "TranslationModuleFixture.h"

#include "core/SafeSaveJournal.h"
#include "core/StrngLstFiles.h"
#include "core/debug.h"
#include "platform/FileFaults.h"
#include "testing/TestSupport.h"
#include "translation/LanguageTranslationExchange.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace LanguageTranslationTool;

namespace {

class ExchangeTest : public TranslationModuleTest {
protected:
    void SetUp() override
    {
        TranslationModuleTest::SetUp();
        debug::InitializationDebug();
        Stick = Folder(QStringLiteral("Stick")) + QStringLiteral("Words.Esp.Exp");
    }
    void TearDown() override
    {
        debug::FinalizationDebug();
        TranslationModuleTest::TearDown();
    }

    bool Write(TLanguageTranslationToolState &state, int note, const QStringList &text, const QString &stamp)
    {
        TStringList lines;
        lines.SetLines(text);
        return DLLNotes::NoteTextWrite(state.NoteType, state.NotePtr, note, lines, stamp, false, true);
    }
    static QStringList FileLines(const QString &path)
    {
        TStringList lines;
        StrngLst::LoadFromFileExtended(lines, path);
        return lines.ToQStringList();
    }
    static void WriteFile(const QString &path, const QStringList &text)
    {
        TStringList lines;
        lines.SetLines(text);
        ASSERT_TRUE(StrngLst::SaveToFile(lines, path, false));
    }

    // The translator's module: time sheet, items 1-12 in note 16, 13-24 in
    // note 17, note 18 empty and note 19 holding text past the end.
    void FillTranslatorModule()
    {
        CreateModule(Translator);
        ASSERT_TRUE(Write(Translator, 0, {"\\=", "Time Sheet", "Mar 06  2.5   12"}, "2024/03/06 14:05"));
        ASSERT_TRUE(Write(Translator, 16, ItemNote(1, 12), "2024/03/01 09:00"));
        ASSERT_TRUE(Write(Translator, 17, ItemNote(13, 24), "2024/03/07 10:30"));
        ASSERT_TRUE(Write(Translator, 19, ItemNote(25, 30), "2024/03/08 10:30"));
        ASSERT_TRUE(Translator.BuildItemIndex());
    }

    TLanguageTranslationToolState Translator;
    QString Stick;
};

TEST_F(ExchangeTest, ExportDates)
{
    struct Case {
        const char *Date;
        bool Valid;
        const char *Normalised;
    };
    for (const Case &c : {Case{"2024/3/6", false, ""}, Case{"2024/03/06", true, "2024/03/06 00:00"},
                          Case{"2024/03/06 9:05", true, "2024/03/06 09:05"},
                          Case{" 2024/03/06 14:05 ", true, "2024/03/06 14:05"}, Case{"1989/12/31", false, ""}}) {
        EXPECT_EQ(IsValidExportDate(QString::fromLatin1(c.Date)), c.Valid) << c.Date;
        if (c.Valid)
            EXPECT_EQ(NormaliseExportDate(QString::fromLatin1(c.Date)), QString::fromLatin1(c.Normalised));
    }
}

TEST_F(ExchangeTest, ExportTakesNotesFromTheDateAndStopsAtTheFirstEmptyItemNote)
{
    FillTranslatorModule();
    QString date = QStringLiteral("2024/03/06 14:05");
    ASSERT_TRUE(ExportChanges(Translator, date, Stick));
    const QStringList exported = FileLines(Stick);
    // Note 0 stamped exactly at the date, note 17 after it; note 16 is older
    // and note 19 lies past the empty note 18.
    QStringList expected{"$$$ 0 <2024/03/06 14:05>", "\\=", "Time Sheet", "Mar 06  2.5   12",
                         "$$$ 17 <2024/03/07 10:30>"};
    expected << ItemNote(13, 24);
    EXPECT_EQ(exported, expected);

    // An invalid date writes nothing.
    QFile::remove(Stick);
    date = QStringLiteral("2024/3/6");
    EXPECT_FALSE(ExportChanges(Translator, date, Stick));
    EXPECT_FALSE(QFileInfo::exists(Stick));
}

TEST_F(ExchangeTest, ARefusedSaveKeepsTheLastExchangeFile)
{
    FillTranslatorModule();
    WriteFile(Stick, {"$$$ 16 <2024/01/01 00:00>", "\\=", "older export"});
    Platform::FileFaults::Scope faults;
    Platform::FileFaults::SetRetrySleep([](int) {});
    Platform::FileFaults::SetHook([](Platform::FileFaults::Op op, const QString &path) {
        return op == Platform::FileFaults::Op::Move && path.contains(QLatin1String("Words.Esp.Exp")) ? 5 : 0;
    });
    QString date = QStringLiteral("2024/03/01");
    EXPECT_FALSE(ExportChanges(Translator, date, Stick));
    Platform::FileFaults::SetHook({});
    EXPECT_EQ(FileLines(Stick), QStringList({"$$$ 16 <2024/01/01 00:00>", "\\=", "older export"}));
}

TEST_F(ExchangeTest, ImportIntoAnotherModuleAsksBeforeANewerNoteIsReplaced)
{
    FillTranslatorModule();
    QString date = QStringLiteral("2024/03/01");
    ASSERT_TRUE(ExportChanges(Translator, date, Stick));

    TLanguageTranslationToolState publisher;
    const TNotePtr ptr = CreateSet(QStringLiteral("Words.Pub"), 4, mcLanguageTranslation);
    ASSERT_GE(ptr, 0);
    ASSERT_TRUE(publisher.SetModule(QStringLiteral("Words.Pub")));
    // Note 16 at the publisher is newer and differs; note 17 is newer but the
    // same; note 0 is older.
    QStringList changed = ItemNote(1, 12);
    changed[2] = QStringLiteral("Edited by the publisher");
    ASSERT_TRUE(Write(publisher, 16, changed, "2024/03/09 08:00"));
    ASSERT_TRUE(Write(publisher, 17, ItemNote(13, 24), "2024/03/09 08:00"));
    ASSERT_TRUE(Write(publisher, 0, {"\\=", "old sheet"}, "2024/01/01 00:00"));
    QStringList asked;
    auto cancel = [&](const QString &caption, const QString &text) {
        asked << caption + QStringLiteral(": ") + text;
        return false;
    };
    ASSERT_TRUE(ImportChanges(publisher, Stick, cancel));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("Words.Pub-")) && asked[0].contains(QStringLiteral("«16»")) &&
                asked[0].contains(QStringLiteral("(Update Date:2024/03/01 09:00 <--> File Date:2024/03/09 08:00)>")))
        << asked[0].toStdString();
    EXPECT_EQ(ReadNote(publisher, 16), changed);
    EXPECT_EQ(ReadNote(publisher, 0), QStringList({"\\=", "Time Sheet", "Mar 06  2.5   12"}));
    EXPECT_TRUE(QFileInfo::exists(debug::DebugPathAndFileName(QStringLiteral("Old16.Txt"))));
    // OK replaces it; the file is still there after the import.
    ASSERT_TRUE(ImportChanges(publisher, Stick, [](const QString &, const QString &) { return true; }));
    EXPECT_EQ(ReadNote(publisher, 16), ItemNote(1, 12));
    EXPECT_TRUE(QFileInfo::exists(Stick));
}

TEST_F(ExchangeTest, ImportRefusesBadHeadersReservedNotesAndKeepsAnUnreadableFile)
{
    FillTranslatorModule();
    auto never = [](const QString &, const QString &) { return false; };
    // "$$$x" aborts before anything is written.
    WriteFile(Stick, {"$$$ 16 <2024/04/01 00:00>", "\\=", "new", "$$$x 17", "\\=", "other"});
    EXPECT_FALSE(ImportChanges(Translator, Stick, never));
    EXPECT_EQ(ReadNote(Translator, 16), ItemNote(1, 12));
    // A block for note 4 is refused and logged; note 20 without a stamp is
    // written with the file's date.
    TStringList log;
    SetLogList(&log);
    WriteFile(Stick, {"$$$ 4", "ItemIndex=\"junk\"", "$$$ 20", "\\=", "late item"});
    EXPECT_TRUE(ImportChanges(Translator, Stick, never));
    SetLogList(nullptr);
    EXPECT_TRUE(log.ToQStringList().join(u'\n').contains(QStringLiteral("block for note 4 refused")));
    EXPECT_TRUE(ReadNote(Translator, 4).join(u'\n').indexOf(QStringLiteral("junk")) < 0);
    EXPECT_EQ(ReadNote(Translator, 20), QStringList({"\\=", "late item"}));
    // An exchange path that cannot be read as a file is reported and left
    // where it is.
    const QString unreadable = Folder(QStringLiteral("Stick/Words.Esp.Exp.d"));
    EXPECT_FALSE(ImportChanges(Translator, unreadable, never));
    EXPECT_TRUE(QFileInfo::exists(unreadable));
}

TEST_F(ExchangeTest, CheckIndexNamesAMissingItem)
{
    CreateModule(Translator);
    QStringList note = ItemNote(1, 12);
    ASSERT_TRUE(Write(Translator, 16, note, "2024/03/01 09:00"));
    ASSERT_TRUE(Translator.BuildItemIndex());
    QString status;
    EXPECT_EQ(CheckIndex(Translator, status), QStringList{"Done Check Index OK"});
    // Item 7 lost its begin header and its numbered end header.
    const qsizetype begin = note.indexOf(QStringLiteral("<p> 7"));
    note.remove(begin, 5);
    ASSERT_TRUE(Write(Translator, 16, note, "2024/03/01 09:00"));
    const QStringList box = CheckIndex(Translator, status);
    EXPECT_EQ(status, QStringLiteral("Index Errors-2"));
    EXPECT_TRUE(box.contains(QStringLiteral("Missing Item Numbers: 7"))) << box.join(u'\n').toStdString();
    EXPECT_TRUE(box.first().startsWith(QStringLiteral("TLanguageTranslationToolForm.DumpItemIndex-Missing entry: 16/7/")));
}

TEST_F(ExchangeTest, UnprocessedItemsAreCountedAfterTheFirstLine)
{
    CreateModule(Translator);
    QStringList note = ItemNote(1, 3);
    note.insert(note.indexOf(QStringLiteral("</p> 2")), QStringLiteral("??? Not Checked"));
    ASSERT_TRUE(Write(Translator, 16, note, "2024/03/01 09:00"));
    ASSERT_TRUE(Translator.BuildItemIndex());
    EXPECT_TRUE(CheckNoteSetForUnprocessedItems(Translator));
    EXPECT_TRUE(Messages().contains(QStringLiteral("Unprocessed errors in file 1")));
}

TEST_F(ExchangeTest, RestoreLeavesExactlyTheArchivedNotesOrKeepsTheOldOnes)
{
    FillTranslatorModule();
    const QString folder = DLLNotes::NotePth(Translator.NoteType, Translator.NotePtr, 16);
    const QString noteFolder = QFileInfo(folder).path() + QLatin1Char('/');
    // The archive: notes 16 and 17 only, as a backup of the module wrote them.
    const QString archive = Folder(QStringLiteral("Archive"));
    QStringList archived;
    for (const QString &name : QDir(noteFolder).entryList(QDir::Files))
        if (name != QLatin1String("t03000") && (QFile::copy(noteFolder + name, archive + name)))
            archived << name;
    ASSERT_FALSE(archived.isEmpty());
    // Note 20 was written after the backup.
    ASSERT_TRUE(Write(Translator, 40, {"\\=", "written after the backup"}, "2024/04/01 10:00"));
    const QStringList before = QDir(noteFolder).entryList(QDir::Files);
    ASSERT_GT(before.size(), archived.size() + 1);

    // A cancelled restore puts every note back.
    EXPECT_FALSE(RestoreModuleNotes(Translator, [] {}));
    EXPECT_EQ(QDir(noteFolder).entryList(QDir::Files), before);
    EXPECT_EQ(ReadNote(Translator, 40), QStringList({"\\=", "written after the backup"}));

    // A restore that succeeds leaves exactly the archive's notes.
    EXPECT_TRUE(RestoreModuleNotes(Translator, [&] {
        for (const QString &name : archived)
            QFile::copy(archive + name, noteFolder + name);
    }));
    QStringList expected = archived;
    expected << QStringLiteral("t03000");
    expected.sort();
    EXPECT_EQ(QDir(noteFolder).entryList(QDir::Files, QDir::Name), expected);
    EXPECT_TRUE(ReadNote(Translator, 40).isEmpty());
    EXPECT_EQ(ReadNote(Translator, 16), ItemNote(1, 12));
    EXPECT_FALSE(QFileInfo::exists(QDir::cleanPath(noteFolder) + QStringLiteral(".aside")));
}

// A run stopped while the restore form was open left the notes aside: the
// next start puts them back when the restore had brought no notes, lets
// them go when it had, and leaves alone the aside folder of a run that still
// runs.
TEST_F(ExchangeTest, NotesLeftAsideByAStoppedRunAreSettledAtTheNextStart)
{
    FillTranslatorModule();
    const QString noteFolder = QFileInfo(DLLNotes::NotePth(Translator.NoteType, Translator.NotePtr, 16)).path() + u'/';
    const QString modules = QFileInfo(QDir::cleanPath(noteFolder)).path();
    const QString aside = QDir::cleanPath(noteFolder) + QStringLiteral(".aside/");
    QStringList notes = QDir(noteFolder).entryList(QDir::Files, QDir::Name);
    notes.removeAll(QStringLiteral("t03000"));
    ASSERT_GE(notes.size(), 2);
    const auto putAside = [&](const QByteArray &owner) {
        ASSERT_TRUE(QDir().mkpath(aside));
        if (!owner.isEmpty())
            ASSERT_TRUE(KyvTest::WriteAll(aside + QStringLiteral(".Owner"), owner));
        for (const QString &name : notes)
            ASSERT_TRUE(QFile::rename(noteFolder + name, aside + name));
    };
    const QStringList before = QDir(noteFolder).entryList(QDir::Files, QDir::Name);

    // No restore had happened: the notes go back.
    putAside("1 1");
    EXPECT_EQ(RecoverRestoreAsides(modules), 1);
    QStringList now = QDir(noteFolder).entryList(QDir::Files, QDir::Name);
    QStringList expected = before;
    expected.sort();
    EXPECT_EQ(now, expected);
    EXPECT_FALSE(QFileInfo::exists(aside));
    EXPECT_EQ(ReadNote(Translator, 16), ItemNote(1, 12));

    // The run still runs (this process): nothing is touched.
    putAside(QByteArray::number(QCoreApplication::applicationPid()) + ' ' +
             QByteArray::number(SafeSave::OwnStartTime()));
    EXPECT_EQ(RecoverRestoreAsides(modules), 0);
    EXPECT_EQ(QDir(aside).entryList(QDir::Files, QDir::Name), notes);

    // A restore had brought a note: the old ones go.
    ASSERT_TRUE(QFile::remove(aside + QStringLiteral(".Owner")));
    ASSERT_TRUE(QFile::copy(aside + notes.first(), noteFolder + notes.first()));
    EXPECT_EQ(RecoverRestoreAsides(modules), 1);
    EXPECT_FALSE(QFileInfo::exists(aside));
    now = QDir(noteFolder).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(now, QStringList({notes.first(), QStringLiteral("t03000")}));
}

// Notes that cannot all be moved aside stay where they are, and the restore
// is not started.
TEST_F(ExchangeTest, NotesThatCannotBeKeptAsideStopTheRestore)
{
    FillTranslatorModule();
    const QString noteFolder = QFileInfo(DLLNotes::NotePth(Translator.NoteType, Translator.NotePtr, 16)).path() + u'/';
    const QStringList before = QDir(noteFolder).entryList(QDir::Files, QDir::Name);
    Platform::FileFaults::Scope faults;
    Platform::FileFaults::SetHook([](Platform::FileFaults::Op op, const QString &path) {
        return op == Platform::FileFaults::Op::Move && path.endsWith(QStringLiteral("t00016")) ? 5 : 0;
    });
    bool ran = false;
    EXPECT_FALSE(RestoreModuleNotes(Translator, [&] { ran = true; }));
    Platform::FileFaults::SetHook({});
    EXPECT_FALSE(ran);
    EXPECT_EQ(QDir(noteFolder).entryList(QDir::Files, QDir::Name), before);
    EXPECT_FALSE(QFileInfo::exists(QDir::cleanPath(noteFolder) + QStringLiteral(".aside")));
    EXPECT_TRUE(Messages().last().contains(QStringLiteral("could not be kept aside"))) << Messages().join('\n').toStdString();
}

} // namespace
