// The note-set builder's run: note assembly file by file, the checks on the
// finished working file, the demo sample and the lists left for the editor.
#include "builders/BMBldNts.h"
#include "builders/BMChkNts.h"

#include "builders/BMFmtNotes.h"
#include "builders/BMNoteLine.h"
#include "builders/BuilderHooks.h"
#include "compiler/BMBldMod.h"
#include "compiler/BMChkVrs.h"
#include "compiler/BMTokens.h"
#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "compiler/SysToolActions.h"
#include "core/CommonNoteSets.h"
#include "core/IOLibSignal.h"
#include "core/DllMisc.h"
#include "core/KyvTypes.h"
#include "core/StrngLstFiles.h"
#include "core/StrngLstLineFiles.h"
#include "core/WinSysNames.h"
#include "engine/BibleDat.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLNotes.h"
#include "platform/StringList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace BMBldNts {

namespace {

using StrngLst::TStrngLst;

QString fiveDigits(int n)
{
    return QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
}

bool skipsPreamble(TModuleCode code)
{
    return code == mcNonStdBibleText || code == mcApocryphaText || code == mcKoranText;
}

// Everything a finished note goes through before its lines are written, the
// same for a note in the middle of a file and for the last one.
bool finishNote(TStringList &lines, int &lastNote, bool analytical)
{
    TSystemTools &t = Runner();
    if (lines.Count() > 0 && lines[0].mid(1, 2) == QLatin1String("\\&"))
        lines.Put(0, " " + lines[0].mid(3));
    Services::NoteContentChecks.FormatDeleteFootNoteIndexEntries(lines);
    if (analytical)
        BMChkNts::FixAnalytical(lines);
    if (!t.NoteEditFlgs.Has(nfCheckStrict)) {
        QString message;
        if (!BMChkNts::CheckNoteFootnotesAndNumbers(lines, message)) {
            ErrorLog(message, miError);
        } else if (Run().StrongsNumbers) {
            QString footnote;
            if (!BMChkNts::CheckFootnoteNumbers(lines, footnote))
                ErrorLog("Strong's number in footnote " + footnote, miError);
        }
    }
    return BMChkNts::CheckLineAndXrefs(lines, lastNote, lastNote);
}

void deleteFastIndexFiles(const QString &destination)
{
    const QDir dir(destination);
    for (const QString &name : dir.entryList({"x*"}, QDir::Files)) {
        bool digits = name.size() == 6;
        for (int i = 1; digits && i < 6; ++i)
            digits = name[i].isDigit();
        // Only the compile's own fast-index files: "x" + five digits.
        if (digits && (name[0] == u'x' || name[0] == u'X'))
            QFile::remove(destination + name);
    }
}

// The default Bible cannot be rebuilt while the program reads it.
bool isTheDefaultBible(const QString &abbreviation)
{
    const QString defaultBible = BuildServices::BibleAbbreviation(BuildServices::CurrentBibleVersion());
    return !defaultBible.isEmpty() && defaultBible.compare(abbreviation, Qt::CaseInsensitive) == 0
        && BuildServices::FindBibleVersion(abbreviation) >= 0;
}

void addImage(const QString &fileName)
{
    const QString name = QFileInfo(fileName).completeBaseName();
    if (Common::IsNoteTextFile(name, IMG))
        Run().ImageNumbers.append(name.mid(1, 5).toInt());
}

// " (Ge 1:3)" for the note whose lines include line Index (from 0) of Lines,
// " (note 12)" in a set that is no commentary; empty before the first header.
QString noteAt(const TStringList &lines, int index)
{
    for (int i = std::min(index, lines.Count() - 1); i >= 0; --i) {
        if (!DLLNotes::IsHeaderLine(lines[i]))
            continue;
        const int header = lines[i].left(5).toInt();
        const QString reference = NoteReference(header + 1);
        return " (" + (reference.isEmpty() ? "note " + QString::number(header) : reference) + ")";
    }
    return QString();
}

// Text that a module must not be built from: a line the loader could read
// only in part as UTF-8 (a stray byte of another encoding, a file cut inside
// a character) and NUL characters, which no note holds. One message naming
// the file, the line and the note; false then.
bool isSoundText(const QString &fileName, const TStringList &lines)
{
    const QList<StrngLst::TDamagedLine> damaged = StrngLst::DamagedLines(fileName);
    if (!damaged.isEmpty()) {
        const StrngLst::TDamagedLine &first = damaged.first();
        Runner().SysLog("Damaged text in " + fileName + " line " + QString::number(first.Line)
                            + noteAt(lines, first.Line - 1) + ": " + first.What
                            + ". Mend the line and save the file as UTF-8.",
                        miError);
        return false;
    }
    for (int i = 0; i < lines.Count(); ++i) {
        if (lines[i].contains(QChar(0))) {
            Runner().SysLog("NUL characters in " + fileName + " line " + QString::number(i + 1) + noteAt(lines, i),
                            miError);
            return false;
        }
    }
    return true;
}

// The radix a set's note map records (a binary-coded-decimal word after its
// bits), 50 when it records none.
int mapRadix(const QByteArray &map)
{
    if (map.size() < Common::NoteMapFileBytes)
        return 50;
    const int word = quint8(map[Common::NoteMapBytes]) | quint8(map[Common::NoteMapBytes + 1]) << 8;
    const int radix = (word >> 8 & 0xF) * 100 + (word >> 4 & 0xF) * 10 + (word & 0xF);
    return radix > 0 ? radix : 50;
}

// Without its note map a set cannot show a note file that lost notes (cut
// short, even at a line end): the module there holds the notes as they were
// when it was made. The user is asked before it is replaced; a run that
// cannot ask (a batch) keeps it.
bool replaceWithoutMap(const QString &mapPath)
{
    TSystemTools &t = Runner();
    const QString destination = SysTool::DirectoryName(t.DestinationPathText);
    if (destination.isEmpty() || !QFileInfo::exists(BuildServices::ResolveFileName(destination + "Text.Dat")))
        return true;   // no module to lose notes from
    const QString question = "The note map " + mapPath + " is missing, so notes lost from the note files cannot be "
                             "told. Replace the module in " + destination + " anyway?";
    if (!t.BatchMode && BuildServices::MessageBox(question, QStringLiteral("Compile Notes"), true))
        return true;
    t.SysLog("Missing Note Map " + mapPath + ": the notes could not be checked, and the module in " + destination
                 + " is left as it was",
             miError);
    return false;
}

// Every note that the set's note map marks as written was read from a note
// file. A note file moved, deleted or cut short outside the program (at a
// line end too) leaves its notes marked: building without them would
// compile a module short of them and call it done. Each such note fails the
// build, its file named once, whenever the file was changed.
bool notesOfTheMapWereRead(const QStringList &files, const QString &abbreviation)
{
    const TRunState &run = Run();
    if (files.isEmpty() || run.NoteType != NTS)
        return true;
    const QString controlFolder = QFileInfo(files[0]).absolutePath();
    const QString setFolder = QFileInfo(controlFolder).absolutePath() + "/";
    const QString mapPath = WinSys::ResolveFileName(setFolder + abbreviation + ".Map");
    QFile mapFile(mapPath);
    if (!mapFile.open(QIODevice::ReadOnly))
        return replaceWithoutMap(mapPath);
    const QByteArray map = mapFile.readAll();
    QHash<QString, QString> noteFiles;   // lower-case name -> path
    for (int i = 1; i < files.size(); ++i)
        noteFiles.insert(QFileInfo(files[i]).fileName().toLower(), files[i]);
    int radix = mapRadix(map);
    for (auto it = noteFiles.cbegin(); it != noteFiles.cend(); ++it)
        if (Common::IsNoteTextFile(it.key(), NTS) && it.key().mid(1).toInt() % radix != 0)
            radix = 4;   // the one radix the map word cannot record
    const QString letter = Common::NoteFileLetter(NTS);
    QSet<QString> named;
    bool allRead = true;
    for (int note = 1; note <= Common::NoteMapBytes * 8; ++note) {
        if (!Common::NoteMapTestBit(map, note) || run.HeadersRead.contains(note))
            continue;
        const QString name = letter + DllMisc::FmtDec(radix * (note / radix));
        const QString reference = NoteReference(note + 1);
        const QString which = "note " + DllMisc::FmtDec(note) + (reference.isEmpty() ? QString() : " (" + reference + ")");
        const QString path = noteFiles.value(name.toLower());
        if (path.isEmpty()) {
            if (named.contains(name))
                continue;
            named.insert(name);
            const int span = radix == 4 ? 1000 : 3000;
            const QString folder = abbreviation + DllMisc::FmtDec(span * (note / span)).left(2);
            Runner().SysLog("Missing Note File " + setFolder + folder + "/" + name + ": the note map " + mapPath
                                + " marks " + which + " as written, and no note file holds it",
                            miError);
            allRead = false;
        } else {
            Runner().SysLog("Missing Note: the note map " + mapPath + " marks " + which + " as written, and "
                                + path + " does not hold it (a note taken out on purpose: open the set "
                                + "once in the program, which makes its map again)",
                            miError);
            allRead = false;
        }
    }
    return allRead;
}

} // namespace

