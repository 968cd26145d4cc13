/*
 * Finds verses in which two Bible versions differ in their proper names. StandardizeBibleNames
 * drives the run: it resolves the modules, loads one list of valid names for both versions and
 * walks the verses from Gen 1:1 to Mal 4:6. Each verse is stripped of control codes,
 * GetNamesFromVerse picks its names and EliminateCommonNames pairs them off; an empty result
 * passes the verse over. Differing verses are tagged, laid out and logged, and their numbers
 * collect in KyvTypes::SearchVerseList. The leftover names pile up over the run and are counted
 * after the loop.
 */
#include "translation/SpanishBibleNames.h"

#include "core/DllMisc.h"
#include "core/StrngLstFiles.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLVTxt.h"
#include "engine/MarkupCodes.h"
#include "translation/Spanish.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace Spanish {

namespace {

// A target, not a hard limit: FormatVerseText breaks at the nearer blank, so a line may run past
// it.
constexpr int ReportWidth = 70;
constexpr int FrequencyLinesKept = 9999;

// The match is exact, case and accents included: "Seol" is skipped, "SEOL" is not.
const QStringList &SkipWords()
{
    static const QStringList words{"Al",      "Cain",   "Esp\u00EDritu", "Hades", "Nazareo",
                                   "Neguev",  "Produzca", "Seol"};
    return words;
}

// Compares by character code, not by locale, so "Á" sorts after "Z". Equal names end up side by
// side, which FormatNames needs for its counting.
void SortOrdinal(QStringList &List)
{
    std::sort(List.begin(), List.end(), [](const QString &a, const QString &b) { return QString::compare(a, b) < 0; });
}

// Accepts only modules of type VSN; otherwise NotePtr keeps the value it had.
bool FindModulePtr(const QString &Abbr, TNotePtr &NotePtr)
{
    const BibleFil::TModuleLookup entry(Abbr, BibleFil::TModuleLookup::AnyEntry);
    const bool found = entry && entry->GetModuleNoteType() == VSN;
    if (found)
        NotePtr = entry->GetModuleNotePtr();
    return found;
}

// A verse as plain text without its reference; empty when it cannot be read.
bool ReadVerse(TNotePtr Version, int Verse, QString &Text)
{
    Text.clear();
    if (DLLVTxt::VerseTxt(VSN, Version, Verse, {}, Text, fmNothing, false, {}, false, true) != DLLVTxt::vtBuilt)
        return false;
    Text = MarkupCodes::PlainText(Text);
    return true;
}

// Hyphens, apostrophes and blanks count as well as digits, so a word is an unbroken run of
// letters.
bool IsDigitOrOther(QChar c) { return !c.isLetter(); }

void Status(const QString &Text)
{
    if (Context().Status)
        Context().Status(Text);
}

} // namespace

bool SkipWord(const QString &Word) { return SkipWords().contains(Word); }

QString StripRTF(const QString &Text)
{
    QString text = Text;
    text.replace(QLatin1String("\\i1 "), QLatin1String("["));
    text.replace(QLatin1String("\\i0 "), QLatin1String("]"));
    text.remove(QLatin1String("||"));
    // Control words go from the back to the front, and limit marks where the last one removed
    // began. In "\b\i x" the second goes with its blank, leaving "\bx" and limit 2; the first then
    // finds no blank and is cut at 2, so "x" survives. Without limit the text after joined control
    // words would be lost.
    qsizetype limit = text.size();
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (text[i] != QLatin1Char('\\'))
            continue;
        qsizetype end = text.indexOf(QLatin1Char(' '), i + 1);
        end = end < 0 || end >= limit ? limit : end + 1;
        text.remove(i, end - i);
        limit = i;
    }
    return text.trimmed();
}

// Case is ignored in the comparison but kept in the output: with "Eva" in Names, "EVA" becomes
// "*EVA".
QString TagToken(const QString &Word, const QStringList &Names)
{
    for (const QString &name : Names)
        if (QString::compare(Word, name, Qt::CaseInsensitive) == 0)
            return QLatin1Char('*') + Word;
    return Word;
}

