/*
 * Carries out the steps of a language conversion, which RunStep starts by name. The steps hand
 * their work on through files in the conversion folder: translated lines are paired with their
 * English originals in a ".Wrk" file, cleaned into a ".Txt" file of titles, and finally built into
 * an ".Exp" file. Titles are found again by their position in these files, so line order and line
 * count must survive each step. Folder, language prefix, log and status callbacks come from the
 * shared Context, which has to be set before a step runs.
 */
#include "translation/Spanish.h"

#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/MainForm.h"
#include "core/NeighbourServices.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"
#include "core/WinSysLog.h"
#include "core/debug.h"
#include "core/StrngLstHelpers.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLNotes.h"
#include "translation/GoogleToolKitNoteSets.h"
#include "translation/SpanishBibleNames.h"
#include "translation/TranslationHooks.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace Spanish {

namespace {

// The bold code of the note mark-up: two backslashes.
const QString BoldCode = QStringLiteral("\\\\");
// The two lists differ only in their extension: ReplaceListFilename names this one, while
// SortProperNounReplaceLst reads and rewrites the ".Lst" file.
const QString WorkListName = QStringLiteral("Replace.Txt");
const QString ReplaceListName = QStringLiteral("Replace.Lst");

// No separator is added, so ConversionFolder has to end with one.
QString InConversionFolder(const QString &Name) { return Context().ConversionFolder + Name; }

// With the language prefix "Sp", the name "Chain" and ".Txt" give "Chain.Sp.Txt" in the conversion
// folder. Steps that pass a file on must agree on the name and the extension.
QString Prefixed(const QString &Name, const QString &Ext)
{
    return InConversionFolder(Name + QLatin1Char('.') + Context().LanguagePrefix + Ext);
}

// Every file a step writes is reported when it cannot be written.
bool Save(const TStringList &Lines, const QString &Path)
{
    if (StrngLst::SaveToFile(Lines, Path, false))
        return true;
    SysLog(QStringLiteral("*** Unable to save file <") + Path + QLatin1Char('>'));
    return false;
}

// Text that begins with a digit, a bracket or a mark-up code comes back unchanged, because just
// the very first character is looked at.
QString UpperFirst(const QString &Text)
{
    if (Text.isEmpty() || !Text[0].isLower())
        return Text;
    return Text[0].toUpper() + Text.mid(1);
}

} // namespace

TContext &Context()
{
    // One object for the whole process, handed out by reference: a change made by one caller is
    // seen by all steps that follow.
    static TContext context;
    return context;
}

QString EnglishBible()
{
    const QString bible = Services::ShellQueries.IniRegistryRead(EnglishBibleKey).trimmed();
    // A missing or blank setting falls back to "AV".
    return bible.isEmpty() ? QStringLiteral("AV") : bible;
}

QStringList StandardizeBibles(const QStringList &Defaults)
{
    const QStringList set = Services::ShellQueries.IniRegistryRead(StandardizeBiblesKey).simplified().split(u' ',
                                                                                                          Qt::SkipEmptyParts);
    // The setting counts only with exactly three names; with two or four it is ignored as a whole.
    // Then come the first three defaults, then the built-in names, so the result has three entries
    // in each case.
    if (set.size() == 3)
        return set;
    if (Defaults.size() >= 3)
        return Defaults.mid(0, 3);
    return {"RVR60", "1602PS", "RV2017"};
}

void SysLog(const QString &Text)
{
    // Without a log callback in the context, messages go to the program's startup log instead of
    // being lost.
    if (Context().Log)
        Context().Log(Text);
    else
        WinSys::StartupLog(Text);
}

// ---- the proper-noun work list

QString ExtractAlphaCharacters(const QString &Text)
{
    QString text = Text;
    // Other characters become blanks rather than vanishing, so the parts do not run together:
    // "Beth-el," gives "Beth-el", and "David's" gives "David s".
    for (QChar &c : text)
        if (!c.isLetter() && c != QLatin1Char('-'))
            c = QLatin1Char(' ');
    return text.simplified();
}