void CheckImages()
{
    TRunState &run = Run();
    run.ImageLinked.resize(run.ImageNumbers.size());
    const DLLCalls::TSavedModule selection;
    for (const QString &entry : std::as_const(run.ImageHyperText)) {
        // The entry's first token: the link between its double quotes.
        const qsizetype open = entry.indexOf(u'"'), close = entry.indexOf(u'"', open + 1);
        const QString link = open < 0 ? entry.section(u' ', 0, 0) : entry.mid(open + 1, close < 0 ? -1 : close - open - 1);
        THT ht;
        if (!DLLCalls::HTGet(link, ht, NTS, 0, 1) || ht.NoteType != IMG)
            continue;
        bool matched = false;
        for (qsizetype i = 0; i < run.ImageNumbers.size(); ++i) {
            if (run.ImageNumbers[i] == ht.NoteNmbr) {
                run.ImageLinked[i] = true;
                matched = true;
            }
        }
        if (!matched)
            run.ImageErrors << "CheckImages Missing Image for hyperlink ->" + entry;
    }
    // Checked once: the end of the build checks the list again, which
    // would report the last paragraph's missing image a second time.
    run.ImageHyperText.clear();
}

void CheckImagesMissingHyperlinks()
{
    TRunState &run = Run();
    run.ImageLinked.resize(run.ImageNumbers.size());
    for (qsizetype i = 0; i < run.ImageNumbers.size(); ++i)
        if (!run.ImageLinked[i])
            run.ImageErrors << "CheckImagesMissingHyperlinks Missing Hyperlink for Image->"
                                   + QString::number(run.ImageNumbers[i]) + "<-";
}