// Null Names leaves the text unmarked, as the run wants for the English. Otherwise a non-letter
// closes the current word and is copied as it is, so punctuation and spacing survive.
QString TagVerse(const QString &Text, const QStringList *Names)
{
    if (!Names)
        return Text;
    QString result;
    QString word;
    for (const QChar c : Text) {
        if (IsDigitOrOther(c)) {
            if (!word.isEmpty())
                result += TagToken(word, *Names);
            word.clear();
            result += c;
        } else {
            word += c;
        }
    }
    if (!word.isEmpty())
        result += TagToken(word, *Names);
    return result;
}

QString FormatVerseText(const QString &Text)
{
    QStringList lines;
    QString rest = Text;
    while (rest.size() > ReportWidth) {
        // 1-based positions as the layout counts them.
        const qsizetype before = rest.lastIndexOf(QLatin1Char(' '), ReportWidth - 1);
        const int b = before < 0 ? 0 : int(before) + 1;
        const qsizetype after = rest.indexOf(QLatin1Char(' '), ReportWidth - 1);
        const int d = after < 0 ? int(rest.size()) + 1 : int(after) + 1;
        // The nearer blank wins, the earlier one on a tie. With blanks at 65 and 72 the distances
        // are 5 and 2, so cut is 72 and the line gets 71 characters; with 68 and 75 they are 2 and
        // 5, so cut is 68 and the line gets 67.
        const int cut = d - ReportWidth >= ReportWidth - b ? b : d;
        if (cut <= 0) {
            // No blank to break at before a far one: cut at the width, so
            // the layout always moves on.
            lines << rest.left(ReportWidth);
            rest = rest.mid(ReportWidth);
            continue;
        }
        // The blank at cut is dropped: the line ends before it and the rest starts after it.
        lines << rest.left(cut - 1);
        rest = rest.mid(cut);
    }
    // An empty text still gives one line, so result[0] below exists.
    if (!rest.isEmpty() || lines.isEmpty())
        lines << rest;
    QString result;
    for (int i = 0; i < lines.size(); ++i)
        result += (i > 0 ? QStringLiteral("\n") : QString()) + QStringLiteral("   ") + lines[i];
    result[0] = QLatin1Char('*');
    return result;
}

void FormatNames(QStringList &Names)
{
    if (Names.isEmpty())
        return;
    QStringList sorted = Names;
    SortOrdinal(sorted);
    QStringList counted;
    // Equal names form a run from i to j: Adán, Adán, Eva gives the counts 2 and 1.
    for (qsizetype i = 0; i < sorted.size();) {
        qsizetype j = i;
        while (j < sorted.size() && sorted[j] == sorted[i])
            ++j;
        counted << DllMisc::FmtDec(int(j - i)) + QLatin1Char(' ') + sorted[i];
        i = j;
    }
    SortOrdinal(counted);
    while (counted.size() > FrequencyLinesKept)
        counted.removeFirst();
    Names = counted;
}

// Only the second word of a line is used, and only when it starts in lower case: "adán" is stored
// as "Adán". A readable file without such words gives an empty list and still returns true.
bool LoadValidNames(TStringList &ValidNames)
{
    ValidNames.Clear();
    TStringList lines;
    if (!StrngLst::LoadFromFile(lines, Context().ConversionFolder + QStringLiteral("Replace.Lst"), false))
        return false;
    for (int i = 0; i < lines.Count(); ++i) {
        const QString &line = lines[i];
        const QString word = DllMisc::Token(line, 2);
        if (line.contains(QLatin1Char('*')) || word.isEmpty() || word.contains(QLatin1Char(' ')) || !word[0].isLower())
            continue;
        ValidNames.Add(word.left(1).toUpper() + word.mid(1).toLower());
    }
    ValidNames.SetCaseSensitive(false);
    ValidNames.SetSorted(true);
    return true;
}

