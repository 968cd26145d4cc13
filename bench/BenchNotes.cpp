// kyvbench notes OUTDIR ABBREV: writes a small commentary note set through the
// program's own note-set code, as the notes editor would: its control file in
// OUTDIR/ABBREV00, radix 50, and a note with markup on Gen 1:1, Mal 4:6,
// Matt 1:1, John 3:16 and Rev 22:21, each stamped 2024/05/01 10:30. The note
// folders, the note map OUTDIR/ABBREV.Map and the control file are what the
// companion reader's tests read back.
#include "bench/Bench.h"
#include "core/CommonNoteSets.h"
#include "core/KyvTypes.h"
#include "core/StrngLst.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNoteControl.h"
#include "engine/DLLNotes.h"

#include <QDateTime>
#include <QDir>

#include <cstdio>

namespace Bench {

namespace {

struct TFixtureNote {
    int verse;
    QStringList lines;
};

// Standard numbering: Gen 1:1, Mal 4:6, Matt 1:1, John 3:16, Rev 22:21.
const QList<TFixtureNote> &FixtureNotes()
{
    static const QList<TFixtureNote> notes = {
        {1, {QStringLiteral("In the \\^beginning\\^ was the Word."), QString(), QStringLiteral("A second paragraph.")}},
        {23145, {QStringLiteral("The last verse \\~ of the Old Testament.")}},
        {23146, {QStringLiteral("The book of the generation of Jesus Christ.")}},
        {26137, {QStringLiteral("For God so loved the world \\x that he gave.")}},
        {31102, {QStringLiteral("The grace of our Lord."), QStringLiteral("Amen.")}},
    };
    return notes;
}

} // namespace

int Notes(const QStringList &args)
{
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: kyvbench notes OUTDIR ABBREV\n");
        return 2;
    }
    const QString out = QDir(args[0]).absolutePath() + u'/';
    const QString abbr = args[1];
    QDir().mkpath(out);
    KyvTypes::UDPath = out;
    KyvTypes::SDPath = out;

    BibleDatServices::Hooks().IsValidCategory.Set([](int) { return true; });
    BibleFil::BibleCtl = new TBibleCtl;
    BibleFil::InstallNoteSetCatalogue();
    DLLNotes::Hooks().Now.Set([] { return QDateTime(QDate(2024, 5, 1), QTime(10, 30)); });
    DLLNotes::InitializationDLLNotes();

    TNoteControl control;
    BibleFil::InitNotesCtl(control);
    control.ModuleAbr = abbr;
    control.Title = QStringLiteral("Fixture Commentary on the Bible");
    control.Radix = 50;
    control.ModuleCode = mcNotes;
    control.NoteType = NTS;
    control.SmartScrolling = true;
    const QString path = out + abbr;
    const QString controlFile = path + QStringLiteral("00/") + BibleFil::GetModuleSuffix(NTS) + QStringLiteral("03000");
    int rc = 0;
    if (!BibleFil::SaveNotesCtl(controlFile, control) || !BibleFil::BibleCtl->AddModuleFromNoteControlData(control, path)) {
        std::fprintf(stderr, "notes: cannot create the note set %s\n", qPrintable(path));
        rc = 1;
    } else {
        const TNotePtr set = BibleFil::BibleCtl->GetModuleNotePtr();
        BibleFil::BibleCtl->EndAccess();
        for (const TFixtureNote &note : FixtureNotes()) {
            TStringList lines;
            lines.SetLines(note.lines);
            if (!DLLNotes::NoteTextWrite(NTS, set, note.verse, lines, QString(), false, false)) {
                std::fprintf(stderr, "notes: cannot write the note of verse %d\n", note.verse);
                rc = 1;
            }
        }
        if (!DLLNotes::NoteTextFlushNoteBuffer()) {
            std::fprintf(stderr, "notes: cannot write the note files\n");
            rc = 1;
        }
    }
    DLLNotes::FinalizationDLLNotes();
    DLLNotes::FreeNoteMaps();
    Common::ResetNoteSetCatalogue();
    BibleFil::FreeBibleCtl();
    if (rc == 0)
        std::printf("%s\n", qPrintable(controlFile));
    return rc;
}

} // namespace Bench
