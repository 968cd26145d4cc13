// The restoration side of a note set's machine translation: the translated
// parts back into note text, every note made a translation item.
#include "translation/GoogleToolKitNoteSets.h"

#include "core/CommonNoteSets.h"
#include "core/DllMisc.h"
#include "core/StrngLstFiles.h"
#include "core/StrngLstHelpers.h"
#include "core/UniCode.h"
#include "engine/BibleFil.h"
#include "engine/DLLNotes.h"
#include "engine/NoteParagraph.h"
#include "search/DictCtl.h"
#include "textwin/Cnvt2HTM.h"
#include "translation/GoogleToolKit.h"
#include "translation/LanguageConversion.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace GoogleToolKit {

namespace {

// Stands for an em dash until the last step of ConvertHTMLToText. The first spacing pass therefore
// does not see a dash here, while the second one does and closes up the spaces round it.
const QChar RestoredDashStandIn(0x1D04);
const QChar RestoredEmDash(0x2014);
// Private-use characters stand for protected words while the corrections run.
constexpr char16_t ProtectedBase = 0xE000;
constexpr int ProtectedMax = 0x1000;

// A literal, case-sensitive substring and what takes its place.
struct TCorrection {
    QString Found;
    QString Replaced;
};

// The service's typical spacing changes, undone in this order.
const QList<TCorrection> &CorrectionTable()
{
    // Each pair is applied once over the whole string before the next: "a - b" becomes "a- b",
    // then "a-b". One application removes one space, so of two spaces before a hyphen one stays.
    // The no-break space comes after the punctuation rules, so one standing before a comma is only
    // turned into a plain space here, and closing that gap is left to a later pass.
    static const QList<TCorrection> table{
        {" -", "-"},
        {"- ", "-"},
        {QStringLiteral("… "), QStringLiteral("…")},
        {QStringLiteral(" …"), QStringLiteral("…")},
        {QStringLiteral("— "), QStringLiteral("—")},
        {QStringLiteral(" —"), QStringLiteral("—")},
        {" ,", ","},
        {" ;", ";"},
        {" .", "."},
        {QStringLiteral(" ”"), QStringLiteral("”")},
        {QString(QChar(0x00A0)), " "},
        {"^ (", "^("},
        {") ^", ")^"},
    };
    return table;
}

bool IsWebAddress(QStringView Word)
{
    return Word.contains(QLatin1String("://")) || Word.contains(QLatin1String("www."));
}

// Web addresses are taken out of Text (and put back by Unprotect) so that no
// spacing rule breaks them up.
QString Protect(const QString &Text, QStringList &Kept)
{
    // Most lines hold no address; they come back unchanged, with Kept still empty.
    if (!Text.contains(QLatin1String("://")) && !Text.contains(QLatin1String("www.")))
        return Text;
    QString out;
    qsizetype i = 0;
    while (i < Text.size()) {
        qsizetype end = i;
        while (end < Text.size() && !Text[end].isSpace())
            ++end;
        const QStringView word = QStringView(Text).mid(i, end - i);
        if (!word.isEmpty() && IsWebAddress(word) && Kept.size() < ProtectedMax) {
            out += QChar(char16_t(ProtectedBase + Kept.size()));
            Kept.append(word.toString());
        } else {
            out += word;
        }
        // White space is copied as it stands, so that only the spacing rules decide what happens
        // to it.
        while (end < Text.size() && Text[end].isSpace())
            out += Text[end++];
        i = end;
    }
    return out;
}

QString Unprotect(QString Text, const QStringList &Kept)
{
    for (int k = int(Kept.size()) - 1; k >= 0; --k)
        Text.replace(QChar(char16_t(ProtectedBase + k)), Kept[k]);
    return Text;
}

// The program wrote every character outside 32..127 as a character
// reference; a part saved back unchanged still holds them.
QString DecodeCharacterReferences(const QString &Line)
{
    if (!Line.contains(QLatin1String("&#")))
        return Line;
    // The digit limits keep the number within a uint: at most 9999999 in decimal or FFFFFF in
    // hexadecimal.
    static const QRegularExpression reference(QStringLiteral("&#([0-9]{1,7}|[xX][0-9A-Fa-f]{1,6});"));
    QString out;
    qsizetype done = 0;
    for (auto it = reference.globalMatch(Line); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString digits = match.captured(1);
        bool ok = false;
        const uint code = digits.startsWith(QLatin1Char('x'), Qt::CaseInsensitive) ? digits.mid(1).toUInt(&ok, 16)
                                                                                     : digits.toUInt(&ok, 10);
        // Zero, surrogates and values above U+10FFFF are no characters. Since done is not moved
        // on, such a reference is copied literally with the next stretch of text.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            continue;
        out += QStringView(Line).mid(done, match.capturedStart() - done);
        const char32_t ucs4 = code;
        // A code above U+FFFF becomes a surrogate pair, two QChars, which a plain QChar could not
        // hold.
        out += QString::fromUcs4(&ucs4, 1);
        done = match.capturedEnd();
    }
    out += QStringView(Line).mid(done);
    return out;
}

// Change works on one line at a time and the number of lines stays the same; a line is written
// back only if it differs.
void ReplaceAll(TStringList &Lines, const std::function<QString(const QString &)> &Change)
{
    for (int i = 0; i < Lines.Count(); ++i) {
        const QString changed = Change(Lines[i]);
        if (changed != Lines[i])
            Lines.Put(i, changed);
    }
}

// The position of a line in HyperText is the id used in the placeholders. Callers here ignore the
// result: with an empty list, a placeholder's id is out of range, so it is logged and left in the
// text.
bool LoadHyperText(const QString &Name, TStringList &HyperText)
{
    HyperText.Clear();
    if (!StrngLst::LoadFromFile(HyperText, HyperTextFileName(Name)))
        return false;
    QString text = HyperText.Text();
    // The replacement brings in no line break, so setting the whole text again leaves the line
    // numbers, and with them the ids, as they were.
    if (text.contains(QLatin1String("\\\\See"))) {
        text.replace(QStringLiteral("\\\\See"), QStringLiteral("\\\\==>"));
        HyperText.SetText(text);
    }
    return true;
}

// Walks the lines in order, since the last separator seen names the note in the log messages for
// the lines after it.
void RestoreHyperText(TStringList &Lines, const TStringList &HyperText)
{
    QString noteName;
    for (int i = 0; i < Lines.Count(); ++i) {
        const QString line = RestoreHyperTextForLine(Lines[i], HyperText, noteName);
        if (IsNoteSeparator(line)) {
            // Whatever stands before the U+1D01 mark is dropped; the rebuilt separator serves both
            // as the output line and as the note name.
            noteName = BuildEXPSeparator(line.mid(line.indexOf(QChar(0x1D01))));
            Lines.Put(i, noteName);
        } else if (line != Lines[i]) {
            Lines.Put(i, line);
        }
    }
}

// NoteType and NotePtr are set only when the module is found, so callers give them starting values
// first.
bool FindModule(const QString &Module, TNoteType &NoteType, TNotePtr &NotePtr)
{
    const BibleFil::TModuleLookup entry(Module, BibleFil::TModuleLookup::AnyEntry);
    if (entry) {
        NoteType = entry->GetModuleNoteType();
        NotePtr = entry->GetModuleNotePtr();
    }
    return entry.Found();
}

} // namespace

