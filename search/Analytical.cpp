#include "search/Analytical.h"

#include "core/Common.h"
#include "core/CommonMarkup.h"
#include "core/IOLibSignal.h"
#include "core/StrPos.h"
#include "engine/BibleFil.h"
#include "engine/DLLNotes.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"
#include "search/AnalyticalSymbols.h"
#include "search/GreekParsing.h"
#include "search/GrkHeb.h"

#include <algorithm>
#include <vector>

namespace Analytical {

namespace {

const QString kItalic = QStringLiteral("\\@");
const QString kStrongsOpen = QStringLiteral("\\!<"), kStrongsClose = QStringLiteral(">\\!");
const QString kVerbOpen = QStringLiteral("\\!("), kVerbClose = QStringLiteral(")\\!");
constexpr int kLargestGreekStrongs = 5624;
constexpr int kFirstNTVerse = 23146;

QString ModuleName(TNoteType noteType, TNotePtr notePtr)
{
    return BibleFil::BibleCtl ? BibleFil::BibleCtl->Name(noteType, notePtr) : QString();
}

bool IsCatalogueName(const QString &abbreviation, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        if (BibleFil::CompareModuleAbr(abbreviation, QLatin1String(name)) == 0)
            return true;
    return false;
}

// Whether Line holds Marker outside "\@" italics.
bool HasMarkerOutsideItalics(const QString &line, const QString &marker)
{
    bool italic = false;
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        if (line[i] != u'\\')
            continue;
        if (line[i + 1] == u'@')
            italic = !italic;
        else if (!italic && line[i + 1] == marker[1])
            return true;
        ++i;
    }
    return false;
}

QStringList Words(const QString &text) { return text.split(u' ', Qt::SkipEmptyParts); }

QString Collapse(const QString &text) { return Common::RemoveExcessBlanks(text); }

// The text between Open and the first Close after it, with both; empty
// without Open; a missing Close is reported with Message.
QString Bracketed(const QString &line, const QString &open, const QString &close, const QString &message,
                  const QString &context)
{
    const qsizetype start = line.indexOf(open);
    if (start < 0)
        return QString();
    const qsizetype end = line.indexOf(close, start + open.size());
    if (end < 0) {
        IOLib::SignalContinue(message + line + QStringLiteral("> Tag:") + context);
        return QString();
    }
    return line.mid(start, end + close.size() - start);
}

int ToInt(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? n : -1;
}

// The reading's line: trimmed, "!!" removed; empty for other lines.
QString ReadingLine(const QString &line)
{
    if (!IsGreekOrHebrewLine(line))
        return QString();
    return StrPos::Trim(line).remove(QStringLiteral("!!"));
}

QString EmptyPairIsEmpty(const QString &reading) { return reading.size() == 4 ? QString() : reading; }

struct TParsingSources {
    TParsingNoteReader Reader;
    TParsingLookUp LookUp;
};
TParsingSources &Sources()
{
    static TParsingSources sources;
    return sources;
}
QStringList &ParsingNotes()
{
    static QStringList notes;
    return notes;
}
bool &ParsingNotesRead()
{
    static bool read = false;
    return read;
}
QList<TParsing> &ParsingCache()
{
    static QList<TParsing> cache;
    return cache;
}
int &FootnoteNumber()
{
    static int number = 0;
    return number;
}

} // namespace

// ---- module names

bool IsAnalytical(const QString &abbreviation)
{
    return IsCatalogueName(abbreviation, {"_Analytical", "Analytical", "_AnalyticalCompare"});
}
bool IsAnalytical(TNoteType noteType, TNotePtr notePtr) { return IsAnalytical(ModuleName(noteType, notePtr)); }

bool IsLiteral(const QString &abbreviation)
{
    return IsCatalogueName(abbreviation, {"_Literal", "Literal", "LiteralBasicMobile"});
}
bool IsLiteral(TNoteType noteType, TNotePtr notePtr) { return IsLiteral(ModuleName(noteType, notePtr)); }

bool IsAnalyticalOrLiteral(TNoteType noteType, TNotePtr notePtr)
{
    const QString name = ModuleName(noteType, notePtr);
    return IsAnalytical(name) || IsLiteral(name);
}