QStringList GetProperNamesForText(const QString &Text)
{
    QStringList names;
    // The walk ends at the first empty token. A token such as "12" that has no letters is merely
    // skipped, so the text after it is still read.
    for (int n = 1;; ++n) {
        const QString token = DllMisc::Token(Text, n);
        if (token.isEmpty())
            break;
        const QString word = ExtractAlphaCharacters(token);
        // Any capitalised word counts as a name, including the first of a sentence; the stop words
        // are what keeps ordinary words out.
        if (word.isEmpty() || !word[0].isUpper() || names.contains(word) || StopWords().contains(word))
            continue;
        names << word;
    }
    // Compares by character code and not by the rules of a language, so the order does not depend
    // on the machine's settings.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return QString::compare(a, b) < 0; });
    return names;
}

QString MapEnglishWordForComparision(const QString &Word)
{
    // Brings English spellings closer to Spanish ones: "Thomas" becomes "Tomas", "Joseph" becomes
    // "Josef" and "Philip" becomes "Filip". A small "th" inside a word stays.
    QString word = Word;
    word.replace(QLatin1String("Th"), QLatin1String("T"));
    word.replace(QLatin1String("ph"), QLatin1String("f"));
    word.replace(QLatin1String("Ph"), QLatin1String("F"));
    return word;
}

QString MapSpanishWordForComparision(const QString &Word)
{
    // The two strings are read in parallel, so a letter added to one needs its plain form at the
    // same place in the other. "José" becomes "Jose"; letters not listed stay as they are.
    static const QString from = QStringLiteral("\u00C1\u00C9\u00CD\u00D3\u00DA\u00D1\u00E1\u00E9\u00ED\u00F3\u00FA\u00FC\u00F1");
    static const QString to = QStringLiteral("AEIOUNaeiouun");
    QString word = Word;
    for (QChar &c : word) {
        const qsizetype at = from.indexOf(c);
        if (at >= 0)
            c = to[at];
    }
    return word;
}

QStringList EliminateNames(const QString &Word, const QStringList &Names)
{
    QStringList kept;
    if (Word.isEmpty())
        return kept;
    // The first letter is tried in both spellings. For "Philip", folded to "Filip", names in P and
    // in F are kept, so "Felipe" stays and "Juan" goes.
    const QString folded = MapEnglishWordForComparision(Word);
    for (const QString &name : Names) {
        // Empty names are skipped because the first character of the name is read below.
        if (name.isEmpty())
            continue;
        const QString foldedName = MapSpanishWordForComparision(name);
        if (name[0] == Word[0] || (!folded.isEmpty() && foldedName[0] == folded[0]))
            kept << name;
    }
    return kept;
}

QStringList EliminateNamesThatOnlyOccurOnce(QStringList Names)
{
    // Sorting brings equal names together, so a repeated name shows as two equal neighbours.
    std::sort(Names.begin(), Names.end(), [](const QString &a, const QString &b) { return QString::compare(a, b) < 0; });
    QStringList kept;
    // Walking from the end gives the names in falling order, each once: Ana, Juan, Ana, Luis, Luis
    // gives Luis, Ana. The look at the last kept name stops a triple from being added twice.
    for (qsizetype i = Names.size() - 1; i > 0; --i)
        if (Names[i] == Names[i - 1] && (kept.isEmpty() || kept.last() != Names[i]))
            kept << Names[i];
    return kept;
}

QString FormatLongLine(const QString &Text, int Width)
{
    QStringList pieces;
    QString rest = Text;
    // Width must be at least 1, because a cut of 0 would never shorten the rest. For Width 10,
    // "uno dos tres" is cut at the blank at index 7 into "uno dos" and "tres".
    while (rest.size() >= Width) {
        const qsizetype blank = rest.lastIndexOf(QLatin1Char(' '), Width - 1);
        // A run of Width characters without a blank is cut where it stands,
        // so that the walk always moves on.
        const qsizetype cut = blank > 0 ? blank : Width;
        pieces << rest.left(cut);
        // The blank at the cut is dropped since the line break replaces it; in a cut through a
        // word no character may be lost.
        rest = rest.mid(blank > 0 ? cut + 1 : cut);
    }
    if (!rest.isEmpty() || pieces.isEmpty())
        pieces << rest;
    // Continuation lines start with three blanks, which Width does not include.
    // SortProperNounReplaceLst treats lines with that start as no entries of their own.
    return pieces.join(QStringLiteral("\n   "));
}

QString ReplaceListFilename() { return InConversionFolder(WorkListName); }