// The language prefix is put at the end of the name, unless the name already contains it anywhere
// in any case: with "Fra", "Book" becomes "BookFra" and "bookfra" stays.
QString RestoredNoteSetFileName(const QString &Name)
{
    const QString prefix = LanguageConversion::Settings().LanguagePrefix;
    const QString base = !prefix.isEmpty() && Name.contains(prefix, Qt::CaseInsensitive) ? Name : Name + prefix;
    return LanguageConversion::ConversionPath(Common::CreateUserCompiledTextModuleName(base) + QStringLiteral(".Exp"));
}

// The order matters. Poetry indents and index blanks are settled before the text is wrapped, and
// the English is added after that, so it is never rewrapped. The result is false only when the
// file cannot be saved.
bool RestoreNotesetAfterTranslation(const QString &Module, const QString &Name, bool LexiconEntry)
{
    TStringList lines;
    AssembleFileInPartsAfterTranslation(lines, Module, Name);
    FormatPoetryAfterTranslation(lines);
    FormatIndexAfterTranslation(lines);
    FormatNoteSetAfterTranslation(lines);
    AddEnglishNoteSetToTranslatedNoteSet(Module, Name, lines);
    // The entries added with the English hold several lines in one item; going through the text
    // splits them, so that the steps below see single lines.
    lines.SetText(lines.Text());
    FlagUnicodeCharacters(lines);
    const QString fileName = RestoredNoteSetFileName(Name);
    FlagMissingMarkupsInNoteSet(lines, LexiconEntry);
    if (!StrngLst::SaveToFile(lines, fileName, false)) {
        LanguageConversion::LogMessage(QStringLiteral("*** RestoreNotesetAfterTranslation: cannot save <") + fileName +
                                       QStringLiteral(">"));
        return false;
    }
    return true;
}

