// The preparation side of a note set's machine translation.
#include "translation/GoogleToolKitNoteSets.h"

#include "core/CommonMarkup.h"
#include "core/DllMisc.h"
#include "core/KyvTypes.h"
#include "core/StrngLstFiles.h"
#include "core/StrngLstHelpers.h"
#include "core/debug.h"
#include "engine/BibleFil.h"
#include "engine/BookTables.h"
#include "engine/DLLCalls.h"
#include "engine/DLLNotes.h"
#include "engine/NoteParagraph.h"
#include "notes/AutoFmtLines.h"
#include "notes/LibCtlFormat.h"
#include "search/DictCtl.h"
#include "search/GrkHeb.h"
#include "textwin/Cnvt2HTM.h"
#include "translation/LanguageConversion.h"

#include <QFile>
#include <QFileInfo>

namespace GoogleToolKit {

namespace {

// IsNoteSeparator looks for this character alone, anywhere in a line, so a line of note text that
// held it would be treated as a separator.
const QChar SeparatorOpen(0x1D01);
const QChar SeparatorClose(0x1D02);
const QChar DashStandIn(0x1D04);
const QChar EmDash(0x2014);

struct TCodePair {
    QString Opening;
    QString Closing;
};

// Footnotes first: a link inside a footnote goes out with its footnote.
const QList<TCodePair> &HyperTextCodePairs()
{
    // The order also decides nesting. A later pair may enclose the marker that an earlier pair
    // left behind, so an entry of the side file can itself contain a marker.
    static const QList<TCodePair> pairs{{"{", "}"},
                                        {QStringLiteral("\\\\#"), QStringLiteral("\\\\")},
                                        {QStringLiteral("\\~"), QStringLiteral("\\~")},
                                        {QStringLiteral("\\^"), QStringLiteral("\\^")},
                                        {QStringLiteral("\\_"), QStringLiteral("\\_")}};
    return pairs;
}

QString RightTrimmed(const QString &s)
{
    int n = int(s.size());
    while (n > 0 && s[n - 1].isSpace())
        --n;
    return s.left(n);
}

bool IsWordCharacter(QChar c) { return c.isLetterOrNumber(); }

// Every occurrence of Find that begins a word (no letter or digit before it)
// replaced; an entry that starts with a mark applies anywhere.
QString ReplaceAtWordStarts(const QString &Text, const QString &Find, const QString &By)
{
    // Only the character before a match is tested, not the one after it. With "act." and "activo",
    // the text "fact. act." becomes "fact. activo". Find must not be empty, because the scan
    // advances by its length.
    const bool wordEntry = !Find.isEmpty() && IsWordCharacter(Find[0]);
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = Text.indexOf(Find, from);
        if (at < 0)
            break;
        out += QStringView(Text).mid(from, at - from);
        if (wordEntry && at > 0 && IsWordCharacter(Text[at - 1]))
            out += Find;
        else
            out += By;
        // The search goes on behind the match in Text, so a replacement that contains Find is not
        // replaced again.
        from = at + Find.size();
    }
    out += QStringView(Text).mid(from);
    return out;
}

// A word is kept as a position, not a copy, so ConvertBookNames can carry over whatever stands
// between two words unchanged.
struct TWord {
    qsizetype Start;
    qsizetype Length;
};

QList<TWord> Words(const QString &Text)
{
    QList<TWord> words;
    qsizetype i = 0;
    while (i < Text.size()) {
        while (i < Text.size() && DllMisc::IsTokenSeparator(Text[i]))
            ++i;
        const qsizetype start = i;
        while (i < Text.size() && !DllMisc::IsTokenSeparator(Text[i]))
            ++i;
        // Separators at the end of the text would otherwise give a word of length 0, and
        // ConvertBookNames calls back() on each token.
        if (i > start)
            words.append({start, i - start});
    }
    return words;
}

// Book names of a reference text: from the first "\\" on (or from the start
// for the reference inside quotes) every word ending in a lower-case letter.
QString ConvertBookNames(QString Text, bool ActiveFromStart)
{
    // Blanks are put around each "\\" and "#" so that they become words of their own, and are
    // taken out again at the end. "\\#Joh 3:16\\" is read as "\\", "#", "Joh", "3:16" and "\\";
    // only "Joh" ends in a lower-case letter and is looked up.
    const QString bold = QStringLiteral("\\\\");
    Text.replace(bold, QStringLiteral(" \\\\ "));
    Text.replace(QLatin1Char('#'), QStringLiteral(" # "));
    QString out;
    qsizetype done = 0;
    bool active = ActiveFromStart;
    for (const TWord &word : Words(Text)) {
        const QString token = Text.mid(word.Start, word.Length);
        if (token == bold)
            active = true;
        if (!active || !token.back().isLower())
            continue;
        out += QStringView(Text).mid(done, word.Start - done);
        out += GetTargetLanguageBookName(token);
        done = word.Start + word.Length;
    }
    out += QStringView(Text).mid(done);
    // The "#" blanks go before the "\\" blanks. Blanks that stood around these marks in the
    // original text survive, because the padding added its own and only one on each side is
    // removed.
    out.replace(QStringLiteral(" # "), QStringLiteral("#"));
    out.replace(QStringLiteral(" \\\\ "), bold);
    return out;
}

// Removes parts from number 0 upward and ends at the first number without a file. The MaxParts
// bound matters because the names hold three digits and would repeat after that.
void DeleteFilesFrom(const std::function<QString(int)> &NameOf)
{
    for (int part = 0; part < MaxParts && QFile::exists(NameOf(part)); ++part)
        QFile::remove(NameOf(part));
}

} // namespace

