/*
 * Collects, for each Hebrew number, the verses where one note module uses it and the verses
 * another cites for it, then reports the differences both ways. The two readers fill tables of the
 * same shape, indexed by number, where element 0 of a list is its count and the verses start at
 * index 1. The comparison works on copies and marks matched verses with -1, which a list helper
 * then drops while renewing the count. The entry point reads the literal first, then the lexicon,
 * and compares them only when both reads were sound.
 */
#include "langtools/CheckBDB.h"

#include "core/IOLibSignal.h"

#include "core/Common.h"
#include "core/StrngLstFiles.h"
#include "core/debug.h"
#include "engine/BibleFil.h"
#include "engine/DLLNotes.h"
#include "engine/HebrewVerseMapping.h"
#include "langtools/AnalyticalTools.h"
#include "langtools/CCAT.h"
#include "langtools/CheckGK.h"
#include "platform/StringList.h"
#include "search/Vlform.h"

#include <QFile>

#include <algorithm>

namespace CheckBDB {

namespace {

bool BDBSave(const QStringList &lines, const QString &fileName)
{
    TStringList list;
    list.SetLines(lines);
    return StrngLst::SaveToFile(list, fileName, true);
}

// Type and Ptr are filled in only when Found is true, so the readers test Found before they pass
// them to NoteRead.
struct TModule {
    bool Found = false;
    TNoteType Type = ntUndefined;
    TNotePtr Ptr = TNotePtrNone;
};

TModule FindNotes(const QString &abbreviation)
{
    TModule module;
    const BibleFil::TModuleLookup entry(abbreviation, BibleFil::TModuleLookup::AnyEntry);
    module.Found = entry.Found();
    if (module.Found) {
        module.Type = entry->GetModuleNoteType();
        module.Ptr = entry->GetModuleNotePtr();
    }
    return module;
}

TVerseListArray Values(const TVerseListArray &list) { return list.mid(1); }

// Reverses Values by putting the count back in front: verses 5 and 9 become 2, 5, 9, and no verses
// become a single 0.
TVerseListArray AsList(const TVerseListArray &values)
{
    TVerseListArray list{int32_t(values.size())};
    list << values;
    return list;
}

// The verse list as the verse-list window writes it, in the default Bible; the
// references joined by "; " when no Bible can answer.
QStringList VerseListLines(const QString &title, const TVerseListArray &list, int width)
{
    try {
        return Vlform::BuildVerseList(title, list, width, VSN, KyvTypes::CurrentBibleVersion, false);
    } catch (...) {
    }
    QStringList refs;
    for (int k = 1; k < list.size(); ++k)
        refs << CCAT::ReferenceOfVerse(list[k]);
    QStringList out;
    if (!title.isEmpty())
        out << title;
    // The blank line and the "# " prefix matter to the callers: VerseListToString strips that
    // prefix, and the addendum code looks for references from the third line on.
    out << QString() << QStringLiteral("# ") + refs.join(QStringLiteral("; "));
    return out;
}

// A failed mapping gives the verse back unchanged, which CompareAnalyticalWithBDB takes as no
// difference in numbering, so the run goes on.
int EnglishVerse(int verse)
{
    try {
        return HebrewVerseMapping::MapHebrewVerseNumberToEnglishVerseNumber(verse);
    } catch (...) {
        return verse;
    }
}

} // namespace

bool IsSkipStrongsNo(int number) { return number == 4480 || number == 7318; }

// std::unique drops only neighbouring repeats, hence the sort; the list 3, 7, 2, 7 comes back as
// 2, 2, 7, where the first figure is the count.
void DeleteDuplicateVerseListEntries(TVerseListArray &list)
{
    TVerseListArray values = Values(list);
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    list = AsList(values);
}

// Removes the marks left on matched verses and renews the count: 3, 4, -1, 9 becomes 2, 4, 9.
void DeleteVerseListEntries(TVerseListArray &list)
{
    TVerseListArray values = Values(list);
    values.removeAll(-1);
    list = AsList(values);
}

QString VerseListToString(const TVerseListArray &list)
{
    QString text = VerseListLines(QString(), list, 120).join(u' ');
    text.remove(QStringLiteral("# "));
    return Common::RemoveExcessBlanks(text).trimmed();
}

// Reads the leading digits of each token, so 430a counts as 430 while a430 is ignored. Repeats are
// kept, and the range test lets GetStrongsFromLiteral use the results directly as table indexes.
QList<int> StrongsOfLiteralLine(const QString &input)
{
    QString line = input;
    for (QChar c : {QChar(u'"'), QChar(u'—'), QChar(u'‘'), QChar(u'’'), QChar(u'“'), QChar(u'”')})
        line.replace(c, u' ');
    // Must come before the split: <#0430 does not start with a digit and would be skipped, but
    // without the prefix it is read as 430.
    if (line.contains(QStringLiteral("{§")))
        line.remove(QStringLiteral("<#0"));
    // Strong's markup around the numbers counts as blanks.
    for (const char *code : {"\\!<", ">\\!", "\\!(", ")\\!"})
        line.replace(QString::fromLatin1(code), QStringLiteral(" "));
    QList<int> numbers;
    for (const QString &token : line.split(u' ', Qt::SkipEmptyParts)) {
        if (!token[0].isDigit())
            continue;
        QString digits;
        for (QChar c : token) {
            if (!c.isDigit())
                break;
            digits += c;
        }
        const int n = digits.toInt();
        if (n >= 1 && n <= HebrewNumbers)
            numbers << n;
    }
    return numbers;
}

// Adds each verse to the list of every number found in its note; a number used twice in a verse
// puts that verse there twice. One unreadable verse makes the result false, though the others are
// still gathered.
bool GetStrongsFromLiteral(TNumberVerses &literal, QStringList &errors)
{
    literal = TNumberVerses(HebrewNumbers + 1, TVerseListArray{0});
    const TModule module = FindNotes(QStringLiteral("_Literal"));
    bool sound = true;
    for (int verse = 1; verse <= LastOTVerse; ++verse) {
        TStringList note;
        if (!module.Found || !DLLNotes::NoteRead(module.Type, module.Ptr, verse, note) || note.Count() == 0) {
            errors << QStringLiteral("??? Literal Verse not found: ") + QString::number(verse);
            sound = false;
            if (!module.Found)
                break;
            continue;
        }
        for (int k = 0; k < note.Count(); ++k)
            for (int n : StrongsOfLiteralLine(note[k]))
                literal[n] << verse;
    }
    // The appends above leave element 0 at 0, so the counts are set here once; size minus 1 leaves
    // out the count itself.
    for (TVerseListArray &list : literal)
        list[0] = int32_t(list.size()) - 1;
    return sound;
}

// An entry that can be read but is blank is accepted with an empty list. One with text but no
// recognised verse is an error, except for the three numbers named in the test, and the false
// result then keeps the entry point from comparing.
bool GetVersesFromBDB(TNumberVerses &lexicon, QStringList &errors)
{
    lexicon = TNumberVerses(HebrewNumbers + 1, TVerseListArray{0});
    const TModule module = FindNotes(QStringLiteral("_BDB"));
    bool sound = true;
    for (int number = 1; number <= HebrewNumbers; ++number) {
        TStringList note;
        if (!module.Found || !DLLNotes::NoteRead(module.Type, module.Ptr, number, note)) {
            errors << QStringLiteral("??? BDB Entry not found: ") + QString::number(number);
            sound = false;
            if (!module.Found)
                break;
            continue;
        }
        // The lines are joined so that a book name at a line end still goes with the chapter and
        // verse on the next line.
        const QString text = note.ToQStringList().join(u' ').trimmed();
        const QList<int> verses = CheckGK::GetVersesFromNote(text);
        if (verses.isEmpty() && !text.isEmpty() && number != 798 && number != 1181 && number != 7318) {
            errors << QStringLiteral("??? ") + QString::number(number) + QStringLiteral(" Contains invalid cross reference <") + text
                          + u'>';
            sound = false;
        }
        TVerseListArray list = AsList(verses);
        DeleteDuplicateVerseListEntries(list);
        lexicon[number] = list;
    }
    return sound;
}

// Verses left over from the literal go to the addendum; those left over from the lexicon open an
// error block. A block is also written when the lexicon has no verse at all for a number the
// literal uses. The tables passed in stay unchanged, because the blocks print the full lists
// beside the leftovers.
void CompareAnalyticalWithBDB(const TNumberVerses &literal, const TNumberVerses &lexicon, QStringList &errors,
                              QStringList &addendum)
{
    for (int number = 1; number <= HebrewNumbers && number < literal.size() && number < lexicon.size(); ++number) {
        if (IsSkipStrongsNo(number))
            continue;
        TVerseListArray lit = literal[number];
        DeleteDuplicateVerseListEntries(lit);
        TVerseListArray lex = lexicon[number];
        // With literal verses 10, 20, 30 and lexicon verses 20, 40, the 20 is marked on both
        // sides, leaving 10 and 30 for the addendum and 40 as an error. Repeats were removed
        // first, since a second 20 would stay unmatched.
        for (int i = 1; i < lex.size(); ++i)
            for (int j = 1; j < lit.size(); ++j)
                if (lit[j] == lex[i] && lit[j] != -1) {
                    lit[j] = -1;
                    lex[i] = -1;
                    break;
                }
        DeleteVerseListEntries(lit);
        DeleteVerseListEntries(lex);
        const QString n = QString::number(number);
        if (lit[0] > 0) {
            addendum << QStringLiteral("$$$ ") + n << QStringLiteral("\\=");
            const QString title = lit[0] == 1 ? QStringLiteral("Other Reference")
                                              : QString::number(lit[0]) + QStringLiteral(" Other References");
            const QStringList lines = VerseListLines(title, lit, 80);
            for (int k = 0; k < lines.size(); ++k) {
                QString line = lines[k];
                if (k >= 2 && line.contains(u'#')) {
                    line = Common::RemoveExcessBlanks(line).trimmed().replace(QStringLiteral("# "), QStringLiteral("#"));
                    line = QStringLiteral("\\@") + line + QStringLiteral("\\@");
                }
                addendum << line;
            }
        }
        const bool lexiconLeft = lex[0] > 0;
        const bool onlyLiteral = lexicon[number][0] == 0 && literal[number][0] > 0;
        if (!lexiconLeft && !onlyLiteral)
            continue;
        errors << n + u'-' + QString::number(lexicon[number][0]) + QStringLiteral(" BDB Entries ") + VerseListToString(lexicon[number]);
        errors << n + u'-' + QString::number(literal[number][0]) + QStringLiteral(" Analytical Enties ")
                      + VerseListToString(literal[number]);
        errors << QStringLiteral("???") + n + u'-' + QString::number(lex[0]) + QStringLiteral(" BDB Missing References ")
                      + VerseListToString(lex);
        if (lit[0] > 0)
            errors << QStringLiteral("???") + n + u'-' + QString::number(lit[0]) + QStringLiteral(" Analytical Missing References ")
                          + VerseListToString(lit);
        // Gathers leftover lexicon verses that may differ only through Hebrew and English
        // numbering: the mapping must change the number, and a leftover literal verse must lie
        // within 2 of either number. If 100 maps to 101, a literal 103 qualifies through 101.
        TVerseListArray hebrew{0};
        for (int i = 1; i < lex.size(); ++i) {
            const int mapped = EnglishVerse(lex[i]);
            if (mapped == lex[i])
                continue;
            for (int j = 1; j < lit.size(); ++j)
                if (std::abs(lit[j] - lex[i]) <= 2 || std::abs(lit[j] - mapped) <= 2) {
                    hebrew << lex[i];
                    break;
                }
        }
        hebrew[0] = int32_t(hebrew.size()) - 1;
        if (hebrew[0] > 0)
            errors << QStringLiteral("???") + n + u'-' + QString::number(hebrew[0]) + QStringLiteral(" BDB Hebrew Verses ")
                          + VerseListToString(hebrew);
        errors << QString();
    }
}

bool VerifyBDBStrongsSubsetOfAnalytical()
{
    const QString unit = QStringLiteral("CheckBDB.VerifyBDBStrongsSubsetOfAnalytical: ");
    const QString work = debug::DeveloperWorkPath();
    if (work.isEmpty()) {
        IOLib::SignalContinueInfo(unit + QStringLiteral("No developer work folder is set"));
        return false;
    }
    // A missing module stops the run before the previous lists are removed:
    // read as empty it would be compared as data.
    if (!AnalyticalTools::RequireModules(QStringLiteral("CheckBDB.VerifyBDBStrongsSubsetOfAnalytical"),
                                         {QStringLiteral("_Literal"), QStringLiteral("_BDB")}))
        return false;
    // The modules are read before anything of a previous run is removed: a
    // module that gives not one verse or entry is no data to judge, and its
    // every number would be listed as the user's fault.
    QStringList errors, addendum;
    TNumberVerses literal, lexicon;
    // Counts messages by their opening words, so the prefixes passed in must match the texts the
    // two readers write. A count that reaches the full number of verses or entries means nothing
    // was read.
    const auto unread = [&errors](const QString &prefix) {
        return std::count_if(errors.cbegin(), errors.cend(), [&prefix](const QString &e) { return e.startsWith(prefix); });
    };
    const auto empty = [&unit](const QString &what) {
        IOLib::SignalContinue(unit + what + QStringLiteral("; nothing was compared and no file was changed."));
        return false;
    };
    const bool literalSound = GetStrongsFromLiteral(literal, errors);
    if (!literalSound && unread(QStringLiteral("??? Literal Verse not found: ")) >= LastOTVerse)
        return empty(QStringLiteral("The literal translation _Literal gives no Old Testament verse"));
    // The lexicon is read only after a sound literal. With some verses unread the run still lists
    // those messages but compares nothing, as the gaps would look like missing references.
    const bool lexiconSound = literalSound && GetVersesFromBDB(lexicon, errors);
    if (literalSound && !lexiconSound && unread(QStringLiteral("??? BDB Entry not found: ")) >= HebrewNumbers)
        return empty(QStringLiteral("The lexicon _BDB gives no entry"));
    QFile::remove(work + QStringLiteral("Errors.Txt"));
    if (lexiconSound)
        CompareAnalyticalWithBDB(literal, lexicon, errors, addendum);
    // Taken before "No Errors!" is added, which would otherwise count as a finding.
    const qsizetype found = errors.size();
    if (errors.isEmpty())
        errors << QStringLiteral("No Errors!");
    BDBSave(errors, work + QStringLiteral("Errors.Txt"));
    BDBSave(addendum, work + QStringLiteral("Missing.Txt"));
    // The run ends with a word: where its findings are, or that there are none.
    if (found == 0)
        IOLib::SignalContinueInfo(unit + QStringLiteral("No errors; the list is in <") + work +
                                  QStringLiteral("Errors.Txt>"));
    else
        IOLib::SignalContinue(unit + QString::number(found) + QStringLiteral(" errors, listed in <") + work +
                              QStringLiteral("Errors.Txt>"));
    return true;
}

} // namespace CheckBDB