void CollectImageHyperlinks(const QString &paragraph, int noteNumber)
{
    TRunState &run = Run();
    run.ImageHyperText.clear();
    QString copy = paragraph;
    copy.replace("\\@", "\\\\").remove("!!");
    const QString bold = QStringLiteral("\\\\");
    for (qsizetype from = copy.indexOf(bold); from >= 0;) {
        const qsizetype to = copy.indexOf(bold, from + 2);
        if (to < 0)
            break;
        QString s = copy.mid(from, to + 2 - from);
        const qsizetype at = s.indexOf(" @@ ");
        if (at >= 0)
            s = s.left(at).trimmed() + bold;
        bool digit = false;
        for (QChar c : s)
            digit = digit || c.isDigit();
        if (!s.contains(u'#') && !s.contains(u'"') && digit)
            run.ImageHyperText << u'"' + s + QStringLiteral("\" ") + QString::number(noteNumber - 1);
        from = copy.indexOf(bold, to + 2);
    }
}

bool ReadFileName(const QString &fileName, int &lastNote, TStrngLst *output, const QString &module, bool analytical,
                  int &previous)
{
    TSystemTools &t = Runner();
    BuildServices::Doevents();
    // The content check writes the finished notes to the run's output.
    Run().Output = output;
    TStringList noteLines;
    t.ErrorFileName = fileName;
    t.ErrorFileLineNo = 0;
    if (t.CancelFlg)
        return true;
    t.SysStatus("Processing " + fileName);
    TStrngLst *file = nullptr;
    if (!StrngLst::OpenList(fileName, StrngLst::ioInputText, file, StrngLst::kfPermanent)) {
        t.SysLog("Unable to Open Notes File " + fileName, miError);
        return false;
    }
    if (!isSoundText(fileName, file->Lines())) {
        t.CriticalError = true;
        StrngLst::CloseList(file);
        return false;
    }
    t.ErrorNoteNmbr = 0;
    t.ErrorNoteLineNo = 0;
    const int firstTextNote = skipsPreamble(Run().ModuleCode) ? 2 : 1;
    int current = 0, lineCount = 0, lineNumber = 0;
    bool indexNote = false;
    QString line;
    const auto fail = [&]() {
        if (file)
            StrngLst::CloseList(file);
        return false;
    };
    while (BMNoteLine::GetNoteLine(line, current, lineNumber, fileName, file, indexNote, analytical)) {
        ++lineCount;
        previous = current - 2;
        // Text before the first header of the first file belongs to no note
        // (in a later file it is a sequence error, below): the file is
        // damaged or holds no notes, and compiling it would lose the text and
        // leave the notes of its block empty.
        if (current == 0 && lastNote == 0 && !line.trimmed().isEmpty()) {
            t.SysLog("Not a Note File: text before the first note header in " + fileName + " Line Number: "
                         + QString::number(lineNumber) + " Note Line <" + line.trimmed().left(80) + ">",
                     miError);
            t.CriticalError = true;
            return fail();
        }
        if (current < lastNote) {
            t.SysLog("Note Sequence Error Previous: " + QString::number(lastNote) + " New: " + QString::number(current)
                         + " FileName " + fileName + " Line Number: " + QString::number(lineCount) + " Note Line <"
                         + line + ">",
                     miError);
            t.CriticalError = true;
            return fail();
        }
        if (current == lastNote) {
            if (current >= firstTextNote)
                noteLines.Add(line);
            continue;
        }
        // Each note is selected by its own header number (internal number
        // - 1): the note being finished by LastNote's, the new header by its
        // own, so that a selected note's text always follows its header.
        if (noteLines.Count() > 0 && IsSelectNote(lastNote - 1) && !finishNote(noteLines, lastNote, analytical))
            return fail();
        noteLines.Clear();
        if (IsSelectNote(current - 1) && !BMNoteLine::PutNoteLine(line, current, lastNote, output)) {
            t.SysLog("Error Writing Note " + fileName, miError);
            t.CriticalError = true;
            return fail();
        }
        t.ErrorNoteNmbr = current;
        t.ErrorNoteLineNo = t.ErrorFileLineNo;
        Run().HeadersRead.insert(current - 1);
        lastNote = current;
    }
    if (noteLines.Count() > 0) {
        if (noteLines[0].trimmed().isEmpty())
            noteLines.Delete(0);
        if (noteLines.Count() > 0 && IsSelectNote(lastNote - 1) && !finishNote(noteLines, lastNote, analytical))
            return false;
    }
    Q_UNUSED(module);
    return true;
}

