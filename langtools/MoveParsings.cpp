/*
 * Compares a reworked analytical note with its reference note and handles the parsing markers that
 * a move of parsing groups leaves behind. The compare looks both modules up by abbreviation,
 * formats the two notes while their brace groups are protected, and pairs their literal lines
 * until the first difference. It writes its findings into the caller's lines, and the next compare
 * takes them out again before it starts. The marker functions are plain string functions that keep
 * no state between calls.
 */
#include "langtools/MoveParsings.h"

#include "core/StrngLstFiles.h"
#include "core/debug.h"
#include "engine/BibleFil.h"
#include "engine/DLLNotes.h"
#include "notes/AutoFormat.h"
#include "notes/BasicEdLines.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"
#include "search/Analytical.h"

#include <QFile>

namespace MoveParsings {

namespace {

const QString MarkerStart = QStringLiteral("*■");
const QString CompareLinePrefix = QStringLiteral("»» ");
const QChar Mark(0x25A0);
// "!!" is set aside under this character while the punctuation is fixed.
const QChar DoubleBang(0xE021);

// One character replaces one character, so a position found in the blanked text is also valid in
// the unblanked one. The marker deletion and the compare both rely on this.
QString Blanked(const QString &s)
{
    QString t = s;
    t.replace(u'_', u' ');
    return t;
}

struct TModule {
    bool Found = false;
    TNoteType NoteType = ntUndefined;
    TNotePtr NotePtr = TNotePtrNone;
};

TModule FindModule(const QString &abbreviation)
{
    TModule module;
    const BibleFil::TModuleLookup entry(abbreviation, BibleFil::TModuleLookup::AnyEntry);
    module.Found = entry.Found();
    if (module.Found) {
        module.NoteType = entry->GetModuleNoteType();
        module.NotePtr = entry->GetModuleNotePtr();
    }
    return module;
}

// Brace protection, then the note formatter, then the braces restored.
QStringList FormatProtected(const TModule &module, int verse, const QStringList &lines)
{
    TStringList work;
    work.SetLines(ProtectBraces(lines));
    AutoFmt::FormatNote(module.NoteType, module.NotePtr, verse, work);
    return RestoreBraces(work.ToQStringList());
}

// A working file that cannot be written is reported; the compare goes on.
void Save(const QStringList &lines, const QString &name)
{
    TStringList file;
    file.SetLines(lines);
    StrngLst::SaveToFile(file, debug::DebugPathAndFileName(name), true);
}

} // namespace

bool MoveParsingsIsDone(const QString &line)
{
    // The search from index 1 skips a brace that opens the line. In "word {N} {§x}" the brace at 5
    // comes before the comment at 9, so the result is true. In "word {§x}" both searches stop at
    // 5, and a comment's own brace does not count.
    const qsizetype comment = line.indexOf(QStringLiteral("{§"));
    const qsizetype brace = line.indexOf(u'{', 1);
    return brace >= 1 && (comment < 0 || brace < comment);
}

QString ParsingMarker(const QString &text)
{
    const qsizetype at = text.indexOf(MarkerStart);
    return at < 0 ? QString() : text.mid(at, 3);
}

QString MoveParsingDeleteMarkerFromCopyText(const QString &text)
{
    if (!text.left(3).contains(u'{'))
        return text;
    QString t = text.trimmed();
    const qsizetype at = t.indexOf(MarkerStart);
    if (at >= 0)
        t.remove(at, ParsingMarker(t).size());
    return u' ' + t;
}

QString MoveParsingDeleteFootNoteMarkers(const QString &moved, const QString &whole)
{
    QString m = moved.trimmed();
    if (!m.contains(u'{'))
        return whole;
    // The closing brace is dropped so that the search text ends with the group's content, whatever
    // follows it in the whole note.
    if (m.endsWith(u'}')) {
        m.chop(1);
        m = m.trimmed();
    }
    const QString marker = ParsingMarker(m);
    if (marker.isEmpty())
        return whole;
    const qsizetype at = Blanked(whole).indexOf(Blanked(m));
    if (at < 0)
        return whole;
    QString result = whole;
    // The marker's offset inside the moved text is added to where that text was found. With "{*■1
    // N}" moved and "a_b {*■1 N}" as the whole, the match is at 4 and the marker at offset 1, so
    // three characters go from 5 and "a_b { N}" remains.
    result.remove(at + m.indexOf(MarkerStart), marker.size());
    return result;
}

int MoveParsingsSetRange(int first, int last, bool ask, QList<int> &list)
{
    list.clear();
    bool useList = false;
    if (ask) {
        Platform::TDialogRequest request;
        request.Type = Platform::TDialogType::Confirmation;
        request.Caption = QStringLiteral("Verse Range");
        request.Text = QStringLiteral("Instead of verse range, use User Verse list?");
        request.Buttons = Platform::dbYes | Platform::dbNo;
        request.DefaultButton = Platform::dbNo;
        useList = Platform::Dialogs().Show(request) == Platform::dbYes;
    }
    if (useList) {
        // Element 0 of the program's verse lists is their count.
        const TVerseListArray &user = KyvTypes::UserVerseList;
        // The stored count is capped at the elements that really follow element 0, so the loop
        // cannot read past the end.
        const int count = user.isEmpty() ? 0 : qMin<int>(user[0], int(user.size()) - 1);
        for (int k = 1; k <= count; ++k)
            list.append(user[k]);
    } else {
        for (int verse = first; verse <= last; ++verse)
            list.append(verse);
    }
    return int(list.size()) - 1;
}

QStringList ProtectBraces(const QStringList &lines)
{
    // Joining first lets a group run across lines. "{a b" and "c}" become the single line
    // "{a$b$$c}", because CR and LF each turn into "$". Breaks outside braces survive and are
    // split again at the end.
    QString text = lines.join(QStringLiteral("\r\n"));
    int depth = 0;
    for (QChar &c : text) {
        if (c == u'{')
            ++depth;
        else if (c == u'}')
            depth = qMax(0, depth - 1);
        else if (depth > 0 && (c == u' ' || c == u'\r' || c == u'\n'))
            c = u'$';
    }
    return text.split(QStringLiteral("\r\n"));
}

QStringList RestoreBraces(const QStringList &lines)
{
    QString text = lines.join(QStringLiteral("\r\n"));
    // The pairs must be replaced before the single "$", or a protected line break would come back
    // as two blanks.
    text.replace(QStringLiteral("$$"), QStringLiteral("\r\n"));
    text.replace(u'$', u' ');
    return text.split(QStringLiteral("\r\n"));
}

void FixParsingLines(QStringList &lines)
{
    // The replacements run in this order on the whole line. The marks go first, so "word ■,"
    // becomes "word ," and then "word,".
    static const QList<QPair<QString, QString>> table = {
        {QStringLiteral("■"), QString()},
        {QStringLiteral("•"), QString()},
        {QStringLiteral("“ "), QStringLiteral("“")},
        {QStringLiteral("‘ "), QStringLiteral("‘")},
        {QStringLiteral(" ”"), QStringLiteral("”")},
        {QStringLiteral(" ’"), QStringLiteral("’")},
        {QStringLiteral(" ,"), QStringLiteral(",")},
        {QStringLiteral(" :"), QStringLiteral(":")},
        {QStringLiteral(" ;"), QStringLiteral(";")},
        {QStringLiteral(" ."), QStringLiteral(".")},
        {QStringLiteral(" !"), QStringLiteral("!")},
        {QStringLiteral(" ?"), QStringLiteral("?")},
        {QStringLiteral("_GK"), QStringLiteral(" GK")},
        {QStringLiteral("_KTZ"), QStringLiteral(" KTZ")},
        {QStringLiteral("\\!\\!"), QStringLiteral("\\! \\!")},
        {QStringLiteral("} \u00EF\u00BF\u00BD"), QStringLiteral("}\u00EF\u00BF\u00BD")},
        {QStringLiteral("}{"), QStringLiteral("} {")},
    };
    for (QString &line : lines) {
        // Without this step the " !" entry would also remove the blank before "!!".
        line.replace(QStringLiteral("!!"), QString(DoubleBang));
        for (const auto &[from, to] : table)
            line.replace(from, to);
        line.replace(DoubleBang, QStringLiteral("!!"));
    }
}

void DeleteParsingsMarkup(QStringList &lines)
{
    // The empty line that a compare puts before its lines goes with them, so
    // that repeated compares do not pile up empty lines.
    for (qsizetype k = lines.size() - 1; k >= 0; --k) {
        // Walking backwards keeps the indexes of the lines still to be visited valid after a
        // removal.
        if (!lines[k].startsWith(CompareLinePrefix))
            continue;
        lines.removeAt(k);
        if (k > 0 && lines[k - 1].isEmpty())
            lines.removeAt(--k);
    }
}

bool IsAnalyticalParsings(TNoteType noteType, TNotePtr notePtr)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return false;
    bool result = false;
    if (catalogue->FindModuleType(noteType, notePtr))
        result = catalogue->GetModuleAbr().compare(CompareModule, Qt::CaseInsensitive) == 0;
    // Access is ended whether or not the module was found; the abbreviation is read before that.
    catalogue->EndAccess();
    return result;
}