void AssembleFileInPartsAfterTranslation(TStringList &Lines, const QString &, const QString &Name)
{
    Lines.Clear();
    TStringList hyperText;
    LoadHyperText(Name, hyperText);
    for (int part = 0; part < MaxParts; ++part) {
        TStringList english, translated;
        StrngLst::LoadFromFile(english, FileNameForTranslation(Name, part));
        const QString translatedName = FileNameAfterTranslation(Name, part);
        // The first part without a translated file ends the loop, so parts must be numbered from 0
        // without gaps.
        if (!StrngLst::LoadFromFile(translated, translatedName))
            break;
        // This pass also closes up "^ (" and ") ^", which the italics step inside
        // ConvertHTMLToText would otherwise not recognise.
        ReplaceAll(translated, FixGoogleTranslateChanges);
        ConvertHTMLToText(translated);
        // The second pass runs while the placeholders still stand, so that
        // the restored links and references keep their own spacing.
        ReplaceAll(translated, FixGoogleTranslateChanges);
        RestoreHyperText(translated, hyperText);
        StrngLst::DeleteExtraneousLines(translated);
        // Comes after the links are back, so straight quotes in the restored text are converted
        // too.
        ReplaceAll(translated, ConvertAsciiQuotesToUnicode);
        CheckForMissingHeaders(english, translated, translatedName, &hyperText);
        Lines.AddStrings(translated);
    }
}

// Addresses are hidden first and put back last; in between, placeholders are repaired, then
// missing spaces are added, then surplus ones removed.
QString FixGoogleTranslateChanges(const QString &Text)
{
    QStringList kept;
    QString s = Protect(Text, kept);
    // The service spaces out the numbers of placeholders.
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (QStringView(s).mid(i, 4) != QLatin1String("VICI"))
            continue;
        const qsizetype end = s.indexOf(QLatin1String("-998]"), i);
        if (end < 0)
            continue;
        // Takes in everything up to the hyphen of the closing mark: "VICI [999- 12 -998]" becomes
        // "VICI[999-12-998]". The later step of inner.size() + 3, plus the loop's own increment,
        // lands just past the closing bracket.
        QString inner = s.mid(i, end + 1 - i);
        inner.remove(QLatin1Char(' '));
        s.replace(i, end + 1 - i, inner);
        i += inner.size() + 3;
    }
    // Starts at 1 because a brace that opens the line needs no space before it.
    for (qsizetype i = 1; i < s.size(); ++i)
        if (s[i] == QLatin1Char('{') && s[i - 1] != QLatin1Char(' ')) {
            s.insert(i, QLatin1Char(' '));
            ++i;
        }
    // Only a letter after the full stop brings in a space: "end.Start" becomes "end. Start", while
    // "3.16" stays whole.
    for (qsizetype i = 0; i + 1 < s.size(); ++i)
        if (s[i] == QLatin1Char('.') && UniCode::IsAlpha(s[i + 1]))
            s.insert(i + 1, QLatin1Char(' '));
    for (const TCorrection &correction : CorrectionTable())
        s.replace(correction.Found, correction.Replaced);
    return Unprotect(s, kept);
}

void ConvertHTMLToText(TStringList &Lines)
{
    // The page lines of our own parts go whatever the service did to the
    // lines around them.
    const QString generator = Cnvt2HTM::GeneratorLine.chopped(2);
    // Goes backwards so that a deletion does not shift the lines still to be checked.
    for (int i = Lines.Count() - 1; i >= 0; --i) {
        const QString line = Lines[i].trimmed();
        if (line.compare(QLatin1String("<html>"), Qt::CaseInsensitive) == 0 ||
            line.compare(QLatin1String("</html>"), Qt::CaseInsensitive) == 0 || line.contains(generator))
            Lines.Delete(i);
    }
    Cnvt2HTM::ConvertFromHTML(Lines);
    // Decoded only after the HTML conversion, so that a reference standing for an angle bracket is
    // not read as the start of a tag.
    ReplaceAll(Lines, DecodeCharacterReferences);
    FormatItalicsAfterTranslation(Lines);
    ReplaceAll(Lines, [](const QString &line) {
        QString out = line;
        return out.replace(RestoredDashStandIn, RestoredEmDash);
    });
}