void GetNamesFromVerse(const QString &Text, const TStringList &ValidNames, QStringList &VerseNames,
                       const QStringList &AltNames)
{
    VerseNames.clear();
    QString text = Text;
    // Hyphens are spared here and deleted afterwards, so the parts of a name close up: "Bet-el" is
    // looked up as "Betel".
    for (QChar &c : text)
        if (IsDigitOrOther(c) && c != QLatin1Char('-'))
            c = QLatin1Char(' ');
    text.remove(QLatin1Char('-'));
    text.replace(QStringLiteral("Jesucristo"), QStringLiteral("Jesu Cristo"));
    // The first word is left out because it may owe its capital to its place in the verse.
    for (int n = 2;; ++n) {
        QString word = DllMisc::Token(text, n);
        if (word.isEmpty())
            break;
        // AltNames are tested first, so a listed word is taken even when it is short, in lower
        // case or one of the skip words.
        if (std::any_of(AltNames.begin(), AltNames.end(),
                        [&](const QString &alt) { return QString::compare(alt, word, Qt::CaseInsensitive) == 0; })) {
            VerseNames << word;
            continue;
        }
        if (word.size() < 2 || word[0].isLower())
            continue;
        if (word == QLatin1String("Todopoderoso"))
            word = QStringLiteral("Omnipotente");
        // Both words become "Dios" before the comparison, so a verse with "Jehová" in one version
        // and "Señor" in the other is not reported for that.
        if (word == QStringLiteral("Se\u00F1or") || word == QStringLiteral("Jehov\u00E1"))
            word = QStringLiteral("Dios");
        if (SkipWord(word))
            continue;
        int at = -1;
        if (ValidNames.Find(word, at) && at > 0 && ValidNames[at][0].isUpper() && word[0].isUpper())
            VerseNames << word;
    }
    SortOrdinal(VerseNames);
}

// Names are paired one for one: Adán, Adán, Eva against Adán, Eva leaves one Adán for P. The verse
// lists are copies, so the caller's lists stay whole.
QString EliminateCommonNames(const QString &P, const QString &S, QStringList PrimaryVerseNames,
                             QStringList SecondaryVerseNames, QStringList &PrimaryNames, QStringList &SecondaryNames,
                             QStringList &Names)
{
    Names.clear();
    // Going backwards keeps the indexes still to be visited valid after removeAt. The break lets
    // one primary name use up only one secondary name.
    for (qsizetype i = PrimaryVerseNames.size() - 1; i >= 0; --i) {
        const QString primary = MapSpanishWordForComparision(PrimaryVerseNames[i]);
        for (qsizetype j = 0; j < SecondaryVerseNames.size(); ++j)
            if (QString::compare(primary, MapSpanishWordForComparision(SecondaryVerseNames[j]), Qt::CaseInsensitive) ==
                0) {
                PrimaryVerseNames.removeAt(i);
                SecondaryVerseNames.removeAt(j);
                break;
            }
    }
    // These two lists grow over the whole run, while Names is cleared for each verse and serves to
    // tag it.
    PrimaryNames << PrimaryVerseNames;
    SecondaryNames << SecondaryVerseNames;
    Names << PrimaryVerseNames << SecondaryVerseNames;
    SortOrdinal(Names);
    QString result;
    if (!PrimaryVerseNames.isEmpty())
        result = P + QStringLiteral(": ") + PrimaryVerseNames.join(QLatin1Char(' '));
    if (!SecondaryVerseNames.isEmpty())
        result += (result.isEmpty() ? QString() : QStringLiteral(" ")) + S + QStringLiteral(": ") +
                  SecondaryVerseNames.join(QLatin1Char(' '));
    return result;
}

namespace {

void AddTranslation(const QString &Abbreviation, int Verse, TNotePtr Module, const QStringList *Names,
                    const QString &Reference)
{
    QString text;
    if (!ReadVerse(Module, Verse, text))
        SysLog(QStringLiteral("StandardizeBibleNames: Secondarye Version Verse Text Not Found for: ") + Reference);
    SysLog(FormatVerseText(Abbreviation + QLatin1Char(' ') + TagVerse(StripRTF(text), Names)));
}

void DeleteOldOutputs(const QString &Version)
{
    const QDir folder(Context().ConversionFolder);
    // The question mark stands for exactly one character, so the name with "A" added matches but
    // the plain frequency file does not.
    for (const QString &name : folder.entryList({Version + QStringLiteral("?.Txt")}, QDir::Files))
        QFile::remove(folder.filePath(name));
}

bool SaveFrequencies(QStringList Names, const QString &Version)
{
    FormatNames(Names);
    // Added after the counting, so the abbreviation heads the file and is not counted as a name.
    Names.prepend(Version);
    TStringList lines;
    lines.SetLines(Names);
    const QString path = Context().ConversionFolder + Version + QStringLiteral(".Txt");
    if (StrngLst::SaveToFile(lines, path, false))
        return true;
    SysLog(QStringLiteral("*** Unable to save file <") + path + QLatin1Char('>'));
    return false;
}

} // namespace

