/*
 * Renumbers the note headers of a module's working file and builds a bit map of the notes that
 * hold text. FmtNotes lets IsInCompiledOrder choose between two writers; both read the working
 * file line by line into a ".Tmp" file, which then replaces it, and put the text under note 0
 * aside as the preamble. BuildNotesMap takes the header numbers as it finds them, so its bits
 * follow whatever order FmtNotes left. The verse totals, note type and module code come from the
 * shared Run() state, the folders from Runner().
 */
#include "builders/BMFmtNotes.h"

#include "builders/BMBldNts.h"
#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "core/SafeSave.h"
#include "core/StrngLstLineFiles.h"
#include "engine/DLLNotes.h"

#include <QFile>
#include <QVector>

namespace BMBldNts {

namespace {

using StrngLst::TStrngLst;

constexpr int kMapNotes = 99997;

QString fiveDigits(int n)
{
    return QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
}

// The header value of a working-file line, -1 for a text line.
int headerValue(const QString &line)
{
    QString probe = line;
    if (!DLLNotes::IsHeader(probe))
        return -1;
    // The header test also lets "@@@@@" and "-0001" through: the first fails the conversion and
    // the second converts to -1, so both are treated as text lines.
    bool ok = false;
    const int value = line.left(5).toInt(&ok);
    return ok ? value : -1;
}

// Logs its own failure, so callers simply return false. After success the caller has to close the
// list.
bool openInput(const QString &path, TStrngLst *&file)
{
    if (StrngLst::OpenList(path, StrngLst::ioInputText, file, StrngLst::kfPermanent))
        return true;
    SysTool::SysLog("Unable to Open Notes File " + path, miError);
    return false;
}

void progress(const char *what, int n)
{
    if (n % 5000 == 0)
        SysTool::SysStatus(QLatin1String(what) + QString::number(n));
}

// Notes in Bible order moved New Testament first: with c = T - F + 2, note n
// of the note files becomes n - c + 1 from c on, and n + F - 1 below c.
bool writeFromBibleOrder(const QString &path, TStrngLst *out, QStringList &preamble)
{
    const TRunState &run = Run();
    // With F = 23146 and T = 31102, c is 7958: notes 7958 to 31102 become 1 to 23145, and notes 1
    // to 7957 become 23146 to 31102.
    const int firstNT = run.FirstNTVerseBase, c = run.TotalVerses - firstNT + 2;
    TStrngLst *in = nullptr;
    if (!openInput(path, in))
        return false;
    QString line;
    int current = -1, last = 0;
    bool started = false;
    while (StrngLst::GetLine(line, in)) {
        const int h = headerValue(line);
        if (h >= 0) {
            current = h - 1;
            progress("Format Note Processing ", current);
            // Once a note reaches c, the rest of the file is copied, so the input has to be in
            // ascending order. Working header 07959 is note 7958 and goes out as 00001.
            if (current >= c) {
                started = true;
                last = current - c + 1;
                line = fiveDigits(last);
            }
        } else if (!started && current == 0 && !line.startsWith(u'0')) {
            preamble << line;
        }
        if (started)
            StrngLst::PutLine(line, out);
    }
    // Bare headers fill up to F - 1 when the notes end early, so that the second pass continues
    // the numbering at F.
    while (last < firstNT - 1)
        StrngLst::PutLine(fiveDigits(++last), out);
    StrngLst::CloseList(in);
    if (!openInput(path, in))
        return false;
    started = false;
    while (StrngLst::GetLine(line, in)) {
        const int h = headerValue(line);
        // Note 0 does not set started, which keeps the preamble out of the output. The loop stops
        // at c because the first pass has written everything from there on.
        if (h >= 0 && h - 1 > 0) {
            if (h - 1 >= c)
                break;
            last = h - 1 + firstNT - 1;
            line = fiveDigits(last);
            started = true;
        }
        if (started)
            StrngLst::PutLine(line, out);
    }
    // If no note lay below c, last still holds its value from the first pass, and the whole range
    // up to T is filled with bare headers.
    while (last < run.TotalVerses)
        StrngLst::PutLine(fiveDigits(++last), out);
    StrngLst::CloseList(in);
    return true;
}

bool writeKeepingNumbers(const QString &path, TStrngLst *out, QStringList &preamble)
{
    TStrngLst *in = nullptr;
    if (!openInput(path, in))
        return false;
    QString line;
    int current = -1;
    while (StrngLst::GetLine(line, in)) {
        const int h = headerValue(line);
        if (h >= 0) {
            current = h - 1;
            line = fiveDigits(current);
            progress("Format Note Processing ", current);
        }
        // Header 00001 has just been turned into "00000"; the test for a leading "0" keeps it out
        // of the preamble.
        if (current != 0)
            StrngLst::PutLine(line, out);
        else if (!line.startsWith(u'0'))
            preamble << line;
    }
    StrngLst::CloseList(in);
    return true;
}

} // namespace

bool IsInCompiledOrder(int firstNTVerse, int totalVerses, TModuleCode code)
{
    if (firstNTVerse == 1)
        return true;
    // A Bible text becomes a Bible, read verse by verse in Bible order: its
    // note files, numbered New Testament first, are always reordered.
    if (code == mcBibleText)
        return false;
    // A commentary is read in commentary numbering. F - 1 counts the verses
    // before the New Testament, the larger part of any Bible: the note files
    // are numbered as the engine reads them.
    return firstNTVerse - 1 > totalVerses - firstNTVerse + 1;
}

bool FmtNotes(const QString &module)
{
    TSystemTools &t = Runner();
    const QString path = t.Working + module;
    TStrngLst *out = nullptr;
    if (!StrngLst::OpenList(path + ".Tmp", StrngLst::ioOutputText, out, StrngLst::kfPermanent)) {
        t.SysLog("Unable to Open Notes File " + path + ".Tmp", miError);
        return false;
    }
    QStringList preamble;
    const bool read = IsInCompiledOrder(Run().FirstNTVerseBase, Run().TotalVerses, Run().ModuleCode)
                          ? writeKeepingNumbers(path, out, preamble)
                          : writeFromBibleOrder(path, out, preamble);
    if (!read) {
        // The partial output is dropped and its file removed; the working file has not been
        // touched yet.
        out->Lines().Clear();
        StrngLst::CloseList(out);
        QFile::remove(path + ".Tmp");
        return false;
    }
    // The swap is tried only after a successful close, so an output that failed to close cannot
    // replace the working file.
    if (!StrngLst::CloseList(out) || !SafeSave::SwapIntoPlace(path + ".Tmp", path)) {
        t.SysLog("Unable to Open Notes File " + path + ".Tmp", miError);
        return false;
    }
    if (!preamble.isEmpty() && Run().ModuleCode != mcNonStdBibleText
        && BuildServices::SaveToFile(preamble, t.Destination + "Copyrite.Dat"))
        t.TargetFilesWrittenThisRun << QStringLiteral("Copyrite.Dat");
    return true;
}

bool BuildNotesMap(const QString &module)
{
    TSystemTools &t = Runner();
    const TRunState &run = Run();
    const QString path = t.Working + module;
    TStrngLst *in = nullptr;
    if (!openInput(path, in))
        return false;
    QVector<bool> flags(kMapNotes + 1, false);
    int current = -1;
    bool hasText = false;
    // Settles the note just read, so it runs at the next header and once more after the last line.
    // The range check drops note 0 and the -1 that stands before the first header.
    const auto flag = [&]() {
        const int at = run.NoteType == TPC ? current - 1 : current;
        if (hasText && at >= 1 && at <= kMapNotes)
            flags[at] = true;
    };
    QString line;
    while (StrngLst::GetLine(line, in)) {
        const QString head = line.left(5);
        bool numeric = head.size() == 5;
        for (QChar c : head)
            numeric = numeric && c >= u'0' && c <= u'9';
        if (numeric) {
            flag();
            current = head.toInt();
            hasText = false;
            // A line of exactly one blank is not text; a note made up of such lines stays
            // unflagged.
            progress("Build Map Processing ", current);
        } else if (line != QLatin1String(" ")) {
            hasText = true;
        }
    }
    flag();
    StrngLst::CloseList(in);

    const int total = run.NoteType == NTS ? run.TotalVerses : kMapNotes;
    const int length = run.NoteType == NTS ? 31102 : run.NoteType == GRK ? 5999 : run.NoteType == HEB ? 8853 : kMapNotes;
    // Rounds up to whole bytes: 7957 verses need 995, which for NTS are then padded with zero
    // bytes to the 3888 that 31102 bits take.
    QByteArray map((std::min(total, kMapNotes) + 7) / 8, '\0');
    for (int n = 1; n <= total && n <= kMapNotes; ++n)
        if (flags[n])
            map[(n - 1) / 8] = char(map[(n - 1) / 8] | (0x80 >> ((n - 1) % 8)));
    if (map.size() < (length + 7) / 8)
        map.append(QByteArray((length + 7) / 8 - map.size(), '\0'));
    const QString mapPath = path + ".Map";
    if (!SafeSave::ReplaceFile(mapPath, map)) {
        t.SysLog("Unable to Open Notes Map File " + mapPath, miError);
        return false;
    }
    if (run.ModuleCode == mcNotes || run.ModuleCode == mcXrefs || run.ModuleCode == mcThemes)
        SafeSave::ReplaceFile(t.Destination + "Index.Dat", map);
    QFile::remove(mapPath);
    return true;
}

} // namespace BMBldNts