bool IsInAnalyticalGroup(const QString &abbreviation)
{
    static const QStringList names = {"Analytical", "Literal", "LiteralBasicMobile", "AnaEngHeb", "AnaHebEng",
                                      "AnaHebConcise", "AnaGrkEng", "AnaEngGrk", "AnaGrkConcise"};
    const QString name = abbreviation.startsWith(u'_') && abbreviation != QStringLiteral("_LiteralBasicMobile")
                             ? abbreviation.mid(1)
                             : abbreviation;
    return names.contains(name);
}
bool IsInAnalyticalGroup(TNoteType noteType, TNotePtr notePtr)
{
    return IsInAnalyticalGroup(ModuleName(noteType, notePtr));
}

// ---- lines and sections

bool IsGreekLine(const QString &line) { return HasMarkerOutsideItalics(line, GrkHeb::GreekMarker); }
bool IsHebrewLine(const QString &line) { return HasMarkerOutsideItalics(line, GrkHeb::HebrewMarker); }
bool IsGreekOrHebrewLine(const QString &line) { return IsHebrewLine(line) || IsGreekLine(line); }

int StartOfLiteral(const QStringList &lines)
{
    for (int k = int(lines.size()) - 1; k >= 0; --k) {
        if (lines[k].contains(u'»'))
            continue;
        if (IsGreekOrHebrewLine(lines[k]))
            return k + 1;
    }
    return -1;
}

bool GetAnalyticalText(const QStringList &lines, QStringList &out)
{
    out.clear();
    const int start = StartOfLiteral(lines);
    if (start < 0)
        return false;
    out = lines.mid(0, start);
    return !out.isEmpty();
}

bool GetOriginalText(const QStringList &lines, QStringList &out)
{
    QStringList analytical;
    GetAnalyticalText(lines, analytical);
    out.clear();
    for (const QString &line : analytical)
        if (IsGreekOrHebrewLine(Collapse(line)))
            out.append(line);
    return !out.isEmpty();
}

bool GetLiteralFromAnalytical(QStringList &lines, QStringList &out)
{
    out.clear();
    const int start = StartOfLiteral(lines);
    if (start < 0)
        return false;
    for (int k = start; k < lines.size(); ++k) {
        lines[k].replace(u'_', u' ');
        out.append(lines[k]);
    }
    return !out.isEmpty();
}

namespace {
// The title lines: from a line holding "«" to the next one holding "»".
QList<bool> TitleLines(const QStringList &lines)
{
    QList<bool> title(lines.size(), false);
    bool inTitle = false;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        if (lines[k].contains(u'«'))
            inTitle = true;
        title[k] = inTitle;
        if (lines[k].contains(u'»'))
            inTitle = false;
    }
    return title;
}
} // namespace

bool GetLiteralTitle(const QStringList &lines, QStringList &out)
{
    out.clear();
    const QList<bool> title = TitleLines(lines);
    for (qsizetype k = 0; k < lines.size(); ++k)
        if (title[k])
            out.append(lines[k]);
    return !out.isEmpty();
}

bool GetLiteralBody(const QStringList &lines, QStringList &out)
{
    out.clear();
    const QList<bool> title = TitleLines(lines);
    for (qsizetype k = 0; k < lines.size(); ++k)
        if (!title[k])
            out.append(lines[k]);
    return !out.isEmpty();
}

// ---- one line

namespace {
QString OriginalTextForLine(const QString &line, const QString &marker, const QString &report, const QString &context)
{
    QString token = Words(line).value(0);
    const qsizetype start = token.indexOf(marker);
    if (start < 0)
        return QString();
    token = token.mid(start);
    if (token.count(marker) != 2)
        IOLib::SignalContinue(report + line + QStringLiteral(" Tag: ") + context);
    return token;
}
} // namespace

QString GetOriginalGreekTextForLine(const QString &line, const QString &context)
{
    return OriginalTextForLine(line, GrkHeb::GreekMarker,
                               QStringLiteral("Analytical.GetOriginalGreekTextForLine Corrupted Greek for Line <"), context);
}

QString GetOriginalHebrewTextForLine(const QString &line, const QString &context)
{
    return OriginalTextForLine(line, GrkHeb::HebrewMarker,
                               QStringLiteral("Analytical.GetOriginalHebrewTextForLine Corrupted Hebrew for Line <"),
                               context)
        .replace(u'_', u' ');
}