bool SortProperNounReplaceLst()
{
    TStringList lines;
    if (!StrngLst::LoadFromFile(lines, InConversionFolder(ReplaceListName), false)) {
        IOLib::SignalContinue(QStringLiteral("Spanish.SortProperNounReplaceLst: File not found: <") + ReplaceListFilename() +
                              QLatin1Char('>'));
        return false;
    }
    lines.Sort();
    // Removes continuation lines and entries whose first two words are equal, since those would
    // replace a word by itself. Empty lines go too, as both their tokens are empty. Going
    // backwards keeps the remaining indexes valid.
    for (int i = lines.Count() - 1; i >= 0; --i) {
        const QString &line = lines[i];
        if (line.startsWith(QLatin1String("   ")) || DllMisc::Token(line, 1) == DllMisc::Token(line, 2))
            lines.Delete(i);
    }
    return Save(lines, InConversionFolder(ReplaceListName));
}

// ---- lexicons

bool ExtractLexiconHeader(const TStringList &Note, TStringList &Header)
{
    Header.Clear();
    // A note without "AV-" anywhere has no header to save, which is a success with an empty Header
    // and not an error.
    if (!Note.ToQStringList().join(QLatin1Char('\n')).contains(QLatin1String("AV-")))
        return true;
    int empty = 0;
    for (int i = 0; i < Note.Count(); ++i) {
        if (!Note[i].trimmed().isEmpty())
            continue;
        if (++empty == 2) {
            for (int k = 0; k < i; ++k)
                Header.Add(Note[k]);
            return true;
        }
    }
    return false;
}

bool InsertLexiconHeader(TStringList &Note, const TStringList &Header)
{
    // Inserting the last line first leaves the header in its own order at the top of the note.
    for (int i = Header.Count() - 1; i >= 0; --i)
        Note.Insert(0, Header[i]);
    return true;
}

// ---- chain index and theme index after translation

bool WriteChainIndexPairs(const TStringList &English, const TStringList &Translated, const QString &N2)
{
    // Lines are matched purely by position, so a single line more or less would attach
    // translations to the wrong originals.
    if (English.Count() != Translated.Count()) {
        SysLog(QStringLiteral("AssembleThompsonChainIndexAfterTranslation: Line difference after translation"));
        return false;
    }
    TStringList pairs;
    for (int i = 0; i < English.Count(); ++i) {
        // The capital is set before the bold code is added, because UpperFirst would see a
        // backslash as the first character afterwards.
        QString line = UpperFirst(Translated[i]);
        // If the translation has lost its bold code, it is put back on both sides; a line that
        // still holds one is not wrapped again.
        if (English[i].startsWith(BoldCode) && !line.contains(BoldCode))
            line = BoldCode + line + BoldCode;
        // The original goes on the even line and its translation on the odd one; a reader of the
        // pairs has to step by two.
        pairs.Add(English[i]);
        pairs.Add(line);
    }
    return Save(pairs, Prefixed(N2, QStringLiteral(".Wrk")));
}

bool WriteThemeTitlePairs(const TStringList &English, const TStringList &Translated, const QString &T2)
{
    if (English.Count() != Translated.Count()) {
        SysLog(QStringLiteral("AssembleThemeIndexTitlesAfterTranslation: Line difference after translation"));
        return false;
    }
    TStringList pairs;
    for (int i = 0; i < English.Count(); ++i) {
        QString line = Translated[i];
        // Translation may write a number as "1.234". The dots are removed because
        // PrepareThemeIndexTitlesForUseAfterTranslation compares this token with the English
        // number. All dots of the line go, those in the title as well.
        if (DllMisc::Token(line, 1).contains(QLatin1Char('.')))
            line.remove(QLatin1Char('.'));
        pairs.Add(English[i]);
        pairs.Add(line);
    }
    return Save(pairs, Prefixed(T2, QStringLiteral(".Wrk")));
}