// Opening and closing marks both become the same switch, so "^(word)^" turns into "\@word\@".
void FormatItalicsAfterTranslation(TStringList &Lines)
{
    ReplaceAll(Lines, [](const QString &line) {
        QString out = line;
        out.replace(QLatin1String("^("), QLatin1String("\\@"));
        out.replace(QLatin1String(")^"), QLatin1String("\\@"));
        return out;
    });
}

// Offers the placeholder step on its own for lines the caller already has; the link list is loaded
// anew on each call.
void RestoreHyperTextAfterTranslation(const QString &, const QString &Name, TStringList &Lines)
{
    TStringList hyperText;
    LoadHyperText(Name, hyperText);
    RestoreHyperText(Lines, hyperText);
}

// Replaces placeholders from left to right with the HyperText line of their number. On the first
// bad one it logs and stops: those before it are restored, that one and the rest stay as they
// were.
QString RestoreHyperTextForLine(const QString &Line, const TStringList &HyperText, const QString &NoteName)
{
    const QString head = QStringLiteral("VICI[999-");
    const QString tail = QStringLiteral("-998]");
    QString line = Line;
    // The text put back is not searched again: a link whose text holds a
    // placeholder's own form would otherwise be put back for ever.
    qsizetype from = 0;
    for (;;) {
        const qsizetype a = line.indexOf(head, from);
        if (a < 0)
            break;
        // Searched from the same point as the head, so a missing tail (-1) and a stray tail before
        // the head both give b < a and count as corrupted.
        const qsizetype b = line.indexOf(tail, from);
        if (b < a) {
            LanguageConversion::LogMessage(QStringLiteral("RestoreHyperTextForLine: Corrupted hypertext for <") + Line +
                                           QStringLiteral("> Note: ") + NoteName);
            break;
        }
        const QString placeholder = line.mid(a, b + tail.size() - a);
        QString number = line.mid(a + head.size(), b - a - head.size()).trimmed();
        // A number may come back with digit grouping: "1,234" and "1.234" are both read as 1234.
        number.remove(QLatin1Char(','));
        number.remove(QLatin1Char('.'));
        bool ok = false;
        const int id = number.toInt(&ok);
        if (!ok || id == -1) {
            LanguageConversion::LogMessage(QStringLiteral("RestoreHyperTextForLine: Invalid Number: <") + number +
                                           QStringLiteral("> for <") + Line + QStringLiteral("> Note: ") + NoteName);
            break;
        }
        if (id < 0 || id >= HyperText.Count()) {
            LanguageConversion::LogMessage(QStringLiteral("RestoreHyperTextForLine: Id out of range: <") + placeholder +
                                           QStringLiteral("> for <") + Line + QStringLiteral("> Note: ") + NoteName);
            break;
        }
        line.replace(a, placeholder.size(), HyperText[id]);
        from = a + HyperText[id].size();
    }
    return line;
}

// Poetry starts after a "\-" or "\=" line and ends at "\+" or the next "$$$" header. Trailing
// white space goes from every line, poetry or not.
void FormatPoetryAfterTranslation(TStringList &Lines)
{
    bool poetry = false;
    for (int i = 0; i < Lines.Count(); ++i) {
        QString line = Lines[i];
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        const QString token = DllMisc::Token(line, 1);
        if (token == QLatin1String("$$$"))
            poetry = false;
        if (token == QLatin1String("\\+"))
            poetry = false;
        else if (token == QLatin1String("\\-") || token == QLatin1String("\\="))
            poetry = true;
        else if (poetry) {
            const int spaces = NoteParagraph::LeadingSpacesEx(line);
            // Indents are filled up to the next multiple of three: 4 spaces get 2 more, 5 get 1,
            // and 0, 3 or 6 stay.
            if (spaces > 0 && spaces % 3 != 0)
                line.prepend(QString(3 - spaces % 3, QLatin1Char(' ')));
        }
        Lines.Put(i, line);
    }
}