QString GetLiteralTextForLine(const QString &line, const QString &)
{
    if (!IsGreekOrHebrewLine(line))
        return QString();
    const QStringList words = Words(line);
    QStringList english;
    for (qsizetype k = 1; k < words.size(); ++k) {
        if (words[k].startsWith(kStrongsOpen) || words[k].startsWith(u'{'))
            break;
        english.append(words[k]);
    }
    return Collapse(english.join(u' ').replace(QStringLiteral(" _ "), QStringLiteral(" ")));
}

QString GetEnglishTranslationForGreekLine(const QString &line)
{
    const QString trimmed = StrPos::TrimLeft(line);
    const qsizetype afterToken = trimmed.indexOf(u' ');
    if (afterToken < 0)
        return QString();
    qsizetype strongs = trimmed.indexOf(kStrongsOpen, afterToken);
    if (strongs < 0)
        strongs = trimmed.size();
    return StrPos::Trim(trimmed.mid(afterToken, strongs - afterToken));
}

QString GetStrongsNumber(const QString &line, const QString &context)
{
    return Bracketed(line, kStrongsOpen, kStrongsClose,
                     QStringLiteral("Analytical.GetStrongsNumber Corrupted Strongs Number Line <"), context);
}
QString GetStrongsNumberEx(const QString &line, const QString &context)
{
    return GetStrongsWithoutMarkups(GetStrongsNumber(line, context));
}
int GetStrongsNumberInt(const QString &line, const QString &context) { return ToInt(GetStrongsNumberEx(line, context)); }

QString GetVerbParsingNumber(const QString &line, const QString &context)
{
    return Bracketed(line, kVerbOpen, kVerbClose,
                     QStringLiteral("Analytical.GetVerbParsingNumber Corrupted Verb Parsing Number Line <"), context);
}
QString GetVerbParsingNumberEx(const QString &line, const QString &context)
{
    return GetStrongsWithoutMarkups(GetVerbParsingNumber(line, context));
}
int GetVerbParsingNumberInt(const QString &line, const QString &context)
{
    return ToInt(GetVerbParsingNumberEx(line, context));
}

QString GetStrongsWithoutMarkups(const QString &text)
{
    QString s = text;
    for (QChar &c : s)
        if (c == u'\\' || c == u'!' || c == u'<' || c == u'>' || c == u'(' || c == u')')
            c = u' ';
    return StrPos::Trim(s);
}

bool IsVerb(const QString &line, const QString &context) { return GetVerbParsingNumberInt(line, context) > 0; }
bool IsGreekVerb(int number) { return number > kLargestGreekStrongs; }
bool IsNTVerse(int verse) { return verse >= kFirstNTVerse; }

namespace {
bool IsOneOf(const QString &number, std::initializer_list<int> numbers)
{
    const int n = ToInt(GetStrongsWithoutMarkups(number));
    return std::find(numbers.begin(), numbers.end(), n) != numbers.end();
}
} // namespace

bool IsGreekAoristImperative(const QString &number)
{
    return IsOneOf(number, {5628, 5634, 5640, 5645, 5649, 5653, 5657, 5663, 5669, 5676, 5682});
}
bool IsGreekAoristInfinitive(const QString &number)
{
    return IsOneOf(number, {5629, 5635, 5641, 5646, 5650, 5658, 5664, 5670, 5677, 5683});
}
bool IsGreekAoristSubjunctive(const QString &number)
{
    return IsOneOf(number, {5632, 5638, 5643, 5647, 5652, 5655, 5661, 5667, 5672, 5680, 5686});
}

QString GetParsingsForLine(const QString &line, const QString &context)
{
    const qsizetype brace = line.indexOf(u'{');
    if (brace < 0)
        return QString();
    QString s = RemoveTarvelHebrewParsings(DeleteCommentFootnotes(line.mid(brace)));
    if (s.count(u'{') != s.count(u'}')) {
        IOLib::SignalContinue(QStringLiteral("Analytical.GetParsingsForLine Unmatched Parsing Markers for Line <") + line +
                              QStringLiteral(" Tag: ") + context);
        return QString();
    }
    s.truncate(s.lastIndexOf(u'}') + 1);
    return StrPos::Trim(s);
}