bool FormatThompsonChainIndexFileAfterTranslation(const QString &N, const QString &N2, const QString &)
{
    const QString work = Prefixed(N, QStringLiteral(".Wrk"));
    TStringList lines;
    if (!StrngLst::LoadFromFile(lines, work, false))
        SysLog(QStringLiteral("FormatThompsonChainIndexFileAfterTranslation: File not found: ") + work);
    TStringList titles;
    // Takes English line and translation together; a last line without its partner is left out.
    for (int i = 0; i + 1 < lines.Count(); i += 2) {
        const QString english = lines[i].trimmed();
        const QString number = DllMisc::Token(english, 1);
        if (!UniCode::IsNumeric(number)) {
            SysLog(QStringLiteral("FormatThompsonChainIndexFileAfterTranslation: Index Line corrupted: <") + english +
                   QLatin1Char('>'));
            // Ends the walk instead of skipping the pair, since a skipped title would move all
            // later ones to a wrong topic number. The titles gathered so far are still saved.
            break;
        }
        QString title = lines[i + 1].trimmed();
        // The usual form is a title in parentheses with at least two characters inside.
        const bool framed = title.size() >= 4 && title.startsWith(QLatin1Char('(')) && title.endsWith(QLatin1Char(')'));
        // These two numbers may come without parentheses and are then taken over without a message
        // or a repair.
        const bool exception = number == QLatin1String("04220") || number == QLatin1String("04221");
        if (!framed && !exception) {
            SysLog(QStringLiteral("FormatThompsonChainIndexFileAfterTranslation: Line corrupted: <") + number +
                   QLatin1Char(' ') + title + QLatin1Char('>'));
            // The frame is rebuilt from what is left, and text outside it is dropped: "x (Fe"
            // becomes "(Fe)", and "Fe) y" also becomes "(Fe)".
            const qsizetype open = title.indexOf(QLatin1Char('('));
            title = open < 0 ? QLatin1Char('(') + title : title.mid(open);
            const qsizetype close = title.indexOf(QLatin1Char(')'));
            title = close < 0 ? title + QLatin1Char(')') : title.left(close + 1);
        }
        // A parenthesis is dropped only where the service kept one.
        if (title.startsWith(QLatin1Char('(')))
            title.remove(0, 1);
        if (title.endsWith(QLatin1Char(')')))
            title.chop(1);
        // Closes the gap before a closing quotation mark and, in the next line, before a comma.
        title.replace(QStringLiteral(" \u201D"), QStringLiteral("\u201D"));
        title.replace(QStringLiteral(" ,"), QStringLiteral(","));
        titles.Add(title.trimmed());
    }
    return Save(titles, Prefixed(N2, QStringLiteral(".Txt")));
}

bool IsLineToTranslate(const QString &Line)
{
    // Each line accepted here uses up one title in CreateThemeIndexExpFileAfterTranslation. A
    // change to these tests therefore shifts the titles of a list that was made under the old
    // ones.
    if (Line.isEmpty() || Line.contains(QLatin1String("\\=")))
        return false;
    // Bold titles (the bold code on both sides) are titles; other codes and
    // links are not.
    if (Line.startsWith(BoldCode))
        return true;
    if (Line.contains(BoldCode) || Line.contains(QLatin1Char('{')))
        return false;
    // A line with "BC" counts as a title only from four words on: "About 1004 BC" is left alone,
    // while "David made king 1004 BC" is translated.
    if (Line.contains(QLatin1String("BC")))
        return !DllMisc::Token(Line, 4).isEmpty();
    return true;
}

