// The Bible-text converters on the King James text: the 66 book files
// ("chapter:verse text") into a text Bible module, the module back to book
// files, and the same text as USFM books to export text. Each is timed
// (wall clock; goals 5 s, 3 s and 2 s) and checked: every verse note equals
// the verse, the reverted files joined per verse equal the input, and the
// USFM gives one "$$$" note per "\v".
//
// Where Debian's bibledit-data is installed, the canonical books of its
// public-domain USFM Bible are converted too and the counts printed: notes, "\v"
// markers and sequence, header and footnote errors (these must be none).
//
//   builders_convert_bench
#include "bench/BenchTiming.h"
#include "builders/SFMFormat.h"
#include "builders/bmcvtbbl.h"
#include "compiler/BuildServices.h"
#include "compiler/KjvModule.h"
#include "compiler/SysTool.h"
#include "core/CommonNoteSets.h"
#include "core/KyvTypes.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNoteControl.h"
#include "engine/BookTables.h"
#include "engine/DLLHT.h"
#include "engine/DLLNotes.h"
#include "bench/VerseModule.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// One timed step with its goal: "<what><ms> ms (target under <goal> ms: met)".
void Report(const char *what, qint64 ms, double goal)
{
    // Target also records a miss, so a step over its goal makes the process end with status 1 even
    // when all the checks of the texts pass.
    std::printf("%s%lld ms %s\n", what, static_cast<long long>(ms), BenchTiming::Target(double(ms), goal, "ms").c_str());
}

// Writes the King James text to a file in the build tree and reads the verses back from it in
// order, without their numbers. When the text cannot be written the list is empty and error is
// passed on to the caller.
QStringList kjvVerses(QString &error)
{
    const QString path = KjvModule::BuildTree() + QStringLiteral("/fixtures/kjv.txt");
    QStringList verses;
    if (!KjvModule::WriteKjvText(path, &error))
        return verses;
    QStringList lines;
    BuildServices::LoadFromFile(lines, path);
    // A verse line starts with white space, a number and a blank: "  3 And God said" gives "And
    // God said". Lines that start at the margin do not match and are dropped.
    static const QRegularExpression verseLine(QStringLiteral("^\\s+\\d+ (.*)$"));
    for (const QString &line : lines) {
        const auto match = verseLine.match(line);
        if (match.hasMatch())
            verses << match.captured(1).trimmed();
    }
    return verses;
}

// The run's logged lines that report a fault of the source.
QStringList faults(const QString &work)
{
    // Reads the log from disk, so main closes it first. Main also deletes it before each
    // conversion, which keeps the lines of one folder apart from those of the next.
    QStringList lines, out;
    BuildServices::LoadFromFile(lines, work + QStringLiteral("Tools.Err"));
    for (const QString &line : lines)
        if (line.contains(QLatin1String("Missing/Invalid")) || line.contains(QLatin1String("Invalid header"))
            || line.contains(QLatin1String("Invalid footnote")))
            out << line;
    return out;
}

// Counts the lines that begin with three dollar signs and a blank, the header of a note in export
// text.
int countHeaders(const QString &exp)
{
    QStringList lines;
    BuildServices::LoadFromFile(lines, exp);
    return int(lines.filter(QRegularExpression(QStringLiteral("^\\$\\$\\$ "))).size());
}

// The canonical books by their USFM codes.
const QStringList &canonicalCodes()
{
    // The pieces join into one string before the split, so each piece but the last must end in a
    // blank, or two codes would run together.
    static const QStringList codes = QStringLiteral(
        "GEN EXO LEV NUM DEU JOS JDG RUT 1SA 2SA 1KI 2KI 1CH 2CH EZR NEH EST JOB PSA PRO ECC SNG ISA JER LAM EZK "
        "DAN HOS JOL AMO OBA JON MIC NAM HAB ZEP HAG ZEC MAL MAT MRK LUK JHN ACT ROM 1CO 2CO GAL EPH PHP COL 1TH "
        "2TH 1TI 2TI TIT PHM HEB JAS 1PE 2PE 1JN 2JN 3JN JUD REV").split(u' ');
    return codes;
}

// A canonical book file: "02-GENeng-web.usfm" or "GEN.SFM".
bool isCanonicalBook(const QFileInfo &file)
{
    const QString suffix = file.suffix().toUpper();
    if (suffix != QLatin1String("SFM") && suffix != QLatin1String("USFM"))
        return false;
    // The code must be the whole name or follow a hyphen: "02-GENeng-web" becomes "02-GENENG-WEB",
    // which contains "-GEN". Files without a canonical code, such as front matter, are left out.
    const QString base = file.completeBaseName().toUpper();
    for (const QString &code : canonicalCodes())
        if (base == code || base.contains(u'-' + code))
            return true;
    return false;
}