QString DeleteGKIdsFromFootnote(const QString &footnote)
{
    QString s = footnote;
    for (const char *prefix : {"BDB-", "§GK-", "GK-", "KTZ_", "KTZ-"}) {
        const QString tag = QString::fromUtf8(prefix);
        qsizetype at;
        while ((at = s.indexOf(tag)) >= 0) {
            qsizetype end = at + tag.size();
            while (end < s.size() && s[end] != u'}' && s[end] != u' ')
                ++end;
            s.remove(at, end - at);
        }
    }
    return Collapse(s).replace(QStringLiteral(" }"), QStringLiteral("}"));
}

QStringList GetAllParsingsForLineEx(const QString &line, const QString &)
{
    QStringList parsings;
    qsizetype at = 0;
    while ((at = line.indexOf(u'{', at)) >= 0) {
        const qsizetype end = line.indexOf(u'}', at);
        if (end < 0)
            break;
        const QString group = line.mid(at, end - at + 1);
        if (!AnalyticalSymbols::IsCommentFootnote(group))
            parsings.append(DeleteGKIdsFromFootnote(group));
        at = end + 1;
    }
    return parsings;
}

QString DeleteHebrewFootnoteComments(const QString &text)
{
    QString s = Collapse(text);
    if (s.contains(QStringLiteral("\\^ {"))) {
        const qsizetype open = s.indexOf(u'{');
        s[open] = QChar(0xFF00);
        const qsizetype close = s.indexOf(u'}');
        if (close >= 0)
            s[close] = QChar(0xFF01);
    }
    return s;
}

bool IsParsing(const QString &line)
{
    if (!IsGreekOrHebrewLine(line))
        return false;
    const QString s = DeleteHebrewFootnoteComments(line);
    const qsizetype open = s.indexOf(u'{');
    if (open < 0 || open + 1 >= s.size())
        return false;
    const QChar next = s[open + 1];
    return next == u'*' || (next >= u'a' && next <= u'z');
}

namespace {

// The footnotes of S (a line after DeleteHebrewFootnoteComments), braces
// included, "{v.supra}" and comments left out; unpaired braces are reported
// with Line and the scan goes on.
QStringList SplitFootnotes(QString s, const QString &line)
{
    QStringList footnotes;
    s.remove(QStringLiteral("{v.supra}"));
    qsizetype open = -1;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'{') {
            if (open >= 0)
                IOLib::SignalContinue(QStringLiteral("CCAT.ExtractFootnotes Multiple footnote headers <") + line + u'>');
            else
                open = i;
        } else if (s[i] == u'}') {
            if (open < 0) {
                IOLib::SignalContinue(QStringLiteral("CCAT.ExtractFootnotes Missing footnote header <") + line + u'>');
                continue;
            }
            const QString footnote = s.mid(open, i - open + 1);
            if (!footnote.contains(QStringLiteral("{§")))
                footnotes.append(footnote);
            open = -1;
        }
    }
    return footnotes;
}

} // namespace

bool ExtractFootnotes(const QString &line, QStringList &footnotes)
{
    footnotes.clear();
    const QString s = DeleteHebrewFootnoteComments(line);
    if (!IsParsing(line) && !s.startsWith(u'{'))
        return false;
    footnotes = SplitFootnotes(s, line);
    return !footnotes.isEmpty();
}

// Greek lines carry their parsings in capitals, which ExtractFootnotes does
// not take for a parsed line: the footnotes are split the same way for any line.
QStringList GetAllParsingsForLine(const QString &line, const QString &)
{
    QStringList parsings;
    for (const QString &footnote : SplitFootnotes(DeleteHebrewFootnoteComments(line), line))
        parsings.append(DeleteGKIdsFromFootnote(footnote));
    return parsings;
}

QStringList GetAllParsingsForLiteral(const QStringList &lines)
{
    QStringList parsings;
    for (const QString &line : lines)
        parsings += GetAllParsingsForLineEx(line, QString());
    return parsings;
}

QStringList GetAllStrongsForLine(const QString &line, const QString &)
{
    const QString s = line + u' ';
    QStringList groups;
    qsizetype open = -1;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'<') {
            open = i;
        } else if (s[i] == u'>') {
            if (open < 0) {
                IOLib::SignalContinue(QStringLiteral("Analytical.GetAllStrongsForLine Missing \"<\" for <") + line + u'>');
                break;
            }
            groups.append(s.mid(open, i - open + 1));
            open = -1;
        }
    }
    return groups;
}