void FormatIndexAfterTranslation(TStringList &Lines)
{
    for (int i = 0; i < Lines.Count(); ++i) {
        if (!DictCtl::IsIndex(Lines[i]))
            continue;
        // Blank lines go from the index line to the next "$$$" header or the end. After a deletion
        // j stays, because the following line has moved into its place.
        int j = i + 1;
        while (j < Lines.Count() && DllMisc::Token(Lines[j], 1) != QLatin1String("$$$")) {
            if (Lines[j].trimmed().isEmpty())
                Lines.Delete(j);
            else
                ++j;
        }
        // The loop's increment then continues at the header that ended the scan.
        i = j - 1;
    }
}

void FormatNoteSetAfterTranslation(TStringList &Lines)
{
    TStringList result, note;
    // Each note is formatted by itself, so an unclosed poetry block cannot run on into the next
    // note. Header lines bypass the wrapping.
    auto flush = [&] {
        FormatTextAfterTranslation(note);
        result.AddStrings(note);
        note.Clear();
    };
    for (int i = 0; i < Lines.Count(); ++i) {
        if (DllMisc::Token(Lines[i], 1) == QLatin1String("$$$")) {
            flush();
            result.Add(Lines[i]);
        } else {
            note.Add(Lines[i]);
        }
    }
    // No header follows the last note, so it has to be flushed here.
    flush();
    Lines.Assign(result);
}

void FormatTextAfterTranslation(TStringList &Lines)
{
    TStringList result;
    bool poetry = false;
    for (int i = 0; i < Lines.Count(); ++i) {
        const QString &line = Lines[i];
        // Only "\=" turns wrapping off here; "\-" does not, though FormatPoetryAfterTranslation
        // counts it as poetry.
        if (line.trimmed() == QLatin1String("\\="))
            poetry = true;
        else if (line == QLatin1String("\\+"))
            poetry = false;
        const QString token = DllMisc::Token(line, 1);
        int first = 0, rest = 0;
        if (!token.isEmpty() && NoteParagraph::NoteHangingIndentCheck(token)) {
            const QString stem = token.chopped(1);
            // Numbers or words longer than one character start at the margin: "12." gives 0 and 3.
            // For other tokens the length sets the depth: two characters give 0 and 3, three give
            // 3 and 6, four give 6 and 9.
            if (token.size() > 2 && (UniCode::IsNumeric(stem) || UniCode::IsAlpha(stem)))
                first = 0;
            else
                first = qMax(0, int(token.size() - 2) * 3);
            rest = first + 3;
        } else {
            first = rest = NoteParagraph::LeadingSpaces(line);
            // A single leading space is dropped; deeper indents are kept for the first line and
            // its continuations alike.
            if (first == 1)
                first = rest = 0;
        }
        TStringList out;
        FormatLine(line, first, rest, 72, out, poetry);
        result.AddStrings(out);
    }
    Lines.Assign(result);
}

// The line's own indent is discarded in favour of FirstIndent. Poetry stays on one line whatever
// its length.
void FormatLine(const QString &Line, int FirstIndent, int RestIndent, int Width, TStringList &Out, bool Poetry)
{
    Out.Clear();
    QString s = QString(FirstIndent, QLatin1Char(' ')) + Line.trimmed();
    if (s.size() <= Width || Poetry) {
        Out.Add(s);
        return;
    }
    while (s.size() > Width) {
        const int indent = NoteParagraph::LeadingSpacesEx(s);
        // The search starts at index Width - 1, so with a width of 72 a piece has at most 71
        // characters.
        qsizetype space = s.lastIndexOf(QLatin1Char(' '), Width - 1);
        // A space inside the indent is no break point: cutting there would give a blank piece and
        // leave the text as long as before.
        if (space < indent)
            space = -1;
        // A word too long for the width is logged, and the remainder goes out as one overlong
        // line.
        if (space < 0) {
            LanguageConversion::LogMessage(QStringLiteral("FormatLine: Invalid Line format <") + s + QStringLiteral(">"));
            break;
        }
        Out.Add(s.left(space));
        s = QString(RestIndent, QLatin1Char(' ')) + s.mid(space + 1).trimmed();
    }
    if (!s.isEmpty())
        Out.Add(s);
}