bool PrepareThemeIndexTitlesForUseAfterTranslation(const QString &, const QString &T2)
{
    const QString work = Prefixed(T2, QStringLiteral(".Wrk"));
    TStringList lines;
    if (!StrngLst::LoadFromFile(lines, work, false)) {
        SysLog(QStringLiteral("PrepareThemeIndexTitlesForUseAfterTranslation: File Not Found <") + work +
               QLatin1Char('>'));
        return false;
    }
    const QString unit = QStringLiteral("PrepareThemeIndexTitlesForUseAfterTranslation: ");
    TStringList titles;
    for (int i = 0; i + 1 < lines.Count(); i += 2) {
        const QString english = lines[i].trimmed();
        QString title = lines[i + 1].trimmed();
        const QString number = DllMisc::Token(english, 1);
        if (!UniCode::IsNumeric(number)) {
            SysLog(unit + QStringLiteral("Index Line corrupted: <") + english + QLatin1Char('>'));
            continue;
        }
        // The translated line has to repeat the English number; otherwise the two lines do not
        // belong together and the pair is skipped.
        if (DllMisc::Token(title, 1) != number) {
            SysLog(unit + QStringLiteral("Index Line corrupted: <") + english + QStringLiteral("> <") + title +
                   QLatin1Char('>'));
            continue;
        }
        const qsizetype open = title.indexOf(QLatin1Char('('));
        if (open < 0) {
            SysLog(unit + QStringLiteral("Line corrupted, missing \"(\": <") + number + QLatin1Char(' ') + title +
                   QLatin1Char('>'));
            continue;
        }
        // Drops the number and anything else in front of the parenthesis.
        title = title.mid(open);
        if (!title.endsWith(QLatin1Char(')'))) {
            SysLog(unit + QStringLiteral("Line corrupted, missing \")\": <") + number + QLatin1Char(' ') + title +
                   QLatin1Char('>'));
            break;
        }
        // The parentheses count here, so a title needs at least two characters between them.
        if (title.size() <= 3) {
            SysLog(unit + QStringLiteral("Line corrupted, Too Short: <") + number + QLatin1Char(' ') + title +
                   QLatin1Char('>'));
            continue;
        }
        // From here the outer parentheses are gone: "(fe <x>)" becomes "fe <x>", then "fe {x}",
        // and is saved as "Fe {x}".
        title = title.mid(1, title.size() - 2);
        title.replace(QLatin1Char('<'), QLatin1Char('{'));
        title.replace(QLatin1Char('>'), QLatin1Char('}'));
        title.replace(QStringLiteral(" (?)"), QStringLiteral("(?)"));
        title.replace(QStringLiteral(" \u2026"), QStringLiteral("\u2026"));
        title.remove(QStringLiteral(" ???"));
        titles.Add(UpperFirst(title));
    }
    return Save(titles, Prefixed(T2, QStringLiteral(".Txt")));
}

bool CreateTranslatedThemesIndexEXPFile(const QString &, const QString &Name2, const QString &ChainName)
{
    const QString chain = Prefixed(ChainName, QStringLiteral(".Txt"));
    TStringList lines;
    if (!StrngLst::LoadFromFile(lines, chain, false)) {
        SysLog(QStringLiteral("CreateTranslatedThemesIndexEXPFile: File Not Found <") + chain + QLatin1Char('>'));
        return false;
    }
    // The topic number is the position in the titles file, counted from 1.
    // ConvertThompsonChainEntry looks titles up by the same rule, so the links it writes meet
    // these lines.
    for (int i = 0; i < lines.Count(); ++i)
        lines.Put(i, DllMisc::FmtDec(i + 1) + QLatin1Char(' ') + lines[i]);
    // Both lines go in at the top, so the later insert ends up first: "$$$ 0", then "$Index", then
    // the numbered titles.
    lines.Insert(0, QStringLiteral("$Index"));
    lines.Insert(0, QStringLiteral("$$$ 0"));
    return Save(lines, InConversionFolder(QLatin1Char('_') + Name2 + Context().LanguagePrefix + QStringLiteral(".Exp")));
}

// ---- the translated theme index

QString ConvertThompsonChainEntry(const QString &Line, const QStringList &ChainTitles, const QString &Reference)
{
    static const QString marker = QStringLiteral("{\\\\See Themes on");
    const qsizetype at = Line.indexOf(marker);
    if (at < 0) {
        SysLog(QStringLiteral("ConvertThompsonChainEntry: Invalid Thompson Chain Entry: ") + Line);
        return QString();
    }
    // Skips the marker and the one character behind it. Once the codes, braces and "See" are
    // removed, what remains is the topic number followed by up to two references.
    QString rest = Line.mid(at + marker.size() + 1);
    rest.remove(BoldCode);
    rest.remove(QLatin1Char('{'));
    rest.remove(QLatin1Char('}'));
    rest.remove(QStringLiteral("See"));
    const QString number = DllMisc::Token(rest, 1);
    bool ok = false;
    const int topic = number.toInt(&ok);
    // The topic indexes ChainTitles from 1, so 0 and numbers past the end are refused. The empty
    // result leaves the line blank in the note.
    if (!ok || topic < 1 || topic > ChainTitles.size()) {
        SysLog(QStringLiteral("ConvertThompsonChainEntry: Invalid Thompson Chain Link Entry: ") + number + QStringLiteral(" <") +
               Reference + QLatin1Char('>'));
        return QString();
    }
    // The quotation marks are there even when the token is missing, so a missing reference has the
    // length 2. The tests against 2 below rely on that.
    const QString first = QLatin1Char('"') + DllMisc::Token(rest, 2) + QLatin1Char('"');
    const QString second = QLatin1Char('"') + DllMisc::Token(rest, 3) + QLatin1Char('"');
    // The link starts with the translated title and then points to the themes module of the target
    // language: for topic 12 and the prefix "Sp" it names "ThemesSp 12".
    QString link = ChainTitles[topic - 1] + QStringLiteral(" !!{\\\\==> Themes") + Context().LanguagePrefix +
                   QLatin1Char(' ') + number + QStringLiteral(" !!\\\\}");
    for (const QString &reference : {first, second}) {
        const QString converted = TranslationHooks::Hooks().ConvertEnglishBibleNamesToTargetLanguageInHypertext(reference);
        if (converted.size() > 2)
            link += QStringLiteral(" !!{\\\\==> ") + converted + QStringLiteral(" !!\\\\}");
    }
    // A missing first reference is only reported and the link is still returned. Topics 4223 to
    // 4288 are exempt from the message.
    if (first.size() <= 2 && (topic < 4223 || topic > 4288))
        SysLog(QStringLiteral("ConvertThompsonChainEntry: Missing Thompson Chain First Link Entry: ") + rest.trimmed() +
               QStringLiteral(" <") + Reference + QLatin1Char('>'));
    link.replace(QStringLiteral(" || "), QStringLiteral(" !!|| "));
    return link;
}