QStringList GetAllStrongsNumbersForLiteral(const QStringList &lines)
{
    QStringList groups;
    for (const QString &line : lines)
        groups += GetAllStrongsForLine(line, QString());
    return groups;
}

// ---- readings

QString GetKethivReading(const QString &line)
{
    const QString s = ReadingLine(line);
    const qsizetype bracket = s.indexOf(u'[');
    return EmptyPairIsEmpty(StrPos::Trim(bracket < 0 ? s : s.left(bracket)));
}
QString GetTRReading(const QString &line) { return GetKethivReading(line); }

QString GetQereReading(const QString &line)
{
    const QString s = ReadingLine(line);
    const qsizetype bracket = s.indexOf(u'[');
    if (bracket < 0)
        return QString();
    QString reading = s.mid(bracket + 1);
    if (const qsizetype close = reading.indexOf(u']'); close >= 0)
        reading.remove(close, 1);
    return EmptyPairIsEmpty(StrPos::Trim(reading));
}
QString Get1611Reading(const QString &line) { return GetQereReading(line); }
bool IsQereReading(const QString &line) { return line.contains(u'['); }
bool Is1611Reading(const QString &line) { return line.contains(u'['); }

QString GetVariantReading(const QString &reading, const QString &context, int)
{
    return u'"' + StrPos::Trim(GetLiteralTextForLine(reading, context)) + u' ' +
           StrPos::Trim(GetStrongsNumber(reading, context)) + u' ' + GetVerbParsingNumber(reading, context) + u'"';
}

QString GetVariantReadings(const QStringList &lines, const QString &context, int verse)
{
    int &number = FootnoteNumber();
    if (verse == -1 || verse == kFirstNTVerse)
        number = 0;
    QString result;
    for (const QString &line : lines) {
        if (!line.contains(u'['))
            continue;
        const QString kethiv = GetVariantReading(GetKethivReading(line), context, verse);
        const QString qere = GetVariantReading(GetQereReading(line), context, verse);
        if (kethiv == qere)
            continue;
        QString note = IsNTVerse(verse) ? QStringLiteral("{§TR=") + kethiv + QStringLiteral("; AV=") + qere + u'}'
                                        : QStringLiteral("{§K=") + kethiv + QStringLiteral("; Q=") + qere + u'}';
        ++number;
        const QString numbered = u'#' + QString::number(number) + u' ';
        note.insert(2, note.contains(u'%') ? u'%' + numbered : numbered);
        result += u' ' + note;
    }
    result.replace(kStrongsOpen, QStringLiteral("\\!<#"));
    result.replace(kVerbOpen, QStringLiteral("\\!(#"));
    result.remove(QStringLiteral("\\!"));
    result.remove(QStringLiteral(" _"));
    return StrPos::Trim(Collapse(result).replace(QStringLiteral("\" \""), QStringLiteral("\"\"")));
}

QList<int> GetStrongsForKethivReadings(const QStringList &lines)
{
    QList<int> numbers;
    for (const QString &line : lines) {
        if (!line.contains(u'['))
            continue;
        const QString kethiv = GetKethivReading(line), qere = GetQereReading(line);
        const int strongs = GetStrongsNumberInt(kethiv, QString()), verb = GetVerbParsingNumberInt(kethiv, QString());
        if (strongs == GetStrongsNumberInt(qere, QString()) && verb == GetVerbParsingNumberInt(qere, QString()))
            continue;
        for (int n : {strongs, verb})
            if (n != -1)
                numbers.append(n);
    }
    return numbers;
}

// ---- parsing descriptions

QString GetAnalyticalParsingDataNT(const QString &text, QString &code)
{
    QStringList descriptions;
    for (const QString &parsing : GetAllParsingsForLine(QStringLiteral("\\~\\~ ") + text, QString())) {
        code = parsing;
        QStringList lines;
        if (!GreekParsing::ParseGreek(parsing, lines))
            continue;
        QString description = StrPos::Trim(lines.join(u' ')).toLower();
        if (!description.isEmpty())
            description[0] = description[0].toUpper();
        descriptions.append(description);
    }
    return descriptions.join(QStringLiteral(" or "));
}

void SetParsingSources(TParsingNoteReader reader, TParsingLookUp lookUp)
{
    Sources() = {std::move(reader), std::move(lookUp)};
    ResetParsingCaches();
}