// After each "$$$" header come the English note, a "\+" line and the item separator, and then the
// translated text that was already there. Without the module or the English note, the translation
// stands alone.
void AddEnglishNoteSetToTranslatedNoteSet(const QString &Module, const QString &Name, TStringList &Lines)
{
    TNoteType noteType{};
    TNotePtr notePtr = -1;
    const bool found = FindModule(Module, noteType, notePtr);
    TStringList result;
    // One list item holding several lines; the caller must split it, as
    // RestoreNotesetAfterTranslation does by setting the text again.
    const QString entry = QStringLiteral("\r\n\\+\r\n") + ItemSeparatorLine() + QStringLiteral("\r\n");
    for (int i = 0; i < Lines.Count(); ++i) {
        result.Add(Lines[i]);
        if (DllMisc::Token(Lines[i], 1) != QLatin1String("$$$"))
            continue;
        bool ok = false;
        const int number = DllMisc::Token(Lines[i], 2).toInt(&ok);
        if (!ok) {
            LanguageConversion::LogMessage(QStringLiteral("AddEnglishNoteSetToTranslatedNoteSet: Invalid Note Number <") +
                                           Lines[i] + QStringLiteral("> at LineNo: ") + QString::number(i));
            break;
        }
        if (number % 100 == 0)
            LanguageConversion::Status(Name, number);
        TStringList english;
        if (found && GetNote(noteType, notePtr, number, english)) {
            result.AddStrings(english);
            result.Add(entry);
        }
    }
    Lines.Assign(result);
    LanguageConversion::Status(QString(), 0);
}

// Reads notes FirstNote to LastNote, both included, and saves what follows the separator in each.
// Missing or empty notes are passed over without counting as failures; a note without a separator
// is logged and makes the result false, but the others are still saved.
bool ExtractTranslation(const QString &Name, int FirstNote, int LastNote)
{
    const QString moduleName = Common::CreateUserCompiledTextModuleName(Name);
    TNoteType noteType{};
    TNotePtr notePtr = -1;
    if (!FindModule(moduleName, noteType, notePtr)) {
        LanguageConversion::LogMessage(QStringLiteral("GoogleToolKit.ExtractTranslation: Module note found: ") + moduleName);
        return false;
    }
    TStringList output;
    bool allExtracted = true;
    for (int n = FirstNote; n <= LastNote; ++n) {
        if (n % 100 == 0)
            LanguageConversion::Status(Name, n);
        TStringList lines;
        QString header;
        if (!DLLNotes::NoteChk(noteType, notePtr, n) || !DLLNotes::NoteTextRead(noteType, notePtr, n, header, lines) ||
            lines.Count() == 0)
            continue;
        if (ExtractTranslationFromNote(lines)) {
            output.Add(QStringLiteral("$$$ ") + QString::number(n));
            output.AddStrings(lines);
        } else {
            LanguageConversion::LogMessage(QStringLiteral("GoogleToolKit.ExtractTranslation: Translation Extract failed for ") +
                                           Name + QLatin1Char(' ') + QString::number(n));
            allExtracted = false;
        }
    }
    LanguageConversion::Status(QString(), 0);
    // The same path that RestoredNoteSetFileName gives for a name already containing the prefix,
    // so both functions then write to one file.
    const QString fileName = LanguageConversion::ConversionPath(moduleName + QStringLiteral(".Exp"));
    if (!StrngLst::SaveToFile(output, fileName, false)) {
        LanguageConversion::LogMessage(QStringLiteral("*** GoogleToolKit.ExtractTranslation: cannot save <") + fileName +
                                       QStringLiteral(">"));
        return false;
    }
    return allExtracted;
}

// Keeps what follows the first separator. Without one, Lines is left untouched and the result is
// false.
bool ExtractTranslationFromNote(TStringList &Lines)
{
    int at = -1;
    for (int i = 0; i < Lines.Count() && at < 0; ++i)
        if (IsEnglishTargetLanguageTextSeparator(Lines[i]))
            at = i;
    if (at < 0)
        return false;
    // Deletes downwards so that the indices stay valid; a separator at index 4 removes five lines,
    // itself included.
    for (int i = at; i >= 0; --i)
        Lines.Delete(i);
    StrngLst::DeleteExtraneousLines(Lines);
    return true;
}

// Only a straight double quote gives way, and only to one of the five listed quotes: against an
// English U+201C it becomes U+201C, while a translated U+00AB is kept.
QChar FormatQuoteMismatch(QChar EnglishQuote, QChar TranslatedQuote)
{
    static const QString quotes = QStringLiteral("\"\u2018\u2019\u201C\u201D");
    if (TranslatedQuote == QLatin1Char('"') && quotes.contains(EnglishQuote))
        return EnglishQuote;
    return TranslatedQuote;
}

} // namespace GoogleToolKit