// ---- formats --------------------------------------------------------------------------------

QString BuildNoteSeparator(int NoteNumber)
{
    // Adding 100000 keeps the leading zeros: 123 becomes 100123, whose last five digits are 00123.
    // Numbers from 100000 on would lose their first digit.
    return SeparatorOpen + DllMisc::FmtDec(NoteNumber + 100000).right(5) + SeparatorClose;
}

bool IsNoteSeparator(const QString &Line) { return Line.contains(SeparatorOpen); }

// Expects the opening mark as the first character of Line and takes the five digits behind it,
// without checking either.
QString BuildEXPSeparator(const QString &Line) { return QStringLiteral("$$$ ") + Line.mid(1, 5); }

QString BuildHyperTextMarker(int Id) { return QStringLiteral("VICI[999-") + QString::number(Id) + QStringLiteral("-998]"); }

QString FileNameForModule(const QString &Name, const QString &Suffix) { return Name + QLatin1Char('.') + Suffix; }

// Part 1000 would give "000" again, which is why SaveFileInPartsForTranslation refuses a set of
// more than MaxParts parts.
static QString PartDigits(int Part) { return DllMisc::FmtDec(Part).right(3); }

QString FileNameForTranslation(const QString &Name, int Part)
{
    return LanguageConversion::ConversionPath(Name + PartDigits(Part) + QStringLiteral(".Eng.html"));
}

QString FileNameAfterTranslation(const QString &Name, int Part)
{
    return LanguageConversion::ConversionPath(Name + PartDigits(Part) + QLatin1Char('.') +
                                              LanguageConversion::Settings().LanguagePrefix + QStringLiteral(".html"));
}

QString HyperTextFileName(const QString &Name)
{
    return LanguageConversion::ConversionPath(FileNameForModule(Name, QStringLiteral("HyperTxt.Txt")));
}

// Must stay equal to BareSeparator() in GoogleToolKit.cpp, since
// IsEnglishTargetLanguageTextSeparator compares the first 23 characters of a line with that text.
QString ItemSeparatorLine() { return QStringLiteral("!!{") + QString(19, EmDash) + QLatin1Char('}'); }

// ---- Replace.Lst ---------------------------------------------------------------------------