QString ProcessThompsonChainEntry(const QString &Line, const QStringList &ChainTitles, const QString &Reference)
{
    const QString line = Line.trimmed();
    // Blank lines and a lone "\=" pass through unchanged.
    if (line.isEmpty() || line == QLatin1String("\\="))
        return line;
    if (line.contains(QLatin1String("{\\\\See Themes")))
        return ConvertThompsonChainEntry(line, ChainTitles, Reference);
    const QString devotional = Services::ShellQueries.IniRegistryRead(DevotionalAbrKey).trimmed();
    // An empty setting must not get this far, because the test would then match any "{\\See "
    // link. With the prefix "Sp", a link to the module is changed to the same name with "Sp"
    // behind it.
    if (!devotional.isEmpty() && line.contains(QStringLiteral("{\\\\See ") + devotional))
        return QString(line).replace(QStringLiteral("{\\\\See ") + devotional,
                                     QStringLiteral("{\\\\See ") + devotional + Context().LanguagePrefix);
    if (line.contains(QLatin1String("\\!cf.\\!")))
        return TranslationHooks::Hooks().ConvertEnglishBibleNamesToTargetLanguageInHypertext(line);
    return line;
}

bool CreateThemeIndexExpFileAfterTranslation(const QString &Module, const QString &T, const QString &ChainName)
{
    TStringList chainTitles;
    TStringList themeTitles;
    // Both title lists are loaded before the old export is removed, so a missing list leaves that
    // export in place.
    for (const auto &[list, path] : {std::pair<TStringList *, QString>{&chainTitles, Prefixed(ChainName, QStringLiteral(".Txt"))},
                                     {&themeTitles, Prefixed(T, QStringLiteral(".Txt"))}})
        if (!StrngLst::LoadFromFile(*list, path, false)) {
            SysLog(QStringLiteral("CreateThemeIndexExpFileAfterTranslation: File Not Found <") + path + QLatin1Char('>'));
            return false;
        }
    // The conversion's names list lies in the module's folder while its
    // notes are read, and goes however the step ends.
    GoogleToolKit::TReplaceListGuard replaceList(Module);
    TNotePtr notePtr = -1;
    bool found = false;
    TNoteType noteType = TPC;
    // The lookup exists only inside this block, so the note pointer and type are copied out for
    // the long loop below.
    if (const BibleFil::TModuleLookup entry(Module, BibleFil::TModuleLookup::AnyEntry); entry) {
        found = true;
        notePtr = entry->GetModuleNotePtr();
        noteType = entry->GetModuleNoteType();
    }
    if (!found) {
        SysLog(QStringLiteral("CreateThemeIndexExpFileAfterTranslation: Module not found: ") + Module);
        return false;
    }
    const QString output = InConversionFolder(QLatin1Char('_') + T + Context().LanguagePrefix + QStringLiteral(".Exp"));
    // Removing the old export first means that a failed save cannot leave an earlier result
    // looking like the new one.
    QFile::remove(output);
    const QStringList chain = chainTitles.ToQStringList();
    TStringList exported;
    // Counts through the titles across all verses and is never reset, so verses and lines must be
    // visited in the order in which the titles were listed.
    int k = 0;
    bool titlesMissing = false;
    for (int verse = 1; verse <= 31102; ++verse) {
        if (!DLLNotes::NoteChk(noteType, notePtr, verse))
            continue;
        QString header;
        TStringList note;
        // A verse without a note of its own is left out.
        if (!DLLNotes::NoteTextRead(noteType, notePtr, verse, header, note) || note.Count() == 0)
            continue;
        const QString reference = ThemeIndexReference(verse);
        // Verses without a note have been passed over already, so a hundredth verse without one
        // shows no progress.
        if (verse % 100 == 0 && Context().Status)
            Context().Status(QString::number(verse) + QLatin1Char(' ') + reference);
        // Lines that open with a brace but hold no bold code are removed before the titles are
        // handed out. Leading blanks are ignored for this test.
        for (int i = note.Count() - 1; i >= 0; --i) {
            QString line = note[i];
            while (line.startsWith(QLatin1Char(' ')))
                line.remove(0, 1);
            if (!line.contains(BoldCode) && line.startsWith(QLatin1Char('{')))
                note.Delete(i);
        }
        for (int i = 0; i < note.Count(); ++i) {
            QString line = note[i];
            while (line.startsWith(QLatin1Char(' ')))
                line.remove(0, 1);
            if (IsLineToTranslate(line)) {
                if (k >= themeTitles.Count()) {
                    // The line keeps its English text and the loop goes on, so the remaining links
                    // are still converted, but the step ends with false.
                    titlesMissing = true;
                    continue;
                }
                const QString title = themeTitles[k++];
                // The titles are put in without mark-up, so the bold code of the original line is
                // set again on both sides.
                note.Put(i, line.startsWith(BoldCode) ? BoldCode + title + BoldCode : title);
            } else if (!line.isEmpty()) {
                note.Put(i, ProcessThompsonChainEntry(line, chain, reference));
            }
        }
        StrngLst::DeleteExtraneousLines(note);
        exported.Add(QStringLiteral("$$$ ") + reference);
        exported.AddStrings(note);
    }
    if (titlesMissing)
        SysLog(QStringLiteral("*** CreateThemeIndexExpFileAfterTranslation: fewer translated titles than title lines: ") +
               QString::number(themeTitles.Count()));
    // The save comes first in the condition, so the file is written even when titles were missing.
    return Save(exported, output) && !titlesMissing;
}