bool CheckSequence(const QString &module)
{
    TSystemTools &t = Runner();
    const QString path = t.Working + module;
    TStrngLst *file = nullptr;
    if (!StrngLst::OpenList(path, StrngLst::ioInputText, file, StrngLst::kfPermanent)) {
        t.SysLog("Unable to Open Notes File " + path, miError);
        return false;
    }
    bool result = true;
    int expected = 0;
    QString line;
    while (StrngLst::GetLine(line, file)) {
        const QString head = line.left(5);
        if (head.size() < 5 || !std::all_of(head.begin(), head.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            continue;
        const int n = head.toInt();
        if (n % 5000 == 0)
            t.SysStatus("Sequence Check Processing " + QString::number(n));
        if (n != expected + 1) {
            t.SysLog("Sequence Error before note number: " + QString::number(n)
                         + ". Manually edit note with external text editor to correct.",
                     miError);
            t.CriticalError = true;
            result = false;
        }
        expected = n;
    }
    StrngLst::CloseList(file);
    return result;
}

void CreateDemoModule(const QString &module)
{
    TSystemTools &t = Runner();
    const QString path = t.Working + module;
    TStrngLst *out = nullptr, *in = nullptr;
    if (!StrngLst::OpenList(path + ".Tmp", StrngLst::ioOutputText, out, StrngLst::kfPermanent)) {
        t.SysLog("Unable to Open Notes File " + path + ".Tmp", miError);
        return;
    }
    if (!StrngLst::OpenList(path, StrngLst::ioInputText, in, StrngLst::kfPermanent)) {
        t.SysLog("Unable to Open Notes File " + path, miError);
        out->Lines().Clear();
        StrngLst::CloseList(out);
        QFile::remove(path + ".Tmp");
        return;
    }
    const qint64 limit = in->GetSize() * 5 / 100;
    qint64 total = 0;
    QString line;
    while (StrngLst::GetLine(line, in)) {
        total += line.size();
        QString probe = line;
        if (DLLNotes::IsHeader(probe) || total < limit)
            StrngLst::PutLine(line, out);
    }
    StrngLst::CloseList(in);
    const bool written = StrngLst::CloseList(out);
    if (written) {
        QFile::remove(path);
        QFile::rename(path + ".Tmp", path);
    }
}

void ListMissingVerses(const QString &folder, const QString &module)
{
    const QString path = folder + "Missing.Lst";
    QFile::remove(path);
    QStringList list;
    const int n = BMChkVrs::CheckForMissingVerses(module, list);
    if (n <= 0)
        return;
    BuildServices::SaveToFile(list, path);
    SysTool::SysLog("Missing Verses: " + QString::number(n) + " List stored in " + path, miWarning);
    for (const QString &line : list)
        SysTool::SysLog("Missing Verses: " + line, miWarning);
}

void FmtStats()
{
    const TRunState &run = Run();
    QStringList entries;
    for (int i = 0; i < run.OrphanTokens.size(); ++i)
        if (run.OrphanCounts[i] > 10)
            entries << QString::number(run.OrphanCounts[i] + 100000).right(5) + " <" + run.OrphanTokens[i] + ">";
    std::sort(entries.begin(), entries.end());
    for (const QString &entry : entries)
        SysTool::SysLog("~Orphan Token Summary: " + entry, miError);
}

bool BuildNotes()
{
    TSystemTools &t = Runner();
    ResetRun();
    TRunState &run = Run();
    QString abbreviation = t.ModuleName;
    if (abbreviation.endsWith(u'_'))
        abbreviation.chop(1);
    run.ModuleName = abbreviation;
    run.Analytical = Services::NoteContentChecks.IsAnalytical(t.ModuleName);

    if (isTheDefaultBible(abbreviation)) {
        t.SysLog("Cannot compile default Bible version, change default Bible to anything but " + abbreviation, miError);
        t.CriticalError = true;
        return false;
    }
    QFile::remove(t.Control + t.ModuleName + ".Log");
    deleteFastIndexFiles(t.Destination);
    t.SysLog("Build Notes Module Started", miStatus);
    t.CriticalError = false;
    if (!t.CheckFlg)
        QFile::remove(t.Destination + "Index.Dat");
    const QString setControl = BMBldMod::ModuleControlPath(abbreviation);
    if (QFileInfo::exists(setControl + "NewBkNms.Lst")) {
        QFile::remove(t.Control + "NewBkNms.Lst");
        QFile::copy(setControl + "NewBkNms.Lst", t.Control + "NewBkNms.Lst");
    }
    if (!BMBldMod::CreateVersionFile()) {
        t.CriticalError = true;
        return false;
    }
    const TDBControl &version = BuildServices::BuildRecord();
    const QString controlFolder = QFileInfo(setControl.chopped(1)).fileName();
    if (controlFolder.size() > 2)
        run.ModuleName = abbreviation = controlFolder.chopped(2);
    // The set's word-replacement list stands for the current module's: the
    // compile stages of the same run replace its words.
    BuildServices::LoadBuildReplaceList(BMBldMod::ModuleControlPath(abbreviation));
    run.ModuleCode = version.ModuleCode();
    run.NoteType = BuildServices::ModuleCodeToNoteType(run.ModuleCode);
    run.CaseSensitive = version.CaseSensitiveSearchesFlg();
    run.ReverseText = version.ReverseTextFlg();
    run.AlternateReadings = version.AlternateReadingsFlg();
    run.StrongsNumbers = version.StrongsNumbersFlg();
    run.CodePage = version.CodePage();
    run.TotalVerses = version.TotalVerses();
    run.FirstNTVerseBase = version.FirstNTVerseBase();
    t.ProcessGreekHebrewFlg = run.NoteType != GRK && run.NoteType != HEB;

    const QString workingPath = t.Working + t.ModuleName;
    TStrngLst *output = nullptr;
    if (!StrngLst::OpenList(workingPath, StrngLst::ioOutputText, output, StrngLst::kfPermanent)) {
        t.SysLog("Unable to Open Notes Destination " + workingPath, miError);
        t.CriticalError = true;
        return false;
    }
    output->SetCapacity(kWorkingFileCapacity);
    run.Output = output;
    t.SysLog("Create Module in " + workingPath, miStatus);
    bool result = true;
    t.Firstime = true;
    int lastNote = 0, previous = 0;
    t.StrongsCount = 0;
    t.BlankLines = 0;
    run.OrphanCheckState = 1;
    LettersFrequencyCountListInitialize(run.Letters);

    const QStringList files = Common::GetNoteFileNames(abbreviation);
    for (int i = 1; i < files.size(); ++i)
        addImage(files[i]);
    if (t.CheckFlg && run.NoteType == NTS && KyvTypes::UserVerseList.value(0) > 0
        && BuildServices::MessageBox("Only Check Notes in User Verse List?", "Check Module", true)) {
        run.Selective = true;
        InitialSelectNotes();
    }
    for (int i = 1; i < files.size(); ++i) {
        if (!Common::IsNoteTextFile(QFileInfo(files[i]).fileName(), run.NoteType))
            continue;
        if (!ReadFileName(files[i], lastNote, output, t.ModuleName, run.Analytical, previous))
            result = false;
        if (t.CancelFlg) {
            result = false;
            break;
        }
    }
    // Only a run that read every file whole can tell a note it never met.
    if (result && !run.Selective && !notesOfTheMapWereRead(files, abbreviation)) {
        t.CriticalError = true;
        result = false;
    }
    CheckImages();
    CheckImagesMissingHyperlinks();
    for (const QString &entry : run.ImageErrors)
        t.SysLog("~" + entry, miWarning);
    FmtStats();
    while (lastNote < run.TotalVerses) {
        ++lastNote;
        if (!StrngLst::PutLine(fiveDigits(lastNote), output)) {
            t.SysLog("Error Writing Note Output File " + t.Working, miError);
            result = false;
            break;
        }
    }
    const int lineCount = output->GetCount();
    const qint64 size = output->GetSize();
    run.Output = nullptr;
    if (!StrngLst::CloseList(output)) {
        t.SysLog("Error Writing Note Output File " + t.Working, miError);
        result = false;
    }
    if (t.CriticalError)
        result = false;
    if (result && run.NoteType == NTS)
        result = FmtNotes(t.ModuleName);
    if (!run.Selective && result) {
        if (run.NoteType == NTS)
            result = BuildNotesMap(t.ModuleName);
        if (result)
            result = CheckSequence(t.ModuleName);
    }
    BuildServices::BuildRecord().SetModuleCode(BibleFil::ConvertTextModuleCodeToModuleCode(run.ModuleCode));
    t.SysLog("Module Size - " + QString::number(size), miBoth);
    t.SysLog("Module Record Count - " + QString::number(lineCount), miBoth);
    BMTokens::WriteSortTokensToDisk(lineCount);
    if (QFileInfo::exists(t.Control + "SysLog.Fil")) {
        QFile::remove(t.Control + t.ModuleName + ".Log");
        QFile::rename(t.Control + "SysLog.Fil", t.Control + t.ModuleName + ".Log");
    }
    const bool noLower = LettersFrequencyCountListDisplay(setControl, run.Letters);
    // A set too small to compile is told so first: an empty one has no small
    // letters either, and asking for case-sensitive searches would send its
    // author the wrong way.
    const bool tooSmall = !run.Selective && size < 2048;
    if (tooSmall) {
        t.SysLog("BMBldNts: Module too Small to Compile " + t.ModuleName, miError);
        result = false;
    } else if (!run.CaseSensitive && !run.Selective && noLower) {
        IOLib::SignalContinue("Set module to CaseSensitive to compile correctly.");
        result = false;
    }
    ListMissingVerses(setControl, abbreviation);
    if (Services::CompileDialogQueries.IsDemoModule())
        CreateDemoModule(t.ModuleName);
    t.CriticalError = !result;
    return result;
}

void RegisterNoteBuilder()
{
    SysTool::RegisterBuilder(TProgram::pgBuildNotes, [](TSystemTools &) { BuildNotes(); });
}

} // namespace BMBldNts