TReplaceListGuard::TReplaceListGuard(const QString &Module)
{
    // copy_ and kept_ record what was really done in the folder. The early returns leave both
    // empty, and the destructor then touches nothing.
    const QString source = LanguageConversion::ConversionPath(QStringLiteral("Replace.Lst"));
    if (!QFileInfo::exists(source))
        return;
    DLLCalls::ShutDownAllDatabases();
    QString folder;
    // The lookup lives only inside this if statement, so it has ended before the files in the
    // folder are renamed or copied.
    if (const BibleFil::TModuleLookup entry(Module, BibleFil::TModuleLookup::AnyEntry); entry)
        folder = entry->GetModuleNoteControlPath();
    if (folder.isEmpty())
        return;
    const QString target = folder + QStringLiteral("Replace.Lst");
    // The destructor gets the target name back by cutting the last five characters, so this suffix
    // and its chopped(5) must change together.
    const QString kept = target + QStringLiteral(".Kept");
    // A list kept aside by a run that did not finish is the module's own;
    // the list beside it then is that run's copy.
    if (QFileInfo::exists(kept))
        QFile::remove(target);
    else if (QFileInfo::exists(target) && !QFile::rename(target, kept)) {
        // If the module's own list cannot be put aside, it stays in place and the run goes on with
        // it instead of the conversion folder's list.
        LanguageConversion::LogMessage(QStringLiteral("*** CopyReplaceFileForModule: cannot put aside <") + target +
                                       QStringLiteral(">"));
        return;
    }
    // Set before the copy is tried, so that the module's own list comes back even when the copy
    // fails. It also covers a list left aside by an earlier run.
    if (QFileInfo::exists(kept))
        kept_ = kept;
    // QFile::copy does not overwrite, so it depends on the target having been removed or renamed
    // above.
    if (QFile::copy(source, target))
        copy_ = target;
    else
        LanguageConversion::LogMessage(QStringLiteral("*** CopyReplaceFileForModule: cannot copy <") + source +
                                       QStringLiteral("> to <") + target + QStringLiteral(">"));
}

TReplaceListGuard::~TReplaceListGuard()
{
    if (copy_.isEmpty() && kept_.isEmpty())
        return;
    DLLCalls::ShutDownAllDatabases();
    if (!copy_.isEmpty())
        QFile::remove(copy_);
    if (!kept_.isEmpty()) {
        const QString own = kept_.chopped(5);
        // QFile::rename fails if the new name exists. After a successful copy the file is already
        // gone; this removal covers the case where copy_ is empty but something still stands at
        // the target.
        QFile::remove(own);
        if (!QFile::rename(kept_, own))
            LanguageConversion::LogMessage(QStringLiteral("*** CopyReplaceFileForModule: cannot put back <") + own +
                                           QStringLiteral(">"));
    }
}

// ---- preparation ---------------------------------------------------------------------------