QStringList ReadParsingNote(int noteNmbr)
{
    bool found = false;
    TNoteType noteType = ntUndefined;
    TNotePtr notePtr = TNotePtrNone;
    if (const BibleFil::TModuleLookup entry(QStringLiteral("_AnalyticalParsings"), BibleFil::TModuleLookup::AnyEntry);
        entry) {
        found = true;
        noteType = entry->GetModuleNoteType();
        notePtr = entry->GetModuleNotePtr();
    }
    QString header;
    TStringList lines;
    if (!found || !DLLNotes::NoteTextRead(noteType, notePtr, noteNmbr, header, lines))
        return {};
    return lines.ToQStringList();
}

void OTParsingsInitial(QStringList &notes)
{
    notes.clear();
    for (int n = 1; n <= OTParsingNotes; ++n)
        notes.append(Sources().Reader ? Sources().Reader(n).join(u'\n') : QString());
}

bool OTParsingsRead(const QStringList &notes, QStringList &lines, int noteNmbr)
{
    lines.clear();
    if (noteNmbr < 1 || noteNmbr > OTParsingNotes) {
        IOLib::SignalContinue(QStringLiteral("OTParsingsRead: NoteNmbr invalid: ") + QString::number(noteNmbr));
        return false;
    }
    if (noteNmbr <= notes.size() && !notes[noteNmbr - 1].isEmpty())
        lines = notes[noteNmbr - 1].split(u'\n');
    return !lines.isEmpty();
}

QString GetAnalyticalParsingDataOT(const QString &text)
{
    if (!ParsingNotesRead()) {
        OTParsingsInitial(ParsingNotes());
        ParsingNotesRead() = true;
    }
    QList<TParsing> &cache = ParsingCache();
    QString description;
    for (const QString &parsing : GetAllParsingsForLine(text, QString())) {
        const auto hit = std::find_if(cache.begin(), cache.end(), [&](const TParsing &p) { return p.Code == parsing; });
        if (hit != cache.end()) {
            description = hit->Description;
            cache.move(hit - cache.begin(), 0);
            continue;
        }
        if (!description.isEmpty() || !Sources().LookUp)
            continue;
        QStringList lines;
        const int note = Sources().LookUp(parsing);
        if (note < 1 || !OTParsingsRead(ParsingNotes(), lines, note) || lines.size() < 4)
            continue;
        const QString found = StrPos::Trim(lines[3]);
        if (found.isEmpty())
            continue;
        description = found;
        // Each code keeps its own description: the newest goes in front and
        // the oldest drops out.
        cache.prepend({parsing, found});
        if (cache.size() > ParsingCacheSize)
            cache.removeLast();
    }
    return description;
}

const QList<TParsing> &TParsings() { return ParsingCache(); }

void ResetParsingCaches()
{
    ParsingCache().clear();
    ParsingNotes().clear();
    ParsingNotesRead() = false;
    FootnoteNumber() = 0;
}

// ---- module compiler

namespace {
constexpr int kLastVerse = 31102;
struct TCompileSelection {
    bool Built = false;
    TNotePtr Notes = TNotePtrNone;
    std::vector<bool> Verses;
};
TCompileSelection &CompileSelection()
{
    static TCompileSelection selection;
    return selection;
}
} // namespace

bool SelectAnalyticalVersesToCompile(int noteNumber)
{
    TCompileSelection &selection = CompileSelection();
    if (!selection.Built) {
        // The selection is the reference "#Ge 1:1 - Re 22:21": every verse.
        selection.Verses.assign(kLastVerse + 1, true);
        selection.Verses[0] = false;
        selection.Notes = BibleFil::BibleCtl ? BibleFil::BibleCtl->FindDefaultNotePtr(NTS) : TNotePtrNone;
        if (BibleFil::BibleCtl)
            BibleFil::BibleCtl->EndAccess();
        selection.Built = true;
    }
    if (selection.Notes == TNotePtrNone)
        return false;
    const int verse = DLLNotes::NoteMapHeaderNoToNoteNmbr(NTS, selection.Notes, noteNumber);
    return verse >= 1 && verse <= kLastVerse && selection.Verses[verse];
}

void ResetCompileSelection() { CompileSelection() = TCompileSelection(); }

void CompileNotice() {}

// ---- start-up