// ---- the developer's dictionary check

bool FlagUnicodeInFile(const QString &FileName)
{
    TStringList lines;
    if (!StrngLst::LoadFromFileExtended(lines, FileName)) {
        SysLog(QStringLiteral("*** Spanish.FlagUnicodeInFile: File not found: <") + FileName + QLatin1Char('>'));
        return false;
    }
    // The file is overwritten in place, but only when the hook returns true; otherwise it stays as
    // it is and the result is false.
    if (!TranslationHooks::Hooks().FlagUnicodeCharacters(lines))
        return false;
    return Save(lines, FileName);
}

bool IsSpanishConversion(const QString &Title)
{
    // Without a main form the answer is false, whatever the title says.
    return MdiForm && Title.contains(QLatin1String("Spanish Conversion"));
}

void ProcessSpanishBible()
{
    const QString name = Services::ShellQueries.IniRegistryRead(SpanishDictionaryFileKey).trimmed();
    if (name.isEmpty()) {
        IOLib::SignalContinue(QStringLiteral("Spanish.ProcessSpanishBible: the dictionary source file is not set (") +
                              SpanishDictionaryFileKey + QStringLiteral(")."));
        return;
    }
    // A relative name is appended directly to the developer's work path, with no separator added.
    // The result is not passed on; a failure shows only in the log.
    FlagUnicodeInFile(QFileInfo(name).isAbsolute() ? name : debug::DeveloperWorkPath() + name);
}

// ---- the language conversion form's steps