bool PrepareNotesetForTranslation(const QString &Module, const QString &Name, int FirstNote, int LastNote)
{
    // Reads the notes FirstNote to LastNote, both included, turns each into HTML lines and saves
    // them all as one set of parts. The note type and pointer are copied out here, so the lookup
    // is over before the guard shuts the databases.
    bool found = false;
    TNoteType noteType = ntUndefined;
    TNotePtr notePtr = -1;
    if (const BibleFil::TModuleLookup entry(Module, BibleFil::TModuleLookup::AnyEntry); entry) {
        found = true;
        noteType = entry->GetModuleNoteType();
        notePtr = entry->GetModuleNotePtr();
    }
    if (!found) {
        LanguageConversion::LogMessage(QStringLiteral("*** PrepareNotesetForTranslation: Module not found: ") + Module);
        return false;
    }

    // One placeholder list serves the whole set. The number in a marker is an index into it, so
    // the numbers run on from note to note and one side file covers all the parts.
    TStringList noteSet, hyperText;
    bool saved = true;
    {
        // The guard's block ends after the last note is read, so the module has its own list back
        // before any part is written.
        TReplaceListGuard replaceList(Module);
        const bool trace = KyvTypes::Userlevel(ulDeveloper) && !debug::DebugFolder().isEmpty();
        for (int n = FirstNote; n <= LastNote; ++n) {
            if (!DLLNotes::NoteChk(noteType, notePtr, n))
                continue;
            if (n % 100 == 0)
                LanguageConversion::Status(Name, n);
            TStringList note, extract;
            if (!GetNote(noteType, notePtr, n, note))
                continue;
            // The order of the steps matters. The poetry and index steps look for the note's own
            // codes, so they must run before ExtractHyperTextFromNote swaps control lines for
            // markers.
            ExtractTextFromNote(note, extract, Name + QLatin1Char(' ') + QString::number(n), 0);
            FormatPoetryForTranslation(extract);
            FormatIndexForTranslation(extract);
            if (trace)
                StrngLst::SaveToFile(extract, debug::DebugPathAndFileName(QStringLiteral("NoteExtract.Txt")), false);
            // Inserted before the extraction, so that the note number goes behind a marker like
            // the other protected lines and does not reach the service as text.
            extract.Insert(0, BuildNoteSeparator(n));
            ExtractHyperTextFromNote(extract, hyperText);
            ConvertTextToHTML(extract);
            // The abbreviations come after the extraction, so the text of links and footnotes in
            // the side file is left out of this replacement.
            ConvertEnglishAbbreviationsToTargetLanguage(extract);
            noteSet.AddStrings(extract);
        }
        LanguageConversion::Status(QString(), 0);
    }
    // The placeholder file is written only once all parts are. A set refused for its size
    // therefore leaves the old parts and the old placeholder file together, still matching each
    // other.
    if (!SaveFileInPartsForTranslation(noteSet, Name))
        saved = false;
    else if (!StrngLst::SaveToFile(hyperText, HyperTextFileName(Name), false)) {
        LanguageConversion::LogMessage(QStringLiteral("*** PrepareNotesetForTranslation: cannot save <") +
                                       HyperTextFileName(Name) + QStringLiteral(">"));
        saved = false;
    }
    return saved;
}

// Reads one note and normalises it: Greek and Hebrew converted, the left margin shared by its
// lines removed, straight quotes made curly. Lines is emptied first, so nothing of an earlier note
// remains.
bool GetNote(TNoteType NoteType, TNotePtr NotePtr, int NoteNumber, TStringList &Lines)
{
    Lines.Clear();
    const bool read = DLLNotes::NoteRead(NoteType, NotePtr, NoteNumber, Lines);
    GrkHeb::ConvertUnicodeToKyvGreekHebrew(Lines, QStringLiteral("GetNote"), true);
    StrngLst::DeleteExtraneousLines(Lines);
    if (Lines.Count() > 0) {
        // The length of the first line is only an upper limit to start from. Empty lines are left
        // out, as they would force the margin to 0. Indents of 4, 2 and 6 give 2, and every line
        // then loses two characters.
        int common = int(Lines[0].size());
        for (int i = 0; i < Lines.Count() && common > 0; ++i) {
            QString line = RightTrimmed(Lines[i]);
            // Takes out the blank before a final "\!", so "word \!" becomes "word\!".
            if (line.endsWith(QLatin1String(" \\!")))
                line.remove(line.size() - 3, 1);
            Lines.Put(i, line);
            if (!line.isEmpty())
                common = qMin(common, NoteParagraph::LeadingSpacesEx(line));
        }
        if (common > 0)
            for (int i = 0; i < Lines.Count(); ++i)
                Lines.Put(i, Lines[i].mid(common));
    }
    // The quote state lives inside the call, so pairing starts afresh on each line and an unpaired
    // quote cannot turn the quotes of the next line round.
    for (int i = 0; i < Lines.Count(); ++i)
        Lines.Put(i, ConvertAsciiQuotesToUnicode(Lines[i]));
    // An empty note counts as a failure even when it was read without error;
    // PrepareNotesetForTranslation then skips it and writes no separator for it.
    return Lines.Count() > 0 && read;
}

