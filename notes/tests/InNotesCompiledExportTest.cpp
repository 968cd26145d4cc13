// Export of a compiled commentary: a small text commentary written through
// the engine is compiled by Compile Notes (the note-set builder and the
// module compiler, as the tool runner starts them), catalogued as a compiled
// module beside the King James module, and exported. Its headers carry no
// stamps, the module's date stands for every note's date, and the export
// imports back into an empty text set note for note.
#include "textwin/tests/KjvNoteSetFixture.h"

#include "builders/BMBldNts.h"
#include "compiler/BuildServices.h"
#include "compiler/SysToolActions.h"
#include "compiler/tests/CompilerTestSupport.h"
#include "core/KeyRtns.h"
#include "core/KyvTypes.h"
#include "core/Msgs.h"
#include "core/StrngLstFiles.h"
#include "core/tests/MessageFileFixture.h"
#include "engine/DLLNotes.h"
#include "notes/In_Notes.h"
#include "notes/NotesInstall.h"
#include "notes/ui/ImportNotes.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"

#include <QDir>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <functional>

namespace {

struct TReading {
    int verse;
    QStringList lines;
};

// Both sides of each Testament's ends and a note of two lines; the compiler
// wants a vocabulary of some size, so one note holds words of their own.
QList<TReading> Readings()
{
    QList<TReading> notes = {
        {1, {"In the beginning, before all things."}},
        {2, {"The earth without form.", "A second line of the note."}},
        {23145, {"The last verse of the Old Testament."}},
        {23146, {"The first verse of the New Testament."}},
        {31102, {"The last verse of all."}},
    };
    QStringList vocabulary;
    for (int line = 0; line < 20; ++line) {
        QStringList words;
        for (int i = 0; i < 10; ++i)
            words << QString("%1%2ro").arg(QChar('a' + line)).arg(QChar('a' + i));
        vocabulary << words.join(' ') + '.';
    }
    notes.append({5, vocabulary});
    return notes;
}

QStringList ExportedLines(const QString &path)
{
    TStringList lines;
    StrngLst::LoadFromFileExtended(lines, path);
    return lines.ToQStringList();
}

class CompiledNoteExportTest : public KjvNoteSetFixture {
protected:
    void SetUp() override
    {
        KjvNoteSetFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Notes::InstallServices();
        exchange = KyvTest::ScratchDir(QStringLiteral("compiled-note-export")) + QLatin1Char('/');
        QDir(exchange).removeRecursively();
        QDir().mkpath(exchange);
    }
    void TearDown() override
    {
        SysTool::ResetBuilders();
        BuildServices::CloseAllTemporaryLists();
        KjvNoteSetFixture::TearDown();
    }

    // The readings as a text commentary "Rdg", compiled into "<scratch>/dest/"
    // and catalogued as the compiled commentary "RdgC" dated Date.
    TNotePtr CompileReadings(const QString &date)
    {
        const TNotePtr text = CreateSet(QStringLiteral("Rdg"), mcNotes);
        for (const TReading &note : Readings()) {
            TStringList lines;
            lines.SetLines(note.lines);
            EXPECT_TRUE(DLLNotes::NoteTextWrite(NTS, text, note.verse, lines, "2024/05/01 10:30", false, false));
        }
        EXPECT_TRUE(DLLNotes::NoteTextFlushNoteBufferAndReset());
        {
            ScratchRunner scratch(QStringLiteral("compiled-note-export-tools"));
            const QString root = scratch.folder + QLatin1Char('/');
            dest = root + QStringLiteral("dest/");
            QDir().mkpath(dest);
            QDir().mkpath(root + QStringLiteral("ctl"));
            BuildServices::SaveToFile({"ModuleTitle \"Daily Readings\"", "ModuleShortTitle RdgC", "ModuleCode Notes",
                                       "LanguageCode English", "CaseSensitive"},
                                      root + QStringLiteral("ctl/Rdg.Def"));
            BMBldNts::RegisterNoteBuilder();
            Platform::TScopedScriptedDialogs dialogs;
            TSystemTools &t = *scratch.runner;
            t.ErrorFileName = QStringLiteral("t.txt");
            t.SysLogOpen();
            t.FormInit(TProgram::pgCompileNotes, -1, false);
            t.SourcePathText = noteSetData_;
            t.DestinationPathText = dest;
            t.ControlPathText = root + QStringLiteral("ctl/");
            t.ControlParmsText = QStringLiteral("Rdg");
            t.CmdOKClick();
            t.SysLogClose();
            EXPECT_FALSE(t.CriticalError) << scratch.logLines().join(u'\n').toStdString();
            SysTool::ResetBuilders();
            BuildServices::CloseAllTemporaryLists();
        }
        EXPECT_TRUE(QFile::exists(dest + QStringLiteral("Version.Dat")));
        DLLNotes::FreeNoteMaps();
        TBibleCtl &catalogue = *BibleFil::BibleCtl;
        catalogue.AddModuleWithModuleCode(QStringLiteral("RdgC"), mcNotes);
        catalogue.SetModuleCode(mcNotes);
        catalogue.SetModuleDBCode(dbBinary);
        catalogue.SetModulePath(dest);
        catalogue.SetModuleTitle(QStringLiteral("Daily Readings"));
        catalogue.SetModuleDate(date);
        catalogue.SetModuleAssociatedBibleVersion(QStringLiteral("KJV"));
        const TNotePtr compiled = catalogue.GetModuleNotePtr();
        catalogue.EndAccess();
        return compiled;
    }