QStringList StepRoutines()
{
    // Each name here must match a comparison in RunStep letter for letter, since RunStep answers
    // an unknown name with false and no message.
    return {"StandardizeBibleNames",
            "PrepareProperNounReplaceLst",
            "SortProperNounReplaceLst",
            "FormatThompsonChainIndexFileForTranslation",
            "AssembleThompsonChainIndexFileAfterTranslation",
            "FormatThompsonChainIndexFileAfterTranslation",
            "PrepareLexicon",
            "ExtractTranslationFromLexicon",
            "FormatThemeIndexForTranslation",
            "AssembleThemeIndexTitlesAfterTranslation",
            "PrepareThemeIndexTitlesForUseAfterTranslation",
            "CreateThemeIndexExpFileAfterTranslation",
            "FormatThemesForTranslation",
            "AssembleThemesAfterTranslation",
            "CreateTranslatedThemesIndexEXPFile"};
}

bool RunStep(const QString &Routine, const QStringList &Arguments)
{
    // A missing argument is read as an empty text, so a short list does not fail here but reaches
    // the step as empty names.
    const auto arg = [&Arguments](int i) { return Arguments.value(i); };
    if (Routine == QLatin1String("StandardizeBibleNames")) {
        // The arguments serve as defaults only: a complete setting of three Bibles takes
        // precedence. Three entries are guaranteed, so the indexes below hold.
        const QStringList bibles = StandardizeBibles(Arguments);
        return StandardizeBibleNames(bibles[0], bibles[1], bibles[2]);
    }
    if (Routine == QLatin1String("PrepareProperNounReplaceLst"))
        return PrepareProperNounReplaceLst(arg(0));
    if (Routine == QLatin1String("SortProperNounReplaceLst"))
        return SortProperNounReplaceLst();
    // A note number that is not a number runs nothing.
    const auto note = [&Arguments](int i, int &Value) {
        bool ok = false;
        Value = Arguments.value(i).toInt(&ok);
        return ok;
    };
    int first = 0, last = 0;
    if (Routine == QLatin1String("FormatThompsonChainIndexFileForTranslation"))
        return FormatThompsonChainIndexFileForTranslation(arg(0), arg(1), arg(2));
    if (Routine == QLatin1String("AssembleThompsonChainIndexFileAfterTranslation"))
        return AssembleThompsonChainIndexFileAfterTranslation(arg(0), arg(1), arg(2));
    // Both numbers are converted before the step is called, and a missing one fails like a
    // malformed one.
    if (Routine == QLatin1String("PrepareLexicon"))
        return note(2, first) && note(3, last) && PrepareLexicon(arg(0), arg(1), first, last);
    if (Routine == QLatin1String("ExtractTranslationFromLexicon"))
        return note(2, first) && note(3, last) && ExtractTranslationFromLexicon(arg(0), arg(1), first, last);
    if (Routine == QLatin1String("FormatThemeIndexForTranslation"))
        return FormatThemeIndexForTranslation(arg(0), arg(1), arg(2));
    if (Routine == QLatin1String("AssembleThemeIndexTitlesAfterTranslation"))
        return AssembleThemeIndexTitlesAfterTranslation(arg(0), arg(1));
    // This step takes three names, so its note range stands one place further back than for the
    // lexicon steps.
    if (Routine == QLatin1String("FormatThemesForTranslation"))
        return note(3, first) && note(4, last) && FormatThemesForTranslation(arg(0), arg(1), arg(2), first, last);
    if (Routine == QLatin1String("AssembleThemesAfterTranslation"))
        return AssembleThemesAfterTranslation(arg(0), arg(1), arg(2));
    if (Routine == QLatin1String("FormatThompsonChainIndexFileAfterTranslation"))
        return FormatThompsonChainIndexFileAfterTranslation(arg(0), arg(1), arg(2));
    if (Routine == QLatin1String("PrepareThemeIndexTitlesForUseAfterTranslation"))
        return PrepareThemeIndexTitlesForUseAfterTranslation(arg(0), arg(1));
    if (Routine == QLatin1String("CreateThemeIndexExpFileAfterTranslation"))
        return CreateThemeIndexExpFileAfterTranslation(arg(0), arg(1), arg(2));
    if (Routine == QLatin1String("CreateTranslatedThemesIndexEXPFile"))
        return CreateTranslatedThemesIndexEXPFile(arg(0), arg(1), arg(2));
    // The caller cannot tell an unknown name from a step that failed, as both give false.
    return false;
}

} // namespace Spanish