// Footnote, prose and quote paragraphs are joined into one line each, so that the service sees
// whole sentences. Other kinds, where the line breaks carry meaning, are copied line by line.
void ExtractTextFromNote(const TStringList &Note, TStringList &Out, const QString &, int FirstParagraph)
{
    AutoFmt::TParagraphs map;
    AutoFmt::BuildParagraphMap(Note, map);
    Out.Clear();
    for (int p = qMax(FirstParagraph, 0); p < map.size(); ++p) {
        // A copy, because FirstLine is moved below while the map must keep its own values.
        AutoFmt::TParagraph paragraph = map[p];
        const auto kind = paragraph.TextType;
        if (kind == NoteParagraph::ttFootNote || kind == NoteParagraph::ttProse || kind == NoteParagraph::ttQuote) {
            // The map holds only paragraphs, so a gap between the last line of one and the first
            // line of the next is what shows that blank lines stood there. One blank line is
            // written for the gap.
            if (p > 0 && map[p - 1].LastLine + 1 != paragraph.FirstLine)
                Out.Add(QString());
            QString text;
            int indent = 0;
            for (int l = paragraph.FirstLine; l <= paragraph.LastLine && l < Note.Count(); ++l) {
                const QString &line = Note[l];
                // A "\+" line is kept apart from the text by a line break inside the same list
                // entry. FirstLine moves on, so that the indent is taken from the line after it.
                if (line.trimmed() == QLatin1String("\\+")) {
                    text += line + QStringLiteral("\r\n");
                    paragraph.FirstLine = l + 1;
                    continue;
                }
                if (l == paragraph.FirstLine)
                    indent = NoteParagraph::LeadingSpaces(line);
                text += QLatin1Char(' ') + line.trimmed();
            }
            // Each joined line brings one blank in front of it, so the entry begins with one blank
            // more than the indent: "  In the" and "beginning" give three blanks and "In the
            // beginning".
            Out.Add(QString(indent, QLatin1Char(' ')) + text);
        } else {
            for (int l = paragraph.FirstLine; l <= paragraph.LastLine && l < Note.Count(); ++l)
                Out.Add(Note[l]);
        }
    }
    StrngLst::DeleteExtraneousLines(Out);
}

// Returns the index of a paragraph and puts the line where it begins into FirstLine. For an empty
// list or map FirstLine keeps the caller's value, so the caller must set it beforehand.
int FindStartOfLexiconEntryToTranslate(const TStringList &Lines, int &FirstLine)
{
    if (Lines.Count() == 0)
        return 0;
    AutoFmt::TParagraphs map;
    AutoFmt::BuildParagraphMap(Lines, map);
    if (map.isEmpty())
        return 0;
    int found = 0;
    for (int p = 0; p < map.size(); ++p)
        if (map[p].FirstLine < Lines.Count() && Lines[map[p].FirstLine].contains(QLatin1String("1)"))) {
            found = p;
            if (p > 0 && map[p - 1].LastLine + 1 == map[p].FirstLine)
                found = p - 1;
            break;
        }
    // Without any "1)" found is still 0, and the entry is taken from its first paragraph.
    FirstLine = map[found].FirstLine;
    return found;
}

// "\-" or "\=" switches poetry on and "\+" switches it off; these lines stay as they are. Each
// line in between becomes a paragraph of its own, which keeps the verse lines apart in the HTML.
void FormatPoetryForTranslation(TStringList &Lines)
{
    bool poetry = false;
    for (int i = 0; i < Lines.Count(); ++i) {
        const QString token = DllMisc::Token(Lines[i], 1);
        if (token == QLatin1String("\\+"))
            poetry = false;
        else if (token == QLatin1String("\\-") || token == QLatin1String("\\="))
            poetry = true;
        else if (poetry)
            Lines.Put(i, QStringLiteral("<p>") + Lines[i] + QStringLiteral("</p>"));
    }
}

