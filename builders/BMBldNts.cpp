/*
 * Holds the run state that the note builder's routines share, turns note numbers into verses and
 * references, logs errors with their place and counts the characters of a text. ResetRun comes
 * first in a run; selection, numbering and logging then read the state through Run(). ErrorLog
 * relies on the file and note positions kept in the runner while the files are read. The letter
 * counts are gathered line by line and written out together at the end.
 */
#include "builders/BMBldNts.h"

#include "compiler/BMToken.h"
#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"
#include "engine/BibleDat.h"
#include "engine/DLLNotes.h"

#include <QFile>
#include <algorithm>

namespace BMBldNts {

namespace {

TRunState &state()
{
    static TRunState run;
    return run;
}

QString hex4(int code)
{
    // 10 gives "000A" and 8217 gives "2019".
    return QStringLiteral("%1").arg(code, 4, 16, QLatin1Char('0')).toUpper();
}

// How a character stands between "<" and ">" in "Letters.Lst".
QString shown(int code)
{
    if (code == 10)
        return QStringLiteral("{LF}");
    if (code == 13)
        return QStringLiteral("{CR}");
    if (code < 32)
        return QStringLiteral("*");
    return QString(QChar(code));
}

} // namespace

TRunState &Run()
{
    return state();
}

void ResetRun()
{
    // Assigns into the one object, so references taken from Run() earlier stay valid and see the
    // reset fields.
    state() = TRunState();
}

TSystemTools &Runner()
{
    if (!SystemTools)
        BuildServices::Signal("BMBldNts: no tool runner");
    return *SystemTools;
}

void InitialSelectNotes()
{
    TRunState &run = Run();
    run.Selection.fill(false, kSelectableVerses + 1);
    const TVerseListArray &list = KyvTypes::UserVerseList;
    // The first element is the count and the verses follow: {2, 5, 9} selects verses 5 and 9. The
    // loop is bounded by the list's size too, and the first verse out of range ends it.
    const int count = list.isEmpty() ? 0 : list[0];
    for (int i = 1; i <= count && i < list.size(); ++i) {
        const int verse = list[i];
        if (verse < 1 || verse > kSelectableVerses)
            break;
        run.Selection[verse] = true;
    }
}

bool IsSelectNote(int noteNumber)
{
    const TRunState &run = Run();
    if (!run.Selective)
        return true;
    const int verse = DLLNotes::NoteMapHeaderNoToNoteNmbr(NTS, 0, noteNumber);
    return verse >= 1 && verse <= kSelectableVerses && verse < run.Selection.size() && run.Selection[verse];
}

int NoteVerse(int internalNumber)
{
    const TDBControl &bible = BuildServices::AssociatedBibleRecord();
    const int total = bible.TotalVerses(), firstNT = bible.FirstNTVerseBase();
    // Notes are numbered from the New Testament on, with the Old Testament after it. d is the
    // header number and c the first one that falls in the Old Testament. With 100 verses and the
    // New Testament starting at 81, c is 21: headers 1 to 20 give verses 81 to 100, and headers 21
    // to 100 give verses 1 to 80.
    const int c = total - firstNT + 2, d = internalNumber - 1;
    return d >= c ? d - c + 1 : d + firstNT - 1;
}

QString NoteReference(int internalNumber)
{
    // Note 0 is the set's preamble, which belongs to no verse.
    if (Run().NoteType != NTS || internalNumber < 2)
        return QString();
    return BuildServices::VrsToRef(BuildServices::AssociatedBibleRecord(), NoteVerse(internalNumber), 1);
}

void ErrorLog(const QString &text, TToolsMessageType level)
{
    TSystemTools &t = Runner();
    if (level == miError)
        ++t.FormattingErrors;
    const int offset = t.ErrorFileLineNo - t.ErrorNoteLineNo;
    QString line = text + " At - File: " + t.ErrorFileName + "-" + QString::number(t.ErrorFileLineNo);
    if (Run().NoteType == NTS) {
        // The note as its file's header names it: the internal number less one.
        line += "; Note: " + QStringLiteral("%1").arg(std::max(t.ErrorNoteNmbr - 1, 0), 5, 10, QLatin1Char('0')) + "-"
            + QString::number(offset);
        const int verse = NoteVerse(t.ErrorNoteNmbr);
        const QString reference = NoteReference(t.ErrorNoteNmbr);
        // Without a reference there is no verse to attach the error to, so it goes to the log
        // alone.
        if (!reference.isEmpty()) {
            line += "; " + reference;
            BMToken::AddEditError(verse, offset, text);
            BuildServices::AppendErrorVerse(verse);
        }
    } else {
        line += "; Note: " + QString::number(t.ErrorNoteNmbr - 1) + "-" + QString::number(offset);
        BMToken::AddEditError(t.ErrorNoteNmbr - 1, offset, text);
    }
    t.SysLog(line, level);
}

void LettersFrequencyCountListInitialize(TLetters &letters)
{
    letters.Count.fill(0, 65536);
    letters.First.fill(QString(), 65536);
}

void LettersFrequencyCountListIncrement(TLetters &letters, const QString &line, const QString &location)
{
    if (letters.Count.size() != 65536)
        LettersFrequencyCountListInitialize(letters);
    const auto count = [&](const QString &text) {
        for (int i = 0; i < text.size(); ++i) {
            const int code = text[i].unicode();
            if (letters.Count[code] == 0) {
                // The first occurrence is shown in its line with the character between arrows: "b"
                // in "Abc" gives "<A->b<-c>". A line end is spelled out, as real breaks would
                // split the entry.
                const QString marked = text == QLatin1String("\r\n")
                    ? QStringLiteral("{LF}{CR}>")
                    : text.left(i) + "->" + text[i] + "<-" + text.mid(i + 1) + ">";
                letters.First[code] = "\r\n   " + location + "\r\n   <" + marked;
            }
            ++letters.Count[code];
        }
    };
    count(line);
    // Each line also counts one line end, which the line itself does not carry; a line that is
    // just the line end is not counted twice.
    if (line != QLatin1String("\r\n"))
        count(QStringLiteral("\r\n"));
}

bool LettersFrequencyCountListDisplay(const QString &folder, const TLetters &letters)
{
    QStringList list, plain, fontsMap, plainFonts;
    bool noLower = true;
    for (int code = 0; code < letters.Count.size(); ++code) {
        const int n = letters.Count[code];
        if (n == 0)
            continue;
        const QChar c(code);
        if (code >= 32 && UniCode::IsLower(c))
            noLower = false;
        const QString numbers = QString::number(code) + " $" + hex4(code) + " Count: " + QString::number(n) + " "
            + UniCode::CharacterTypeToString(c);
        const QString first = letters.First[code].isEmpty() ? QString() : " First Occurance at " + letters.First[code];
        // A combining mark would join the "<" before it, so a star stands in its place.
        const bool mark = c.category() == QChar::Mark_NonSpacing;
        list << (mark ? QStringLiteral("<*>") : "<" + shown(code) + ">") + " #" + numbers + first;
        plain << numbers;
        if (code > 127) {
            fontsMap << QString(c) + " " + QString::number(code) + " " + hex4(code) + " * XXXX";
            plainFonts << QString::number(code) + " " + hex4(code) + " * XXXX";
        }
    }
    list << QStringLiteral("Fonts.Map") << fontsMap
         << QStringLiteral("{---------- List repeated without displaying the charcters ----------}") << plain
         << plainFonts;
    BuildServices::SaveToFile(list, folder + "Letters.Lst");
    return noLower;
}

void LettersFrequencyCountList(const QStringList &lines, const QString &folder)
{
    // Counts into its own object and leaves the current run's letters alone. Line numbers in the
    // locations start at 0.
    TLetters letters;
    LettersFrequencyCountListInitialize(letters);
    for (int i = 0; i < lines.size(); ++i)
        LettersFrequencyCountListIncrement(letters, lines[i], "Line: " + QString::number(i));
    LettersFrequencyCountListDisplay(folder, letters);
}

} // namespace BMBldNts