namespace {
QString &UpdateSite()
{
    static QString site = QStringLiteral("the program's web site");
    return site;
}
} // namespace

void SetAnalyticalUpdateSite(const QString &site) { UpdateSite() = site; }

void CheckForOldAnaltyical()
{
    QString date;
    {
        const BibleFil::TModuleLookup entry(QStringLiteral("Analytical"), BibleFil::TModuleLookup::AnyEntry);
        if (!entry)
            return;
        date = entry->GetModuleDate();
    }
    if (date >= QStringLiteral("2025/01/01"))
        return;
    Platform::TDialogRequest request;
    request.Kind = Platform::TDialogKind::MessageDialog;
    request.Type = Platform::TDialogType::Information;
    request.Caption = QStringLiteral("Obsolete Analytical");
    request.Text = QStringLiteral("The Analytical module installed is obsolete. A free update can be downloaded from ") +
                   UpdateSite() + u'.';
    request.Buttons = Platform::dbOK;
    Platform::Dialogs().Show(request);
}

// ---- markup removal

QString DeleteCommentFootnotes(const QString &text)
{
    QString s = text;
    qsizetype at;
    while ((at = s.indexOf(QStringLiteral("{§"))) >= 0) {
        const qsizetype end = s.indexOf(u'}', at);
        s.remove(at, end < 0 ? s.size() - at : end - at + 1);
    }
    return s;
}

QString DeleteFootnote(const QString &text, int start, int end)
{
    using StrPos::At;
    QString s = text;
    const bool blankBefore = At(s, start - 1) == u' ' || At(s, start - 1) == u'\n';
    const bool blankAfter = At(s, end + 1) == u' ' || At(s, end + 1) == u'\r';
    static const QString closing = QStringLiteral(".,:;!?’”");
    if (blankBefore && blankAfter) {
        const bool punctuationFollows = closing.contains(At(s, end + 2));
        StrPos::Delete(s, start, end - start + 2);
        if (punctuationFollows)
            StrPos::Delete(s, start - 1, 1);
    } else if (blankBefore) {
        StrPos::Delete(s, start - 1, end - start + 2);
    } else if (blankAfter) {
        StrPos::Delete(s, start, end - start + 2);
    } else {
        StrPos::Delete(s, start, end - start + 1);
    }
    return s;
}

namespace {
// Removes the brace groups that Keep refuses, scanning from the end; each
// "{" pairs with the nearest "}" after it.
QString DeleteFootnotesWhere(const QString &text, bool comments)
{
    QString s = text;
    qsizetype from = s.size() - 1;
    while (from >= 0) {
        const qsizetype open = s.lastIndexOf(u'{', from);
        if (open < 0)
            break;
        const qsizetype close = s.indexOf(u'}', open);
        if (close >= 0 && AnalyticalSymbols::IsCommentFootnote(s.mid(open, close - open + 1)) == comments)
            s = DeleteFootnote(s, int(open + 1), int(close + 1));
        from = std::min(open, s.size()) - 1;
    }
    return Collapse(s);
}
} // namespace

QString GetLiteralWithoutFootnoteComments(const QString &text) { return DeleteFootnotesWhere(text, true); }
QString GetLiteralWithoutFootnotes(const QString &text) { return DeleteFootnotesWhere(text, false); }

QString GetLiteralWithoutParsing(const QString &text)
{
    QString s;
    s.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar before = i > 0 ? text[i - 1] : QChar();
        if (AnalyticalSymbols::IsGrammarSymbol(c) && !(c == u'§' && before == u'{') && before != u'\\')
            continue;
        s += c;
    }
    return s;
}

QString DeleteItalicsFromTranslation(const QString &text)
{
    QString s = text;
    qsizetype open;
    while ((open = s.indexOf(kItalic)) >= 0) {
        const qsizetype close = s.indexOf(kItalic, open + 2);
        if (close < 0)
            break;
        s.remove(open, close + 2 - open);
    }
    return s;
}

QString DeleteVowelsFromHebrew(const QString &text)
{
    QString s;
    for (QChar c : text)
        if (!QStringLiteral("ABCDEFGHWXYZ").contains(c))
            s += c;
    return s;
}

bool IsHebrewPreposition(const QString &word)
{
    const QString consonants = DeleteVowelsFromHebrew(word);
    return !consonants.isEmpty() && QStringLiteral("bklm").contains(consonants);
}