void FormatIndexForTranslation(TStringList &Lines)
{
    int i = 0;
    while (i < Lines.Count() && !DictCtl::IsIndex(Lines[i]))
        ++i;
    // Starts on the line after the index line, which stays unwrapped. Without an index line i is
    // already past the end and nothing changes.
    for (++i; i < Lines.Count(); ++i) {
        if (DllMisc::Token(Lines[i], 1) == QLatin1String("$$$"))
            break;
        Lines.Put(i, QStringLiteral("<p>") + RightTrimmed(Lines[i]) + QStringLiteral("</p>"));
    }
}

void ExtractHyperTextForCodes(TStringList &Lines, TStringList &HyperText, const QString &Opening,
                              const QString &Closing)
{
    for (int i = 0; i < Lines.Count(); ++i) {
        QString line = Lines[i];
        // Each search starts again at the beginning of the line. This ends because a marker
        // contains none of the opening codes, so every replacement leaves one opening fewer.
        for (qsizetype open = line.indexOf(Opening); open >= 0; open = line.indexOf(Opening)) {
            const qsizetype close = line.indexOf(Closing, open + Opening.size());
            // A code has to close on its own line; otherwise it and the rest of the line stay in
            // the text. The search for Closing starts behind Opening because for codes such as
            // "\~" the two are the same.
            if (close < 0)
                break;
            const qsizetype end = close + Closing.size();
            // The stored text already has its book names in the target language, since the service
            // sees only the marker. With seven entries in the list, the next one becomes number 7.
            HyperText.Add(ConvertEnglishBibleNamesToTargetLanguageInHypertext(line.mid(open, end - open)));
            line.replace(open, end - open, BuildHyperTextMarker(HyperText.Count() - 1));
        }
        Lines.Put(i, line);
    }
}

void ExtractHyperTextFromNote(TStringList &Lines, TStringList &HyperText)
{
    // Works in two stages: first the codes within lines, then whole lines and numbering labels. A
    // line that matches in the second stage may already contain markers, which are then stored
    // with it.
    for (const TCodePair &pair : HyperTextCodePairs())
        ExtractHyperTextForCodes(Lines, HyperText, pair.Opening, pair.Closing);
    StrngLst::FormatNewLines(Lines);
    for (int i = 0; i < Lines.Count(); ++i) {
        const QString line = Lines[i];
        // A control line that holds "\&" is not taken out whole; it goes on to the label test
        // below and stays in the text.
        if (LibCtl::IsLibrary(line) || DictCtl::IsDictionary(line) || IsNoteSeparator(line) ||
            (Common::IsDocumentFlowControl(line) && !line.contains(QLatin1String("\\&")))) {
            HyperText.Add(line);
            Lines.Put(i, QStringLiteral("<p>") + BuildHyperTextMarker(HyperText.Count() - 1) + QStringLiteral("</p>"));
            continue;
        }
        const QString token = DllMisc::Token(line, 1);
        // Labels of up to three characters, such as "1)" or "12)", stay in the text. A longer one,
        // such as "viii)", goes out if NoteHangingIndentCheck accepts it.
        if (token.size() > 3 && token.endsWith(QLatin1Char(')')) && NoteParagraph::NoteHangingIndentCheck(token)) {
            HyperText.Add(token);
            QString replaced = line;
            // Replaces every occurrence of the label in the line, and all of them lead to the same
            // entry.
            replaced.replace(token, BuildHyperTextMarker(HyperText.Count() - 1));
            Lines.Put(i, replaced);
        }
    }
}

// Text with a "#" has its names converted from the first "\\" on; without one, only the part
// between the first two straight quotes is converted. Anything else comes back unchanged.
QString ConvertEnglishBibleNamesToTargetLanguageInHypertext(const QString &Text)
{
    if (Text.contains(QLatin1Char('#')))
        return ConvertBookNames(Text, false);
    const qsizetype first = Text.indexOf(QLatin1Char('"'));
    const qsizetype second = first < 0 ? -1 : Text.indexOf(QLatin1Char('"'), first + 1);
    if (second < 0)
        return Text;
    // The "#" put in front is padded and closed up again inside ConvertBookNames, so it comes back
    // as the first character and mid(1) cuts it off.
    const QString quoted = ConvertBookNames(QLatin1Char('#') + Text.mid(first + 1, second - first - 1), true).mid(1);
    return Text.left(first + 1) + quoted + Text.mid(second);
}