// Folders of the installed bibledit-data that hold USFM books.
QStringList bibleditFolders()
{
    QStringList folders;
    for (const QString &root : QDir(QStringLiteral("/usr/share")).entryList({QStringLiteral("bibledit*")}, QDir::Dirs)) {
        QDirIterator it(QStringLiteral("/usr/share/") + root,
                        {QStringLiteral("*.SFM"), QStringLiteral("*.sfm"), QStringLiteral("*.usfm")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString folder = QFileInfo(it.next()).absolutePath() + u'/';
            // A folder turns up once for each book in it but is listed once. With nothing
            // installed the list stays empty and main skips that part.
            if (!folders.contains(folder))
                folders << folder;
        }
    }
    return folders;
}

} // namespace

// Builds the input, then runs each conversion and checks its result. A failure in the setup ends
// the program at once; a failed check only adds to failures, so the later steps still run and
// report.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Line buffering keeps the printed results in step with the messages on stderr when the output
    // goes to a file or pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QString error;
    const QStringList verses = kjvVerses(error);
    // The count must be exact: the loops below take verses by index without a further check.
    if (verses.size() != 31102) {
        std::fprintf(stderr, "no King James text (%lld verses): %s\n", qlonglong(verses.size()), qPrintable(error));
        return 1;
    }
    QTemporaryDir scratch;
    const QString root = scratch.path() + u'/', books = root + "books/", work = root + "work/", back = root + "back/",
                  usfm = root + "usfm/";
    for (const QString &folder : {books, work, usfm})
        QDir().mkpath(folder);
    // Everything points at the work folder, which is why Tools.Err and KJVT.Exp are looked for
    // there later.
    KyvTypes::UDPath = work;
    KyvTypes::SDPath = work;
    BuildServices::SetUserDataFolder(work);
    BuildServices::InitialUnicodeTranslationTables();
    Platform::TScopedScriptedDialogs dialogs;
    TSystemTools runner;
    SystemTools = &runner;
    runner.SysLogOpen();

    const TBuiltInBookSet &set = BookTables::BibleSet();
    QStringList input;
    int n = 0;
    for (int b = 0; b < 66; ++b) {
        QStringList book, sfm = {"\\id B" + QString::number(b + 1)};
        for (int c = 1; c <= set.ChapterCounts[b]; ++c) {
            sfm << "\\c " + QString::number(c) << "\\p";
            // The verse counts of all books stand in one array, and BookChapterIndex counts
            // chapters from 1, as c does; hence the 2. With an index of 51, chapter 1 reads
            // element 50.
            for (int v = 1; v <= set.VersesPerChapter[set.BookChapterIndex[b] + c - 2]; ++v) {
                // The same verse goes into both forms, so n moves on only in the second line.
                book << QStringLiteral("%1:%2 ").arg(c).arg(v) + verses[n];
                sfm << "\\v " + QString::number(v) + " " + verses[n++];
            }
        }
        BuildServices::SaveToFile(book, books + set.Abbreviations[b]);
        // Two digits, "01.SFM" to "66.SFM", so that sorting by name keeps the order of the books.
        BuildServices::SaveToFile(sfm, usfm + QStringLiteral("%1.SFM").arg(b + 1, 2, 10, QChar('0')));
        // Appends the lines of the book, not a nested list: input ends up with one "chapter:verse
        // text" entry per verse, for comparison with the reverted files.
        input << book;
    }

    BibleDatServices::Hooks().IsValidCategory.Set([](int) { return true; });
    // The compiled King James module is the default Bible: the Strong's
    // working set reads its range in it.
    QString why;
    const QString kjvFolder = KjvModule::Folder(&why);
    // Open is tried only when a folder was found; why then holds the reason from whichever step
    // failed.
    const bool defaultBible = !kjvFolder.isEmpty() && VerseModule::Open(kjvFolder, why);
    if (!defaultBible) {
        std::fprintf(stderr, "no default Bible (%s): the Strong's working set is not measured\n", qPrintable(why));
        // The text module below is added through BibleCtl, so one is needed even without a default
        // Bible.
        BibleFil::BibleCtl = new TBibleCtl;
    }
    DLLHT::InstallReferenceHooks();
    BibleFil::InstallNoteSetCatalogue();
    DLLNotes::InitializationDLLNotes();
    TNoteControl control;
    BibleFil::InitNotesCtl(control);
    control.ModuleAbr = QStringLiteral("KJVT");
    control.ModuleCode = mcBibleText;
    control.NoteType = NTS;
    const QString setPath = root + "KJVT";
    // The control record is written first, and the module is added only if that worked.
    if (!BibleFil::SaveNotesCtl(setPath + "00/v03000", control)
        || !BibleFil::BibleCtl->AddModuleFromNoteControlData(control, setPath)) {
        std::fprintf(stderr, "cannot create the text Bible module %s\n", qPrintable(setPath));
        return 1;
    }
    // Taken right after the module is added, before EndAccess; the later checks read the notes of
    // KJVT through it.
    const TNotePtr module = BibleFil::BibleCtl->GetModuleNotePtr();
    BibleFil::BibleCtl->EndAccess();

    int failures = 0;
    QElapsedTimer clock;
    clock.start();
    // The increment runs only after a failure and its value is never zero here, so the message is
    // printed whenever a failure is counted. The checks below use the same form.
    if (!bmcvtbbl::ConvertBibleTextToNoteFormat(books, QStringLiteral("KJVT"), QString()) && ++failures)
        std::fprintf(stderr, "the conversion reported errors\n");
    Report("book files to a text Bible module: ", clock.elapsed(), 5000);
    int differing = 0;
    for (int v = 1; v <= 31102; ++v) {
        QString header;
        TStringList note;
        DLLNotes::NoteTextRead(NTS, module, v, header, note);
        // What the note should hold: spaces stripped, a straight apostrophe turned into U+2019 and
        // a double hyphen into an em dash. The note must be this one line and nothing more.
        const QString want = bmcvtbbl::StripSpaces(verses[v - 1])
                                 .replace(u'\'', QChar(0x2019))
                                 .replace(QLatin1String("--"), QStringLiteral("\u2014"));
        // Each differing verse is counted, but only the first five are named.
        if (note.ToQStringList() != QStringList{want} && ++differing <= 5)
            std::fprintf(stderr, "verse %d differs\n", v);
    }
    failures += differing;

    clock.restart();
    if (!bmcvtbbl::RevertBibleTextToFileFormat(QStringLiteral("KJVT"), back) && ++failures)
        std::fprintf(stderr, "the revert failed\n");
    Report("text Bible module to book files:   ", clock.elapsed(), 3000);
    QStringList joined;
    static const QRegularExpression id(QStringLiteral("^[0-9]+:[0-9]+ "));
    for (int b = 0; b < 66; ++b) {
        QStringList lines;
        BuildServices::LoadFromFile(lines, back + set.Abbreviations[b]);
        for (const QString &line : lines) {
            // A verse may be spread over several lines. A line without a leading "chapter:verse "
            // continues the one before: "1:1 In the beginning" and "God created" become one entry,
            // joined by a blank.
            if (!joined.isEmpty() && !id.match(line).hasMatch())
                joined.last() += u' ' + line;
            else
                joined << line;
        }
    }
    int revertDiffering = 0;
    // The size is tested first, so a verse missing at the end counts as differing instead of being
    // read out of range. The comparison is with the original input, so the revert must also undo
    // the changed apostrophes and dashes.
    for (int i = 0; i < input.size(); ++i)
        if ((i >= joined.size() || joined[i] != bmcvtbbl::StripSpaces(input[i])) && ++revertDiffering <= 5)
            std::fprintf(stderr, "reverted verse %d differs\n", i + 1);
    failures += revertDiffering;

    if (defaultBible) {
        // A copy of the KJVT control, so the note type stays the same and only the name and the
        // module code change.
        TNoteControl working = control;
        working.ModuleAbr = QStringLiteral("_AddStrongsToBible");
        working.ModuleCode = mcNotes;
        const QString workingPath = root + working.ModuleAbr;
        BibleFil::SaveNotesCtl(workingPath + "00/v03000", working);
        BibleFil::BibleCtl->AddModuleFromNoteControlData(working, workingPath);
        const TNotePtr workingSet = BibleFil::BibleCtl->GetModuleNotePtr();
        BibleFil::BibleCtl->EndAccess();
        clock.restart();
        bmcvtbbl::CreateStrongsNoteset(working.ModuleAbr, QStringLiteral("KJVT>KJVT"), QString());
        // Saved before the notes are counted, so that reading all the verses back is not part of
        // the figure.
        const qint64 createMs = clock.elapsed();
        int workingNotes = 0;
        for (int v = 1; v <= 31102; ++v) {
            QString header;
            TStringList note;
            // A note counts only when it can be read and has a header.
            if (DLLNotes::NoteTextRead(NTS, workingSet, v, header, note) && !header.isEmpty())
                ++workingNotes;
        }
        clock.restart();
        bmcvtbbl::ExtractStrongsNoteSet(working.ModuleAbr, QString());
        std::printf("Strong's working set: %lld ms to create (%d notes), %lld ms to extract\n", createMs, workingNotes,
                    clock.elapsed());
        QStringList exp;
        BuildServices::LoadFromFile(exp, work + "KJVT.Exp");
        int extracted = 0, extractDiffering = 0;
        // The text is expected on the line after its header, so the loop stops one line short of
        // the end.
        for (int i = 0; i + 1 < exp.size(); ++i) {
            if (!exp[i].startsWith(QLatin1String("$$$ ")))
                continue;
            // The running count serves as the absolute verse number: the third header must be that
            // of verse 3. One lost header therefore makes the ones after it differ too.
            ++extracted;
            QString header;
            TStringList note;
            DLLNotes::NoteTextRead(NTS, module, extracted, header, note);
            if (exp[i] != "$$$ " + bmcvtbbl::StandardReference(extracted) || note.ToQStringList() != QStringList{exp[i + 1]})
                ++extractDiffering;
        }
        const bool unassigned = QFile::exists(work + "Unassigned.Txt");
        std::printf("extracted KJVT.Exp: %d verses, %d differing from the module%s\n", extracted, extractDiffering,
                    unassigned ? ", Unassigned.Txt written" : "");
        // These conditions together count as one failure, however many verses differ.
        if ((workingNotes != 31102 || extracted != 31102 || extractDiffering || unassigned) && ++failures)
            std::fprintf(stderr, "the Strong's working set did not come back whole\n");
    }

    clock.restart();
    const bool sfmOk = SFMFormat::ConvertSFM2EXPFormat(usfm, QStringLiteral("SFM"));
    Report("USFM books to export text:         ", clock.elapsed(), 2000);
    // The converter puts its export file in the folder of the books it read.
    const int notes = countHeaders(usfm + "SFM.Exp");
    if ((!sfmOk || notes != 31102) && ++failures)
        std::fprintf(stderr, "the USFM gave %d notes\n", notes);

    for (const QString &folder : bibleditFolders()) {
        const QString copy = root + "bibledit/";
        // Emptied for each folder, so that books of the one before are not converted again with
        // these.
        QDir(copy).removeRecursively();
        QDir().mkpath(copy);
        int markers = 0;
        // A count; inside this loop it hides the path of the same name.
        int books = 0;
        for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files)) {
            if (!isCanonicalBook(file))
                continue;
            ++books;
            // The converter reads "*.SFM" books.
            QFile::copy(file.absoluteFilePath(), copy + file.completeBaseName() + ".SFM");
            QStringList lines;
            // The pattern matches a backslash, "v" and a blank at the start of a line; a marker
            // further along a line is not counted.
            if (BuildServices::LoadFromFile(lines, file.absoluteFilePath()))
                markers += int(lines.filter(QRegularExpression(QStringLiteral("^\\\\v "))).size());
        }
        // The log is closed, deleted and opened again, so that it holds only what this conversion
        // reports.
        runner.SysLogClose();
        QFile::remove(work + "Tools.Err");
        runner.SysLogOpen();
        SFMFormat::ConvertSFM2EXPFormat(copy, QStringLiteral("SFM"));
        // Closed before faults reads the file, so that all its lines are on disk.
        runner.SysLogClose();
        const QStringList found = faults(work);
        const int got = countHeaders(copy + "SFM.Exp");
        std::printf("%s: %d canonical books, %d notes, %d \\v markers, %lld sequence/header/footnote errors\n",
                    qPrintable(folder), books, got, markers, qlonglong(found.size()));
        // A folder adds one failure at most, and no more than ten of its logged lines are shown.
        // When only the counts differ there are no lines to show, and the summary above tells the
        // difference.
        if ((got != markers || !found.isEmpty()) && ++failures)
            for (const QString &line : found.mid(0, 10))
                std::fprintf(stderr, "  %s\n", qPrintable(line));
        // Opened again, because the next folder, or the end of the program, closes it.
        runner.SysLogOpen();
    }
    runner.SysLogClose();
    // The global pointer must not outlive runner, which is local to main.
    SystemTools = nullptr;
    return failures == 0 ? 0 : 1;
}
