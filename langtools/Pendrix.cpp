/*
 * Rewrites nested parentheses in the entries of one lexicon module and logs the entries whose
 * brackets do not match. FixThayers drives the work: it reads an entry, has
 * CheckForBalancedBrackets vet it, lets RepairNoteBrackets change it, and writes it back only when
 * a bracket changed. Check and repair both skip characters that OriginalRuns marks as Greek or
 * Hebrew, and both count lines and paragraphs as they walk, so that their messages can name a
 * place.
 */
#include "langtools/Pendrix.h"

#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/StrngLstFiles.h"
#include "core/WinSysLog.h"
#include "core/debug.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLNotes.h"
#include "platform/StringList.h"
#include "search/GrkHeb.h"
#include "search/GrkHebText.h"

namespace Pendrix {

namespace {

const QString Break = QStringLiteral("\r\n");
const QString Opening = QStringLiteral("([<«");
const QString Closing = QStringLiteral(")]>»");

QString TextOf(const QStringList &lines) { return lines.join(Break); }

// Whether each character lies inside a Greek or Hebrew run.
QList<bool> OriginalRuns(const QString &text)
{
    // The positions passed are 1-based, hence i + 1, and one state variable goes through all
    // calls, so the text has to be walked from its start without gaps.
    QList<bool> inside(text.size(), false);
    bool state = false;
    for (int i = 0; i < text.size(); ++i)
        inside[i] = GrkHebText::IsInGreekOrHebrew(text, i + 1, state);
    return inside;
}

QString Where(int paragraph, int line) { return QStringLiteral(" Paragraph ") + QString::number(paragraph) + QStringLiteral(" Line No: ") + QString::number(line); }

} // namespace

bool IsEndOfParagraph(const QString &text, int position)
{
    return text.mid(position, 4) == Break + Break;
}

void IncrementLineAndParagraphNumbers(const QString &text, int position, int &line, int &paragraph)
{
    if (text.mid(position, 2) != Break)
        return;
    ++line;
    if (IsEndOfParagraph(text, position))
        ++paragraph;
}

bool CheckForBalancedBrackets(const QStringList &lines, int number, QStringList &errors)
{
    const QString text = TextOf(lines);
    const QList<bool> inside = OriginalRuns(text);
    const QString note = QStringLiteral("Note: ") + QString::number(number);
    int left = 0, right = 0, depth = 0, line = 1, paragraph = 1;
    for (int i = 0; i < text.size(); ++i) {
        // Tested before the counters move, so a message names the line on which the paragraph
        // ends, not the next one.
        if (IsEndOfParagraph(text, i)) {
            if (left != right) {
                errors << note + QStringLiteral(" Unmatched Brackets Error Left=") + QString::number(left) + QStringLiteral(" Right=")
                              + QString::number(right) + Where(paragraph, line);
                return false;
            }
            // depth needs no reset: it equals left minus right, and the two were just found equal.
            left = right = 0;
        }
        IncrementLineAndParagraphNumbers(text, i, line, paragraph);
        if (inside[i])
            continue;
        if (text[i] == u'(') {
            ++left;
            ++depth;
        } else if (text[i] == u')') {
            ++right;
            // Equal totals are not enough: ")a(" has one of each, but its first character takes
            // depth to -1 and is reported here.
            if (--depth < 0) {
                errors << note + QStringLiteral(" Incorrect Depth of Brackets Error Left=") + QString::number(left)
                              + QStringLiteral(" Right=") + QString::number(right) + Where(paragraph, line);
                return false;
            }
        }
    }
    if (left != right) {
        errors << note + QStringLiteral(" Unmatched Brackets Error Left=") + QString::number(left) + QStringLiteral(" Right=")
                      + QString::number(right) + QStringLiteral(" Line No: ") + QString::number(line);
        return false;
    }
    return true;
}

bool RepairNoteBrackets(QStringList &lines, int number, QStringList &errors)
{
    const QString original = TextOf(lines);
    QString text = original;
    // Worked out once on the unchanged text. It stays valid because each replacement swaps one
    // character for one, so positions do not shift.
    const QList<bool> inside = OriginalRuns(text);
    const QString note = QStringLiteral("Note: ") + QString::number(number);
    int depth = 0, line = 1, paragraph = 1;
    for (int i = 0; i < text.size(); ++i) {
        IncrementLineAndParagraphNumbers(original, i, line, paragraph);
        if (inside[i])
            continue;
        if (text[i] == u'(') {
            ++depth;
            if (depth <= 4) {
                // In "(a (b) c)" the second bracket opens depth 2 and becomes "[", its partner
                // "]", giving "(a [b] c)".
                text[i] = Opening[depth - 1];
            } else {
                text[i] = u'$';
                errors << note + QStringLiteral(" More than ") + QString::number(depth) + QStringLiteral(" layers of nested brackets")
                              + Where(paragraph, line) + QStringLiteral(" Position: ") + QString::number(i + 1);
            }
        } else if (text[i] == u')') {
            // FixThayers does not get here with such a note, since the balance check has already
            // refused it; other callers get false and unchanged lines.
            if (depth == 0) {
                // At most 30 characters ending with the bracket: for i = 40 it takes 11 to 40, for
                // i = 5 just 0 to 5. A line break shows as "\n".
                QString shown = original.mid(std::max(0, i - 29), std::min(i + 1, 30));
                shown.replace(u'\r', u'\\').replace(u'\n', u'n');
                errors << QString::number(depth) + QStringLiteral(" <??") + shown;
                errors << note + QStringLiteral(" Close Bracket Error BracketDepth=") + QString::number(depth) + Where(paragraph, line)
                              + QStringLiteral(" Position: ") + QString::number(i + 1);
                return false;
            }
            text[i] = depth <= 4 ? Closing[depth - 1] : QChar(u'$');
            --depth;
        }
    }
    if (text == original)
        return false;
    lines = text.split(Break);
    return true;
}

bool CheckTRParsingsWithTR1995() { return false; }

bool FixThayers()
{
    bool found = false;
    TNoteType noteType = ntUndefined;
    TNotePtr notePtr = TNotePtrNone;
    if (const BibleFil::TModuleLookup entry(QStringLiteral("_Thayer"), BibleFil::TModuleLookup::AnyEntry); entry) {
        found = true;
        noteType = entry->GetModuleNoteType();
        notePtr = entry->GetModuleNotePtr();
    }
    if (!found) {
        IOLib::SignalContinue(QStringLiteral("Thayer Module not found"));
        return false;
    }
    QStringList errors;
    bool ok = true;
    for (int number = 1; number <= 5624 && ok; ++number) {
        QString header;
        TStringList note;
        if (!DLLNotes::NoteTextRead(noteType, notePtr, number, header, note)) {
            IOLib::SignalContinue(QStringLiteral("Unable to read note: ") + QString::number(number));
            ok = false;
            break;
        }
        if (note.Count() == 0)
            continue;
        // Conversion alone does not cause a write: RepairNoteBrackets compares against the
        // converted text, and only a changed bracket makes it return true.
        GrkHeb::ConvertUnicodeToKyvGreekHebrew(note, QStringLiteral("FixThayers"), true);
        QStringList lines = note.ToQStringList();
        // A bracket error or an unchanged note only skips the write; ok stays true, so such
        // entries do not make the function fail.
        if (!CheckForBalancedBrackets(lines, number, errors) || !RepairNoteBrackets(lines, number, errors))
            continue;
        TStringList repaired;
        repaired.SetLines(lines);
        if (!DLLNotes::NoteTextWrite(noteType, notePtr, number, repaired, WinSys::Now().toString(QStringLiteral("yyyy/MM/dd hh:mm")), false, true)) {
            IOLib::SignalContinue(QStringLiteral("Unable to write note: ") + QString::number(number));
            ok = false;
        }
    }
    if (!errors.isEmpty()) {
        const QString path = debug::DebugPathAndFileName(QStringLiteral("Errors.Txt"));
        TStringList list;
        list.SetLines(errors);
        StrngLst::SaveToFile(list, path, true);
        IOLib::SignalContinue(QStringLiteral("Errors in <") + path + u'>');
    }
    DLLCalls::ShutDownAllDatabases();
    return ok;
}

} // namespace Pendrix