QString GetTargetLanguageBookName(const QString &Name)
{
    const TBuiltInBookSet &english = BookTables::BibleSet();
    const LanguageConversion::TConversionSettings &settings = LanguageConversion::Settings();
    // The same bound indexes both built-in lists and the target lists. A target list with fewer
    // entries is not used at all, and names and abbreviations are decided separately.
    const int books = qMin(LanguageConversion::BookCount, int(english.Names.size()));
    // Without a target Bible the English names stand for themselves.
    const QStringList &names = settings.BookNames.size() >= books ? settings.BookNames : english.Names;
    const QStringList &abbreviations =
        settings.BookAbbreviations.size() >= books ? settings.BookAbbreviations : english.Abbreviations;
    // The form is kept: an abbreviation gives an abbreviation and a full name a full name.
    // Abbreviations are tried first, so they win where both are spelled alike. Case matters in the
    // comparison.
    for (int i = 0; i < books; ++i)
        if (Name == english.Abbreviations[i])
            return abbreviations[i];
    for (int i = 0; i < books; ++i)
        if (Name == english.Names[i])
            return names[i];
    for (int i = 0; i < books; ++i)
        if (Name == names[i])
            return abbreviations[i];
    return Name + QStringLiteral("???");
}

const QList<TAbbreviation> &AbbreviationTable(const QString &LanguagePrefix)
{
    // The order counts, because each entry works on the result of those before it. "Ant.:" first
    // becomes "Ant:" through ".:" and then "Antónimos:"; with ".:" last, the "Ant:" entry would
    // not match it.
    static const QList<TAbbreviation> spanish{
        {".:", ":"},
        {"act.", "activo"},
        {"Ant:", QStringLiteral("Antónimos:")},
        {"cf.", "cfr."},
        {"esp.", "especialmente"},
        {"etc.", "etc."},
        {"i.e.", "i. e."},
        {"km.", QStringLiteral("kilómetros")},
        {"marg.", "margen"},
        {"metaph.", QStringLiteral("metafóricamente")},
        {"Mt.", "Monte"},
        {"pass.", "pasivo"},
        {"q.v.", "esto ver"},
        {"Syn:", QStringLiteral("Sinónimos:")},
        {"univ.", "universalmente"},
        {"Q.", QStringLiteral("¿P.?")},
        {"A.", "R."},
        {"v. s.", "contra"},
    };
    static const QList<TAbbreviation> none;
    return LanguagePrefix == QLatin1String("Esp") ? spanish : none;
}

QString ConvertEnglishAbbreviationsInLine(const QString &Line)
{
    QString line = Line;
    for (const TAbbreviation &entry : AbbreviationTable(LanguageConversion::Settings().LanguagePrefix))
        if (line.contains(entry.English))
            line = ReplaceAtWordStarts(line, entry.English, entry.Target);
    return line;
}

void ConvertEnglishAbbreviationsToTargetLanguage(TStringList &Lines)
{
    if (AbbreviationTable(LanguageConversion::Settings().LanguagePrefix).isEmpty())
        return;
    for (int i = 0; i < Lines.Count(); ++i) {
        const QString line = ConvertEnglishAbbreviationsInLine(Lines[i]);
        if (line != Lines[i])
            Lines.Put(i, line);
    }
}

void FormatItalicsForTranslation(TStringList &Lines)
{
    // The state runs on from line to line, so italics may open on one line and close on a later
    // one. "\@word\@" becomes "^(word)^".
    bool open = false;
    const QString italics = QStringLiteral("\\@");
    for (int i = 0; i < Lines.Count(); ++i) {
        QString line = Lines[i];
        for (qsizetype at = line.indexOf(italics); at >= 0; at = line.indexOf(italics, at)) {
            open = !open;
            line.replace(at, 2, open ? QStringLiteral("^(") : QStringLiteral(")^"));
            // Code and replacement are both two characters long, so this steps exactly over the
            // new mark.
            at += 2;
        }
        Lines.Put(i, line);
    }
}