// The early returns come before the caller's lines are touched. After them, markup from an earlier
// compare is removed even when the notes match.
bool AnalyticalParsingsCompare(QStringList &lines, int verse)
{
    const TModule reference = FindModule(ReferenceModule);
    if (!reference.Found)
        return true;
    QString header;
    TStringList note;
    if (!DLLNotes::NoteTextRead(reference.NoteType, reference.NotePtr, verse, header, note) || note.Count() == 0)
        return true;
    QStringList original = FormatProtected(reference, verse, note.ToQStringList());

    const TModule edited = FindModule(CompareModule);
    if (!edited.Found)
        return true;
    DeleteParsingsMarkup(lines);
    // Joining, protecting and formatting work on a copy, so the caller's lines keep their own
    // layout.
    QStringList copy = lines;
    BasicEd::LineJoin(copy);
    copy = ProtectBraces(copy);
    FixParsingLines(copy);
    TStringList work;
    work.SetLines(copy);
    AutoFmt::FormatNote(edited.NoteType, edited.NotePtr, verse, work);
    copy = RestoreBraces(work.ToQStringList());
    BasicEd::LineJoin(copy);
    // The first clean-up ran while blanks inside braces were "$" and could not match entries such
    // as " ,". This second pass reaches them now that they are blanks again.
    FixParsingLines(copy);

    Save(original, OriginalFileName);
    Save(copy, CompareFileName);

    // Each side's literal lines are paired from its own first literal line: the
    // word lines above them may wrap into a different number of lines (a note
    // whose parsings the editor has not yet updated), which says nothing about
    // the literal translation compared here.
    const int start = qMax(0, Analytical::StartOfLiteral(copy));
    const int literal = qMax(0, Analytical::StartOfLiteral(original));
    for (int k = start; k < copy.size(); ++k) {
        const int referenceLine = literal + (k - start);
        const QString c = Blanked(copy[k]);
        // A reference line past the end counts as empty, so an empty line of the copy matches it.
        const QString r = referenceLine < original.size() ? Blanked(original[referenceLine]) : QString();
        if (c == r)
            continue;
        // For "the man" against "the men" the scan stops at 5, and the reference line becomes "the
        // m■en".
        const qsizetype common = qMin(c.size(), r.size());
        qsizetype at = 0;
        while (at < common && c[at] == r[at])
            ++at;
        // A line that is the other with more text differs at its first extra character.
        while (original.size() <= referenceLine)
            original.append(QString());
        original[referenceLine].insert(at, Mark);
        // This empty line sets the block off from the note, and DeleteParsingsMarkup removes it
        // together with the prefixed lines.
        lines.append(QString());
        for (int j = literal; j < original.size(); ++j)
            lines.append(CompareLinePrefix + original[j]);
        return false;
    }
    // The working files are deleted on a match; after a difference they stay in the debug folder.
    QFile::remove(debug::DebugPathAndFileName(OriginalFileName));
    QFile::remove(debug::DebugPathAndFileName(CompareFileName));
    return true;
}

void InitializationMoveParsings() {}
void FinalizationMoveParsings() {}

} // namespace MoveParsings