    In_Notes::TNoteTransfer Transfer(const QString &abbr, TNotePtr ptr, const QString &range)
    {
        In_Notes::TNoteTransfer t;
        t.ModuleAbr = abbr;
        t.NoteType = NTS;
        t.NotePtr = ptr;
        t.DefaultDirectory = exchange;
        t.Caption = QStringLiteral("Export Notes");
        t.Range = range;
        return t;
    }

    QString exchange;
    QString dest;
};

TEST_P(CompiledNoteExportTest, HeadersCarryNoStampsAndTheExportImportsBackNoteForNote)
{
    const TNotePtr compiled = CompileReadings(QStringLiteral("2024/06/01,User"));
    if (HasFailure())
        return;
    In_Notes::TNoteTransfer out = Transfer(QStringLiteral("RdgC"), compiled, QStringLiteral("Gen 1:1-Rev 22:21"));
    Platform::TScopedScriptedDialogs dialogs;
    ASSERT_TRUE(In_Notes::IN_BatchOUT(out));
    EXPECT_FALSE(out.ErrorFlg);
    const QStringList exported = ExportedLines(exchange + QStringLiteral("RdgC.Exp"));
    const QStringList headers = exported.filter(QRegularExpression(QStringLiteral("^\\$\\$\\$")));
    // References in the standard cross-reference form of the King James
    // module; no stamps.
    EXPECT_EQ(headers, (QStringList{"$$$ Ge 1:1", "$$$ Ge 1:2", "$$$ Ge 1:5", "$$$ Mal 4:6", "$$$ Mt 1:1",
                                    "$$$ Re 22:21"}));
    // The export lays each note out as the formatter does.
    EXPECT_EQ(exported.mid(0, 4), (QStringList{"$$$ Ge 1:1", "In the beginning, before all things.", "$$$ Ge 1:2",
                                               "The earth without form. A second line of the note."}));
    EXPECT_TRUE(exported.filter(QStringLiteral("\\&")).isEmpty()) << "the reader's line-break code stays behind";

    // Into an empty text set: every note's words come back; the stamps are
    // those of the import (none was exported).
    const TNotePtr copy = CreateSet(QStringLiteral("RdgCopy"), mcNotes);
    ASSERT_TRUE(QFile::rename(exchange + QStringLiteral("RdgC.Exp"), exchange + QStringLiteral("RdgCopy.Exp")));
    In_Notes::TNoteTransfer in = Transfer(QStringLiteral("RdgCopy"), copy, QString());
    ASSERT_TRUE(In_Notes::IN_BatchIN(in));
    for (const TReading &note : Readings()) {
        QString stamp;
        TStringList lines;
        ASSERT_TRUE(DLLNotes::NoteTextRead(NTS, copy, note.verse, stamp, lines)) << note.verse;
        EXPECT_EQ(lines.ToQStringList().join(u' ').simplified(), note.lines.join(u' ')) << note.verse;
    }
    for (int verse : {3, 4, 23144, 23147, 31101}) {
        QString stamp;
        TStringList lines;
        DLLNotes::NoteTextRead(NTS, copy, verse, stamp, lines);
        EXPECT_EQ(lines.Count(), 0) << verse;
    }
}

// The module's date stands for every note's date: a from-date after it
// exports nothing and says so; one on or before it exports every note.
TEST_P(CompiledNoteExportTest, TheModulesDateIsTheDateOfEveryNote)
{
    const TNotePtr compiled = CompileReadings(QStringLiteral("2024/06/01"));
    if (HasFailure())
        return;
    struct TCase {
        const char *fromDate;
        int headers;
        bool told;
    };
    const TCase cases[] = {
        {"2000/01/01", 6, false},
        {"2024/06/01", 6, false},
        {"2024/05/31 23:59", 6, false},
        {"2024/06/02", 0, true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.fromDate);
        QFile::remove(exchange + QStringLiteral("RdgC.Exp"));
        Platform::TScopedScriptedDialogs dialogs;
        const int shownBefore = int(dialogs->Shown().size());
        In_Notes::TNoteTransfer out = Transfer(QStringLiteral("RdgC"), compiled, QStringLiteral("Gen 1:1-Rev 22:21"));
        out.FromDate = QString::fromLatin1(c.fromDate);
        EXPECT_TRUE(In_Notes::IN_BatchOUT(out));
        const QStringList lines = ExportedLines(exchange + QStringLiteral("RdgC.Exp"));
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^\\$\\$\\$"))).size(), c.headers);
        bool told = false;
        for (int i = shownBefore; i < int(dialogs->Shown().size()); ++i)
            told = told || dialogs->Shown()[i].Text.contains(QStringLiteral("No verses exported"));
        EXPECT_EQ(told, c.told);
    }
}

// A note the module's map marks but the module does not hold is reported by
// its file name and skipped; the other notes are exported.
TEST_P(CompiledNoteExportTest, AMarkedNoteThatCannotBeReadIsReportedAndSkipped)
{
    const TNotePtr compiled = CompileReadings(QStringLiteral("2024/06/01"));
    if (HasFailure())
        return;
    QFile map(dest + QStringLiteral("Index.Dat"));
    ASSERT_TRUE(map.open(QIODevice::ReadWrite));
    QByteArray bits = map.readAll();
    ASSERT_GT(bits.size(), 0);
    // The bit of verse 3's note (the highest bit of a byte comes first).
    const int note = DLLNotes::NoteMap(NTS, compiled, 3) - 1;
    ASSERT_LT(note / 8, bits.size());
    bits[note / 8] = char(quint8(bits[note / 8]) | (0x80 >> (note % 8)));
    map.seek(0);
    map.write(bits);
    map.close();
    DLLNotes::FreeNoteMaps();
    Platform::TScopedScriptedDialogs dialogs;
    In_Notes::TNoteTransfer out = Transfer(QStringLiteral("RdgC"), compiled, QStringLiteral("Gen 1"));
    EXPECT_TRUE(In_Notes::IN_BatchOUT(out));
    QStringList boxes;
    for (const Platform::TDialogRequest &box : dialogs->Shown())
        boxes << box.Caption + QStringLiteral(": ") + box.Text;
    EXPECT_EQ(boxes.filter(QStringLiteral("Invalid Path: Error reading Note: ")).size(), 1) << boxes.join(u'\n').toStdString();
    EXPECT_EQ(ExportedLines(exchange + QStringLiteral("RdgC.Exp")).filter(QRegularExpression(QStringLiteral("^\\$\\$\\$"))),
              (QStringList{"$$$ Ge 1:1", "$$$ Ge 1:2", "$$$ Ge 1:5"}));
}

// Only in developer mode does the export dialog offer a compiled module; its
// OK writes the export file as the batch export does.
TEST_P(CompiledNoteExportTest, TheExportDialogOffersACompiledModuleInDeveloperModeOnly)
{
    const TNotePtr compiled = CompileReadings(QStringLiteral("2024/06/01"));
    if (HasFailure())
        return;
    (void)compiled;
    KeyRtns::InitialKeyRtns();
    TImportNotes::ResetRemembered();
    Msgs::EndMessages();
    ASSERT_EQ(Msgs::LoadMessages(MsgsTest::ShippedMessageFile(), false), Msgs::lmLoaded);
    const QString savedDefault = MdiForm->DefaultDirectory[ddNoteImportExport];
    MdiForm->DefaultDirectory[ddNoteImportExport] = exchange;
    const bool savedDeveloper = KyvTypes::DeveloperMarkerFlg;
    struct TRestore {
        std::function<void()> restore;
        ~TRestore() { restore(); }
    } restore{[&] {
        KyvTypes::DeveloperMarkerFlg = savedDeveloper;
        MdiForm->DefaultDirectory[ddNoteImportExport] = savedDefault;
        TImportNotes::ResetRemembered();
        Msgs::EndMessages();
        KeyRtns::FinalizeKeyRtns();
    }};
    const QString title = QStringLiteral("RdgC - Daily Readings");
    for (bool developer : {false, true}) {
        SCOPED_TRACE(developer);
        KyvTypes::DeveloperMarkerFlg = developer;
        Platform::TScopedScriptedDialogs dialogs;
        TImportNotes form(false);
        const QList<QListWidgetItem *> found = form.IN_Name->findItems(title, Qt::MatchExactly);
        ASSERT_EQ(found.size(), developer ? 1 : 0);
        if (!developer)
            continue;
        form.IN_Name->setCurrentItem(found.first());
        form.IN_Range->setEditText(QStringLiteral("Gen 1"));
        form.IN_NameClick();
        ASSERT_TRUE(form.CmdOK->isEnabled());
        form.CmdOKClick();
        EXPECT_FALSE(form.ErrorFlg);
    }
    EXPECT_EQ(ExportedLines(exchange + QStringLiteral("RdgC.Exp")).filter(QRegularExpression(QStringLiteral("^\\$\\$\\$"))),
              (QStringList{"$$$ Ge 1:1", "$$$ Ge 1:2", "$$$ Ge 1:5"}));
}

INSTANTIATE_TEST_SUITE_P(Modes, CompiledNoteExportTest, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool> &) { return "Plain"; });

} // namespace