void ConvertTextToHTML(TStringList &Lines)
{
    FormatItalicsForTranslation(Lines);
    for (int i = 0; i < Lines.Count(); ++i)
        if (Lines[i].contains(EmDash)) {
            // Em dashes in text already taken out to the side file keep their character; only
            // those still in the lines are exchanged.
            QString line = Lines[i];
            line.replace(EmDash, DashStandIn);
            Lines.Put(i, line);
        }
    Cnvt2HTM::ConvertToHTML(Lines, false, true, true);
}

QString ConvertAsciiQuotesToUnicode(const QString &Text)
{
    // Straight quotes become opening and closing ones in turn, without a look at the characters
    // around them. The change is one character for one, so the positions stay valid during the
    // loop.
    QString out = Text;
    bool inLink = false, skip = false, open = false;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out[i] == QLatin1Char('\\') && i + 1 < out.size() && out[i + 1] == QLatin1Char('\\')) {
            skip = false;
            // Every second "\\" closes a link. Quotes inside a link that begins with "==>" or
            // "See" stay straight, and they do not count in the pairing of the quotes outside it.
            if (!inLink) {
                const QString five = out.mid(i, 5);
                if (five == QLatin1String("\\\\==>") || five.compare(QLatin1String("\\\\See"), Qt::CaseInsensitive) == 0)
                    skip = true;
            }
            inLink = !inLink;
        }
        if (!skip && out[i] == QLatin1Char('"')) {
            open = !open;
            out[i] = open ? QChar(0x201C) : QChar(0x201D);
        }
    }
    return out;
}

bool SaveFileInPartsForTranslation(const TStringList &Lines, const QString &Name)
{
    // The parts are cut first, so that a set too large for three-digit part
    // numbers leaves the old parts and writes nothing.
    QList<QStringList> parts;
    QStringList part;
    qint64 size = 0;
    const qint64 limit = LanguageConversion::Settings().PartSizeLimit();
    for (int i = 0; i < Lines.Count(); ++i) {
        const QString &line = Lines[i];
        size += line.size();
        // The part is closed before the current line, so a line is never split between two files.
        if (size > limit) {
            parts.append(part);
            part.clear();
            size = 0;
        }
        part.append(line);
        size += line.size();
    }
    if (!part.isEmpty())
        parts.append(part);
    if (parts.size() > MaxParts) {
        LanguageConversion::LogMessage(QStringLiteral("*** SaveFileInPartsForTranslation: ") + Name + QStringLiteral(" needs ") +
                                       QString::number(parts.size()) + QStringLiteral(" parts, more than ") +
                                       QString::number(MaxParts) + QStringLiteral("; nothing written"));
        return false;
    }
    DeleteFilesFrom([&Name](int p) { return FileNameForTranslation(Name, p); });
    // Translations saved back for the old parts go too, since they would not fit the new division
    // or the new placeholder numbers. With no lines at all, the old files are still removed and
    // the answer is true.
    DeleteFilesFrom([&Name](int p) { return FileNameAfterTranslation(Name, p); });
    bool saved = true;
    for (int p = 0; p < parts.size(); ++p) {
        TStringList page;
        page.SetLines(parts[p]);
        Cnvt2HTM::AddHtmlFileType(page, true);
        if (!StrngLst::SaveToFile(page, FileNameForTranslation(Name, p), false)) {
            LanguageConversion::LogMessage(QStringLiteral("*** SaveFileInPartsForTranslation: cannot save <") +
                                           FileNameForTranslation(Name, p) + QStringLiteral(">"));
            // One failed part does not stop the rest; each failure is logged and the answer is
            // false.
            saved = false;
        }
    }
    return saved;
}

} // namespace GoogleToolKit