bool IsHebrewVowelPointedPreposition(const QString &word)
{
    const QString consonants = DeleteVowelsFromHebrew(word);
    return !consonants.isEmpty() && QStringLiteral("bkl").contains(consonants);
}

QString RemoveTarvelHebrewParsings(const QString &text)
{
    // Every pass deletes at least the tag itself, and a tag with no blank or
    // brace after it runs to the end of the text.
    QString s = text;
    qsizetype at;
    while ((at = s.indexOf(QStringLiteral("KTZ-"))) >= 0) {
        qsizetype end = at + 4;
        while (end < s.size() && s[end] != u' ' && s[end] != u'}')
            ++end;
        const qsizetype start = std::max<qsizetype>(at - 1, 0);
        s.remove(start, end - start);
    }
    if (Words(s).value(0) == QStringLiteral("}"))
        s = StrPos::Trim(s.mid(StrPos::TrimLeft(s).isEmpty() ? 0 : s.indexOf(u'}') + 1));
    return s;
}

void RemoveTarvelHebrewParsingsFromCompiledModule(QStringList &lines)
{
    for (QString &line : lines)
        if (line.contains(QStringLiteral("KTZ-")))
            line = RemoveTarvelHebrewParsings(line);
}

namespace {
// The mapped verse ids of Line: start and length of each.
QList<QPair<qsizetype, qsizetype>> MappedVerseIds(const QString &line)
{
    QList<QPair<qsizetype, qsizetype>> ids;
    qsizetype at = 0;
    while ((at = line.indexOf(kVerbOpen, at)) >= 0) {
        const qsizetype close = line.indexOf(kVerbClose, at + 3);
        if (close < 0)
            break;
        const qsizetype length = close + 3 - at;
        if (IsMappedVerseId(line.mid(at, length)))
            ids.append({at, length});
        at = close + 3;
    }
    return ids;
}
} // namespace

bool IsMappedVerseId(const QString &text)
{
    if (text.size() < 9)
        return false;
    const qsizetype open = text.indexOf(kVerbOpen);
    if (open < 0)
        return false;
    const qsizetype close = text.indexOf(kVerbClose, open + 3);
    if (close < 0)
        return false;
    QString inner = text.mid(open + 3, close - open - 3);
    const qsizetype colon = inner.indexOf(u':');
    if (colon < 1 || colon == inner.size() - 1)
        return false;
    inner.remove(colon, 1);
    return ToInt(inner) >= 0 && !inner.contains(u'-') && !inner.contains(u'+') && !inner.contains(u' ');
}

void RemoveLiteralStrongsMarkups(QStringList &lines)
{
    for (QString &line : lines) {
        const auto ids = MappedVerseIds(line);
        QString s;
        qsizetype from = 0;
        const auto strip = [](QString part) {
            for (const QString &code : {kStrongsOpen, kStrongsClose, kVerbClose, kVerbOpen})
                part.remove(code);
            return part;
        };
        for (const auto &[start, length] : ids) {
            s += strip(line.mid(from, start - from)) + line.mid(start, length);
            from = start + length;
        }
        line = s + strip(line.mid(from));
    }
}

void RemoveMappedVerseIds(QStringList &lines)
{
    for (qsizetype k = lines.size() - 1; k >= 0; --k) {
        QString &line = lines[k];
        const auto ids = MappedVerseIds(line);
        for (qsizetype n = ids.size() - 1; n >= 0; --n)
            line.remove(ids[n].first, ids[n].second + 1);
        if (ids.isEmpty())
            continue;
        line = StrPos::TrimRight(line);
        if (line.isEmpty())
            lines.removeAt(k);
    }
}

void RemoveLineFormating(QStringList &lines)
{
    lines.removeIf([](const QString &line) { return Common::IsDocumentFlowControl(line); });
}

QString MapToExternalUntranslatedPrefix(const QString &text)
{
    return QString(text).replace(QStringLiteral("-\\^"), QStringLiteral("\\^-"));
}

void MapToExternalUntranslatedPrefix(TNoteType noteType, TNotePtr notePtr, QStringList &lines)
{
    if (!IsAnalytical(noteType, notePtr))
        return;
    for (QString &line : lines)
        if (line.contains(GrkHeb::HebrewMarker))
            line = MapToExternalUntranslatedPrefix(line);
}

} // namespace Analytical
