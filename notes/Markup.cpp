/*
 * Keeps marked-up copies of Bible verses in one system note set and converts their text between
 * stored, external and working forms. A verse's note is divided into sections, each headed by a
 * version's abbreviation; reading cuts out one section, and writing replaces it and leaves the
 * others. Marking a selection turns the text into the working form, finds the places by counting
 * displayed characters, inserts the codes and turns the text back. The display routines drop the
 * parts the options leave out. The system set's number is shared through one cached variable.
 */
#include "notes/Markup.h"

#include "core/CommonNoteSets.h"
#include "core/KyvTypes.h"
#include "core/StrngLst.h"
#include "core/WinSysLog.h"
#include "engine/BibleDat.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNoteControl.h"
#include "engine/DLLCalls.h"
#include "engine/DLLNotes.h"
#include "engine/DLLVrsn.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QStringList>

#include <array>

namespace Markup {

namespace {

// A registered list for the length of a scope.
class TScopedList {
public:
    explicit TScopedList(const QString &owner) : owner_(owner), list_(StrngLst::TStringListCreate(owner)) {}
    ~TScopedList() { StrngLst::TStringListFreeAndNil(owner_, list_); }
    TScopedList(const TScopedList &) = delete;
    TScopedList &operator=(const TScopedList &) = delete;
    TStringList &operator*() const { return *list_; }
    TStringList *get() const { return list_; }
    TStringList *operator->() const { return list_; }

private:
    QString owner_;
    TStringList *list_;
};

// The system set's number as last found, -1 when unknown. Read it through SystemMarkupNotePtr,
// which checks it against the catalogue first.
TNotePtr systemMarkupPtr = -1;

// IsHeader compares exactly four characters, so the mark's length and that number have to agree.
const QString HeaderMark = QStringLiteral("&*& ");
const QString AlternateMarker = QStringLiteral("\\\\II\\\\");

// The codes of the style and colour table, by index; "\cf18 " (which ends a
// colour inside bold text) follows them so that it is measured as a code too.
const std::array<QString, 30> &CodeTable()
{
    static const std::array<QString, 30> table = [] {
        std::array<QString, 30> t;
        const char *styles[] = {"\\\\", "\\\\\\$", "\\\\\\!", "\\_", "\\@", "\\$", "\\!", "\\%", "\\~", "\\^", "\\;"};
        for (int i = 0; i < StyleCount; ++i)
            t[i] = QString::fromLatin1(styles[i]);
        // Colours 1 to 17 fill entries 11 to 27. The blank is part of the code and keeps "\cf1 "
        // from matching the start of "\cf17 ".
        for (int k = 1; k <= 17; ++k)
            t[10 + k] = QStringLiteral("\\cf%1 ").arg(k);
        t[28] = QStringLiteral("\\.");
        t[29] = ColourEndInBold;
        return t;
    }();
    return table;
}

// The abbreviation of a catalogued Bible version; empty otherwise.
QString VersionAbr(TNoteType NoteType, TNotePtr NotePtr)
{
    if (NoteType != VSN)
        return {};
    const BibleFil::TModuleLookup entry(NoteType, NotePtr);
    return entry ? entry->GetModuleAbr() : QString();
}

// Checks by abbreviation, because a remembered number may belong to another set once the catalogue
// has changed.
bool IsSystemMarkupEntry(TNotePtr NotePtr)
{
    if (NotePtr < 0)
        return false;
    const BibleFil::TModuleLookup entry(NTS, NotePtr);
    return entry && BibleFil::CompareModuleAbr(entry->GetModuleAbr(), SystemMarkupAbr) == 0;
}

// Removes the section that begins at Header's line: up to the next header
// line that is not the same header, or to the end.
void RemoveSection(TStringList &Lines, const QString &Header)
{
    const int start = FindHeader(Header, Lines);
    if (start < 0)
        return;
    int end = start + 1;
    // A repeat of the same header does not end the section, so doubled sections that follow each
    // other go together.
    while (end < Lines.Count() && !(IsHeader(Lines[end]) && Lines[end] != Header))
        ++end;
    for (int i = end - 1; i >= start; --i)
        Lines.Delete(i);
}

// The mark after the bracket tells a Strong's number from ordinary brackets.
// ConvertMarkupToUnicode puts it there, so text has to pass through that first.
bool IsStrongsTagOpen(const QString &Text, qsizetype Index)
{
    return Index + 1 < Text.size() && (Text[Index] == u'<' || Text[Index] == u'(') && Text[Index + 1] == StrongsMark;
}

QString RemoveStrongsNumbers(QString Text)
{
    // The "\!" codes go first, then each tag with one blank before it, so "God \!<430>\! made",
    // with the mark after the "<", becomes "God made".
    Text.remove(QStringLiteral("\\!"));
    qsizetype from = 0;
    while (from < Text.size()) {
        qsizetype open = -1;
        for (qsizetype i = from; i + 1 < Text.size(); ++i)
            if (IsStrongsTagOpen(Text, i)) {
                open = i;
                break;
            }
        if (open < 0)
            break;
        const QChar closer = Text[open] == u'<' ? u'>' : u')';
        const qsizetype close = Text.indexOf(closer, open + 2);
        if (close < 0)
            break;
        const qsizetype start = open > 0 && Text[open - 1] == u' ' ? open - 1 : open;
        Text.remove(start, close - start + 1);
        from = start;
    }
    return Text;
}

QString RemoveFootnotes(QString Text)
{
    qsizetype open;
    while ((open = Text.indexOf(u'{')) >= 0) {
        const qsizetype close = Text.indexOf(u'}', open);
        if (close < 0)
            break;
        // One blank after the brace goes too: "word {note} next" becomes "word next".
        const qsizetype end = close + 1 < Text.size() && Text[close + 1] == u' ' ? close + 2 : close + 1;
        Text.remove(open, end - open);
    }
    return Text;
}

// Alternate readings come as three markers: the text from the middle marker
// through the last goes, and the first marker with the character after it.
QString RemoveAlternateReadings(QString Text)
{
    // Works from the right in groups of three. With M for the marker, "M oneM twoM end" first
    // loses "M twoM", then the first M and its blank, and leaves "one end". Fewer than three
    // markers are left alone.
    qsizetype last = Text.lastIndexOf(AlternateMarker);
    while (last >= 0) {
        // lastIndexOf counts a negative start from the end, so a marker at index 0 has to stop the
        // search here.
        const qsizetype middle = last > 0 ? Text.lastIndexOf(AlternateMarker, last - 1) : -1;
        const qsizetype first = middle > 0 ? Text.lastIndexOf(AlternateMarker, middle - 1) : -1;
        if (middle < 0 || first < 0)
            break;
        Text.remove(middle, last + AlternateMarker.size() - middle);
        Text.remove(first, qMin<qsizetype>(AlternateMarker.size() + 1, Text.size() - first));
        last = first > 0 ? Text.lastIndexOf(AlternateMarker, first - 1) : -1;
    }
    return Text;
}

bool IsLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

} // namespace

// ------------------------------------------------------------------ codes

QString StyleCode(int Index)
{
    return Index >= 0 && Index < 29 ? CodeTable()[Index] : QString();
}

QString ColourOpenCode(int Colour) { return QStringLiteral("\\cf%1 ").arg(Colour + 1); }

QString BuildHeader(const QString &ModuleAbr) { return HeaderMark + ModuleAbr; }

bool IsHeader(const QString &Line) { return Line.left(4) == HeaderMark; }

int FindHeader(const QString &Header, const TStringList &Lines)
{
    for (int i = 0; i < Lines.Count(); ++i)
        if (Lines[i] == Header)
            return i;
    return -1;
}

QString ConvertMarkupToUnicode(const QString &Text)
{
    QString text = Text;
    text.replace(QStringLiteral("~cf"), QString(QChar(StoredColourEscape)) + QStringLiteral("cf"));
    const QString mark = QString(QChar(StrongsMark));
    text.replace(QStringLiteral("\\!<"), QStringLiteral("\\!<") + mark);
    text.replace(QStringLiteral("\\!("), QStringLiteral("\\!(") + mark);
    // Text that already had its mark now has two. Making them one lets the same text be converted
    // again without change, as when FormatMarkupVerseText is given text from ReadAnnotatedText.
    text.replace(mark + mark, mark);
    return text;
}

void ConvertMarkupToUnicode(TStringList &Lines)
{
    for (int i = 0; i < Lines.Count(); ++i)
        Lines.Put(i, ConvertMarkupToUnicode(Lines[i]));
}

// Applied on writing, so the stored note holds the escape in place of the backslash of colour
// codes. ReadAnnotatedText does not turn it back; ConvertAnnotatedTextToExternalRTFFormat does.
QString ConvertAnnotatedTextToInternalRTFFormat(const QString &Text)
{
    QString text = Text;
    return text.replace(QStringLiteral("\\cf"), QString(QChar(StoredColourEscape)) + QStringLiteral("cf"));
}

QString ConvertAnnotatedTextToExternalRTFFormat(const QString &Text)
{
    if (!Text.contains(QChar(StoredColourEscape)))
        return Text;
    QString text = Text;
    return text.replace(QString(QChar(StoredColourEscape)) + QStringLiteral("cf"), QStringLiteral("\\cf"));
}

namespace {
// External and working forms; the alternate-reading marker goes first, as it
// is made of bold codes.
const std::array<std::pair<QString, QChar>, 8> &WorkingForms()
{
    // Each marker becomes one character, so counting and inserting cannot land inside it. The
    // Strong's openers include the mark, so a bracket without it is not turned into a marker.
    static const std::array<std::pair<QString, QChar>, 8> forms = {{
        {AlternateMarker, QChar(wfAlternate)},
        {QStringLiteral("\\!<") + QChar(StrongsMark), QChar(wfStrongsOpen)},
        {QStringLiteral(">\\!"), QChar(wfStrongsClose)},
        {QStringLiteral("\\!(") + QChar(StrongsMark), QChar(wfStrongsOpenAlt)},
        {QStringLiteral(")\\!"), QChar(wfStrongsCloseAlt)},
        {QStringLiteral("{"), QChar(wfFootnoteOpen)},
        {QStringLiteral("}"), QChar(wfFootnoteClose)},
        {QStringLiteral("\\."), QChar(wfParagraph)},
    }};
    return forms;
}
} // namespace

QString ConvertToInternalFormat(const QString &Text)
{
    // One pass from the left, so that a two-character code is never split
    // into a marker: in "\\." (bold, then a full stop) the "\." is not a
    // paragraph code.
    QString text;
    text.reserve(Text.size());
    const QStringView view(Text);
    for (qsizetype i = 0; i < view.size();) {
        bool matched = false;
        for (const auto &[external, working] : WorkingForms()) {
            if (view.mid(i).startsWith(external)) {
                text += working;
                i += external.size();
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        // An unmatched backslash takes the next character with it, so the brace in "\{" is not
        // read as a footnote. A backslash at the very end goes alone.
        const qsizetype step = view[i] == u'\\' && i + 1 < view.size() ? 2 : 1;
        text += view.mid(i, step);
        i += step;
    }
    return text;
}

// The working characters must not occur in the text itself, or they would come out as markers.
QString ConvertToExternalFormat(const QString &Text)
{
    QString text = Text;
    for (const auto &[external, working] : WorkingForms())
        text.replace(working, external);
    return text;
}

// -------------------------------------------------------------- positions

int RtfCodeSize(const QString &Text, int Position)
{
    // Positions count from 1 here and in the routines below. Position has to be the start of a
    // code: one character into "\\." the rest would match "\.".
    if (Position < 1 || Position > Text.size() || Text[Position - 1] != u'\\')
        return -1;
    const QStringView rest = QStringView(Text).mid(Position - 1);
    // The first match wins, so the four-character "\\\$" is measured as "\\" and then "\$", 2 + 2.
    // This lets IsTextBolded count its bold part.
    for (const QString &code : CodeTable())
        if (rest.startsWith(code))
            return int(code.size());
    return -1;
}

// Turns a count of displayed characters into the position after them. In "\\ab" a Count of 1 gives
// 4: the code moves the position to 3 without counting, then "a" counts one. A Count of 0 gives 1,
// which may be the start of a code.
int GetSelStart(const QString &Text, int Count)
{
    int position = 1;
    int counted = 0;
    while (position <= Text.size() && counted < Count) {
        const QChar c = Text[position - 1];
        if (IsLineEnd(c) || c == wfParagraph) {
            ++position;
        } else if (c == wfAlternate) {
            counted += 2;
            ++position;
        } else if (const int size = RtfCodeSize(Text, position); size > 0) {
            position += size;
        } else {
            ++counted;
            ++position;
        }
    }
    return position;
}

// Moves on from Position past line ends, footnote and alternate markers, Strong's numbers and
// codes. With nothing left it returns length + 1, which MarkText tests for.
int GetNextTextCharacter(const QString &Text, int Position)
{
    int position = qMax(Position, 1);
    const int length = int(Text.size());
    while (position <= length) {
        const QChar c = Text[position - 1];
        if (IsLineEnd(c) || c == wfFootnoteOpen || c == wfFootnoteClose || c == wfAlternate) {
            ++position;
        } else if (c == wfStrongsOpen || c == wfStrongsOpenAlt) {
            ++position;
            while (position <= length && (Text[position - 1].isDigit() || Text[position - 1] == wfStrongsClose ||
                                          Text[position - 1] == wfStrongsCloseAlt))
                ++position;
        } else if (c == u'\\') {
            const int size = RtfCodeSize(Text, position);
            position += size > 0 ? size : 2;
        } else {
            return position;
        }
    }
    return length + 1;
}

int FindTextBeforeInsert(const QString &Text, int From, int To)
{
    return qMin(GetNextTextCharacter(Text, From), To);
}

// Bold codes switch on and off, so an odd number before Count means bold is on: true for "\\ab" at
// 4, false for "\\ab\\c" at 7.
bool IsTextBolded(const QString &Text, int Count)
{
    int bold = 0, boldUnderlined = 0;
    int position = 1;
    while (position < Count && position <= Text.size()) {
        const int size = RtfCodeSize(Text, position);
        if (size > 0) {
            const QStringView code = QStringView(Text).mid(position - 1, size);
            if (code == CodeTable()[0])
                ++bold;
            else if (code == CodeTable()[3])
                ++boldUnderlined;
            position += size;
        } else {
            ++position;
        }
    }
    return bold % 2 == 1 || boldUnderlined % 2 == 1;
}

// Encloses the selected text in the codes of a style, or of a colour when Colour is 0 or more.
// SelStart and SelLength count displayed characters, SelStart from 0. Text comes back unchanged
// when the selection is empty or no text to mark is found.
QString MarkText(const QString &Text, int SelStart, int SelLength, int Style, int Colour)
{
    QString text = ConvertToInternalFormat(Text);
    const int length = int(text.size());
    if (SelLength <= 0 || length == 0)
        return Text;
    // start and end are the positions of the first and the last selected character: in "abcdef"
    // with SelStart 2 and SelLength 3 they are 3 ("c") and 5 ("e").
    int start = FindTextBeforeInsert(text, GetSelStart(text, SelStart), length + 1);
    int end = FindTextBeforeInsert(text, GetSelStart(text, SelStart + SelLength - 1), length + 1);
    if (start > length || end < start)
        return Text;
    if (end > length)
        end = length;
    // When the selection ends between two blanks, its last blank stays outside the marking.
    if (end < length && text[end - 1] == u' ' && text[end] == u' ')
        --end;
    const QString open = Colour >= 0 ? ColourOpenCode(Colour) : StyleCode(Style);
    const QString close = Colour >= 0 ? ColourEnd : StyleCode(Style);
    // Read before anything is inserted; end + 1 takes in the codes up to the last selected
    // character.
    const QString lastClose = Colour >= 0 && IsTextBolded(text, end + 1) ? ColourEndInBold : close;

    // The runs of codes inside the selection, as [first, after) positions.
    QList<QPair<int, int>> runs;
    for (int p = start + 1; p < end;) {
        if (RtfCodeSize(text, p) <= 0) {
            ++p;
            continue;
        }
        int q = p;
        while (q < end && RtfCodeSize(text, q) > 0)
            q += RtfCodeSize(text, q);
        runs.append({p, q});
        p = q;
    }
    // From the end backwards, so that earlier positions stay valid.
    text.insert(end, lastClose);
    // The marking is closed before each run and opened again after it: marking all of "ab\@cd"
    // with "\$" gives "\$ab\$\@\$cd\$". The reopening goes in first because it lies further right.
    for (qsizetype r = runs.size() - 1; r >= 0; --r) {
        const auto [first, after] = runs[r];
        text.insert(after - 1, open);
        // A blank before the run stays outside the closed part, unless it is the first selected
        // character.
        const int closeAt = first - 1 > start && text[first - 2] == u' ' ? first - 1 : first;
        text.insert(closeAt - 1, close);
    }
    text.insert(start - 1, open);
    QString result = ConvertToExternalFormat(text);
    result.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    result.replace(u'\r', u' ');
    result.replace(u'\n', u' ');
    return result;
}

// -------------------------------------------------------------- the store

TNotePtr SystemMarkupNotePtr()
{
    if (IsSystemMarkupEntry(systemMarkupPtr))
        return systemMarkupPtr;
    systemMarkupPtr = -1;
    if (const BibleFil::TModuleLookup entry(SystemMarkupAbr, BibleFil::TModuleLookup::AnyEntry);
        entry && entry->GetModuleNoteType() == NTS)
        systemMarkupPtr = entry->GetModuleNotePtr();
    return systemMarkupPtr;
}

void ResetSystemMarkupNotePtr() { systemMarkupPtr = -1; }

bool IsSystemMarkup(TNoteType NoteType, TNotePtr NotePtr)
{
    return NoteType == NTS && IsSystemMarkupEntry(NotePtr);
}

bool ReadAnnotatedText(TNoteType NoteType, TNotePtr NotePtr, int Verse, TStringList &Lines)
{
    const QString abbr = VersionAbr(NoteType, NotePtr);
    // Lines stays untouched when there is no version or no system set; later failures empty it.
    const TNotePtr set = abbr.isEmpty() ? -1 : SystemMarkupNotePtr();
    if (set < 0)
        return false;
    Lines.Clear();
    QString noteHeader;
    if (!DLLNotes::NoteTextRead(NTS, set, Verse, noteHeader, Lines)) {
        Lines.Clear();
        return false;
    }
    const int header = FindHeader(BuildHeader(abbr), Lines);
    if (header < 0) {
        Lines.Clear();
        return false;
    }
    // The header and all above it go, then everything from the next header on, which leaves this
    // version's section.
    for (int i = header; i >= 0; --i)
        Lines.Delete(i);
    for (int i = 0; i < Lines.Count(); ++i)
        if (IsHeader(Lines[i])) {
            while (Lines.Count() > i)
                Lines.Delete(Lines.Count() - 1);
            break;
        }
    ConvertMarkupToUnicode(Lines);
    return !Lines.IsEmpty();
}

bool WriteAnnotatedText(TNoteType NoteType, TNotePtr NotePtr, int Verse, const TStringList &Lines)
{
    const QString abbr = VersionAbr(NoteType, NotePtr);
    const TNotePtr set = abbr.isEmpty() ? -1 : SystemMarkupNotePtr();
    if (set < 0)
        return false;
    TScopedList markup(QStringLiteral("Markup.WriteAnnotatedText:MarkUp"));
    QString noteHeader;
    // A note that cannot be read is treated as empty, so the first markup of a verse starts one.
    if (!DLLNotes::NoteTextRead(NTS, set, Verse, noteHeader, *markup))
        markup->Clear();
    const QString header = BuildHeader(abbr);
    const int before = markup->Count();
    RemoveSection(*markup, header);
    // Empty text with an old section still has to be written, since that is how markup is deleted.
    const bool removed = markup->Count() != before;

    QStringList parts;
    for (int i = 0; i < Lines.Count(); ++i)
        parts << Lines[i];
    QString line = parts.join(u' ');
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    line = ConvertAnnotatedTextToInternalRTFFormat(line.trimmed());
    if (line.isEmpty() && !removed)
        return true; // nothing to add and nothing to take away
    if (!line.isEmpty()) {
        markup->Add(header);
        markup->Add(line);
    }
    const QString stamp = DLLNotes::CreateNoteTimeStamp(QDateTime::currentDateTime());
    return DLLNotes::NoteTextWrite(NTS, set, Verse, *markup, stamp, false, true);
}

bool IsMarkupOnText(TNoteType NoteType, TNotePtr NotePtr, int Verse, TStringList *Lines)
{
    if (NoteType != VSN)
        return false;
    DLLCalls::TSavedModule saved;
    if (Lines)
        return ReadAnnotatedText(NoteType, NotePtr, Verse, *Lines);
    TScopedList lines(QStringLiteral("Markup.IsMarkupOnText:Lines"));
    return ReadAnnotatedText(NoteType, NotePtr, Verse, *lines);
}

void CreateAnnotatedTextControlSet()
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return;
    // Only a missing set is created. The control file is written before the folder is catalogued,
    // and a failure of either is logged and ends the work.
    const bool present = BibleFil::TModuleLookup(SystemMarkupAbr, BibleFil::TModuleLookup::AnyEntry).Found();
    if (!present) {
        TNoteControl control;
        BibleFil::InitNotesCtl(control);
        control.ModuleAbr = SystemMarkupAbr;
        control.ModuleCode = mcNotes;
        control.NoteType = BibleFil::ModuleCodeToNoteType(mcNotes);
        control.AssociatedBibleVersion.clear();
        control.Title = SystemMarkupTitle;
        const QString path = KyvTypes::UDPath + SystemMarkupAbr;
        const QString controlFile =
            path + QStringLiteral("00/") + BibleFil::GetModuleSuffix(control.NoteType) + QStringLiteral("03000");
        if (!BibleFil::SaveNotesCtl(controlFile, control)) {
            WinSys::StartupLog(QStringLiteral("Markup.CreateAnnotatedTextControlSet: cannot write ") + controlFile);
            return;
        }
        if (!catalogue->AddModuleFromNoteControlData(control, path)) {
            catalogue->EndAccess();
            WinSys::StartupLog(QStringLiteral("Markup.CreateAnnotatedTextControlSet: cannot catalogue ") + path);
            return;
        }
        catalogue->SetModuleSelected(false);
        catalogue->EndAccess();
    }
    SystemMarkupNotePtr();
}

// ---------------------------------------------------------------- display

QString FormatMarkupVerseText(const QString &Text, TDataBaseOptions Options, const TVersionFlags &Flags)
{
    // The last two characters are the end-of-verse code: what is removed
    // comes from the verse before it.
    const QString converted = ConvertMarkupToUnicode(Text);
    const qsizetype bodyLength = qMax<qsizetype>(0, converted.size() - 2);
    QString text = converted.left(bodyLength);
    // Each kind of addition goes only when the version has it and the options leave it out.
    if (Flags.StrongsNumbers && !Options.Contains(dbStrongs))
        text = RemoveStrongsNumbers(text);
    if (Flags.FootNotes && !Options.Contains(dbFootNotes))
        text = RemoveFootnotes(text);
    if (Flags.AlternateReadings && !Options.Contains(dbVariants))
        text = RemoveAlternateReadings(text);
    // The "{*}" is added after RemoveFootnotes, which would otherwise take it for a footnote.
    return text + QStringLiteral(" {*}") + converted.mid(bodyLength);
}

// The type and pointer passed are ignored: the flags come from the version MdsPtr points to at the
// time of the call. Without one they keep their defaults.
QString FormatMarkupVerseText(TNoteType, TNotePtr, const QString &Text, TDataBaseOptions Options)
{
    TVersionFlags flags;
    if (DLLVrsn::MdsPtr && DLLVrsn::MdsPtr->Version) {
        const TDBControl &version = *DLLVrsn::MdsPtr->Version;
        flags.StrongsNumbers = version.StrongsNumbersFlg();
        flags.FootNotes = version.FootNotesFlg();
        flags.AlternateReadings = version.AlternateReadingsFlg();
    }
    return FormatMarkupVerseText(Text, Options, flags);
}

} // namespace Markup