bool StandardizeBibleNames(const QString &P, const QString &S, const QString &T)
{
    const QString unit = QStringLiteral("StandardizeBibleNames: ");
    TNotePtr primary = -1, secondary = -1, third = -1, english = -1;
    if (!FindModulePtr(P, primary)) {
        SysLog(unit + QStringLiteral("Primary Name Not Found: ") + P);
        return false;
    }
    for (const auto &[abbr, ptr] : {std::pair<QString, TNotePtr *>{S, &secondary}, {T, &third},
                                    {EnglishBible(), &english}})
        if (!FindModulePtr(abbr, *ptr)) {
            SysLog(unit + QStringLiteral("Secondary Name Not Found: ") + abbr);
            return false;
        }
    // Placed after the module checks, so an unknown abbreviation leaves the earlier output in
    // place.
    DeleteOldOutputs(P);
    DeleteOldOutputs(S);
    TStringList validNames;
    if (!LoadValidNames(validNames)) {
        SysLog(unit + QStringLiteral("Valid Name List Not Found: ") + Context().ConversionFolder +
               QStringLiteral("Replace.Lst"));
        return false;
    }
    StrngLst::SaveToFile(validNames, Context().ConversionFolder + P + QStringLiteral("A.Txt"), false);
    const int first = DLLCalls::ReferencePassageToVerseNumber(VSN, english, QStringLiteral("Gen 1:1"));
    const int last = DLLCalls::ReferencePassageToVerseNumber(VSN, english, QStringLiteral("Mal 4:6"));
    // Element 0 holds the count and the verse numbers follow: after differences in verses 5 and 9
    // the list is 2, 5, 9.
    KyvTypes::SearchVerseList = {0};
    QStringList primaryNames, secondaryNames;
    int reported = 0;
    for (int v = qMax(1, first); v <= last; ++v) {
        const QString reference = DLLCalls::VrsToRef(VSN, english, v, fmXref);
        if (v % 100 == 0)
            Status(QString::number(v) + QLatin1Char(' ') + reference + QStringLiteral(" Count: ") +
                   QString::number(reported));
        QString primaryText, secondaryText;
        if (!ReadVerse(primary, v, primaryText))
            SysLog(unit + QStringLiteral("Primage Version Verse Text Not Found for: ") + reference);
        if (!ReadVerse(secondary, v, secondaryText))
            SysLog(unit + QStringLiteral("Secondary Version Verse Text Not Found for: ") + reference);
        // Stripped before the name search, because the letters of a control word would otherwise
        // be read as part of the text.
        primaryText = StripRTF(primaryText);
        secondaryText = StripRTF(secondaryText);
        // Both verses are searched, each with its own valid names, so that
        // only the names in which they differ are reported.
        QStringList primaryVerseNames, secondaryVerseNames, names;
        GetNamesFromVerse(primaryText, validNames, primaryVerseNames, {});
        GetNamesFromVerse(secondaryText, validNames, secondaryVerseNames, {});
        const QString difference = EliminateCommonNames(P, S, primaryVerseNames, secondaryVerseNames, primaryNames,
                                                        secondaryNames, names);
        if (difference.isEmpty())
            continue;
        ++reported;
        KyvTypes::SearchVerseList.append(v);
        KyvTypes::SearchVerseList[0] = KyvTypes::SearchVerseList[0] + 1;
        SysLog(QString::number(reported) + QStringLiteral(". ") + reference + QLatin1Char(' ') + difference);
        SysLog(FormatVerseText(P + QLatin1Char(' ') + TagVerse(primaryText, &names)));
        SysLog(FormatVerseText(S + QLatin1Char(' ') + TagVerse(secondaryText, &names)));
        AddTranslation(T, v, third, &names, reference);
        AddTranslation(EnglishBible(), v, english, nullptr, reference);
        SysLog(QString());
    }
    Status(QString());
    // Both saves run before the results are combined, so a failure of the first does not keep the
    // second file from being written.
    const bool savedPrimary = SaveFrequencies(primaryNames, P);
    const bool savedSecondary = SaveFrequencies(secondaryNames, S);
    return savedPrimary && savedSecondary;
}

} // namespace Spanish
