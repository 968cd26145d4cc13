/*
 * Turns a parsing code such as "V-PAI-3S" into description lines by looking its letters up in
 * g_tables, which holds one code list per TParsingGroup. InitaliseParsingsCodes has to fill those
 * shared tables first; until then each lookup is empty and ParseGreek refuses any code. ParseGreek
 * splits a code at "_" and hands each part to ParseGreekA, which tries the undeclined forms, then
 * the indeclinable words, then a part of speech whose later tokens go to the tense or case
 * helpers. Latin abbreviations take a separate path through a fixed replacement list.
 */
#include "search/GreekParsing.h"

#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/StrPos.h"
#include "engine/BibleFil.h"


#include <array>

namespace GreekParsing {

namespace {

constexpr std::array<int, pgGroupCount> kGroupSizes = {14, 13, 5, 2, 3, 8, 11, 9, 6, 4, 8};

struct TPair {
    QString Code;
    QString Description;
};
std::array<QList<TPair>, pgGroupCount> g_tables;

// The first token and the rest, split at blanks (as the message lines and
// the codes are written).
QStringList Tokens(const QString &text) { return text.split(u' ', Qt::SkipEmptyParts); }

// A token past the end is an empty string, which LookUp answers with nothing, so callers can ask a
// short code for its third token without checking.
QString TokenAt(const QStringList &tokens, int n) { return n < tokens.size() ? tokens[n] : QString(); }

void AddFound(TParsingGroup group, const QString &code, QStringList &lines)
{
    const QString description = LookUp(group, code);
    if (!description.isEmpty())
        lines.append(description);
}

// Digits, hyphens and brackets have no case, so "V-2AAP" and "v-2aap" both pass.
bool IsMixedCase(const QString &code)
{
    bool upper = false, lower = false;
    for (QChar c : code) {
        upper = upper || c.isUpper();
        lower = lower || c.isLower();
    }
    return upper && lower;
}

} // namespace

int GroupSize(TParsingGroup group) { return kGroupSizes[group]; }

QString ParseCode(const QString &line) { return TokenAt(Tokens(StrPos::Trim(line)), 0); }

QString ParseDescription(const QString &line)
{
    const QString trimmed = StrPos::Trim(line);
    const qsizetype blank = trimmed.indexOf(u' ');
    return blank < 0 ? QString() : StrPos::Trim(trimmed.mid(blank + 1));
}

void InitaliseGreekParsingsCodes(const QStringList &messageLines)
{
    ClearParsingsCodes();
    qsizetype line = 1; // the first line is the message's caption
    for (int group = 0; group < pgGroupCount; ++group)
        for (int k = 0; k < kGroupSizes[group]; ++k, ++line) {
            // A message that is too short still fills its rows, with empty codes. LookUp refuses
            // an empty code, so those rows are never matched.
            const QString text = line < messageLines.size() ? messageLines[line] : QString();
            g_tables[group].append({ParseCode(text), ParseDescription(text)});
        }
}

void InitaliseParsingsCodes()
{
    QStringList lines;
    Msgs::GetMessageList(Msgs::ControlGreekParsingCodes, lines);
    InitaliseGreekParsingsCodes(lines);
}

void ClearParsingsCodes()
{
    for (auto &table : g_tables)
        table.clear();
}

QString LookUp(TParsingGroup group, const QString &code)
{
    if (code.isEmpty())
        return QString();
    // The comparison is exact and the first row with the code wins; ParseGreekA upper-cases its
    // codes before they get here.
    for (const TPair &pair : g_tables[group])
        if (pair.Code == code)
            return pair.Description;
    return QString();
}

bool ParseGreek(const QString &code, QStringList &lines)
{
    // The parts keep their case: ParseGreekA refuses a part in mixed case,
    // which upper-casing here first would hide.
    lines.clear();
    lines.append(QString());
    const QStringList parts = code.split(u'_');
    for (qsizetype k = 0; k < parts.size(); ++k) {
        // ParseGreekA clears the list it is given, so each part needs its own; passing lines would
        // drop the earlier parts.
        QStringList partLines;
        if (!ParseGreekA(parts[k], partLines))
            return false;
        lines.append(partLines);
        if (k + 1 < parts.size())
            lines.append(QStringLiteral("/"));
    }
    return true;
}

bool ParseGreekA(const QString &code, QStringList &lines)
{
    lines.clear();
    if (IsMixedCase(code))
        return false;
    QString upper = code.toUpper();
    for (QChar c : {u'<', u'>', u'{', u'}'})
        upper.remove(c);
    // Cut from a copy, because the undeclined table is searched with the whole code, hyphens
    // included.
    const QStringList tokens = Tokens(QString(upper).replace(u'-', u' '));
    const QString first = TokenAt(tokens, 0), second = TokenAt(tokens, 1), third = TokenAt(tokens, 2);

    bool done = ParseUndeclinedForms(upper, lines);
    if (!done) {
        const QString indeclinable = LookUp(pgIndeclinable, first);
        if (!indeclinable.isEmpty())
            lines.append(indeclinable);
        done = !indeclinable.isEmpty();
        ParseSuffixes(second, lines);
    }
    if (done)
        return !lines.isEmpty();

    QString partOfSpeech = LookUp(pgPartOfSpeech, first);
    if (partOfSpeech.isEmpty())
        return !lines.isEmpty();
    if (const qsizetype cut = partOfSpeech.indexOf(QStringLiteral(" (")); cut >= 0)
        partOfSpeech.truncate(cut);
    lines.append(partOfSpeech);
    // A verb's mood decides how its third token is read. In "V-PAI-3S" the mood is "I", so "3S" is
    // looked up as one code; in "V-PAP-NSM" it is "P", so "NSM" is read letter by letter as case,
    // number and gender.
    if (first.startsWith(u'V')) {
        if (ParseTenseVoiceMood(second, lines))
            ParseCaseNumberGender(third, lines);
        else
            AddFound(pgPersonNumber, third, lines);
    } else {
        ParseCaseNumberGender(second, lines);
        ParseSuffixes(third, lines);
    }
    return !lines.isEmpty();
}

bool ParseTenseVoiceMood(const QString &token, QStringList &lines)
{
    // A leading "2" belongs to the tense and moves voice and mood one place on: "2AAP" gives "2A",
    // "A", "P", while "PAI" gives "P", "A", "I".
    const bool second = token.startsWith(u'2');
    const int tenseLength = second ? 2 : 1;
    const QString mood = token.mid(tenseLength + 1, 1);
    AddFound(pgTense, token.left(tenseLength), lines);
    AddFound(pgVoice, token.mid(tenseLength, 1), lines);
    AddFound(pgMood, mood, lines);
    return mood == QStringLiteral("P");
}

void ParseCaseNumberGender(const QString &token, QStringList &lines)
{
    // Trace for "1GS": characters 0 and 2 make "1S", character 1 is the case "G", and the missing
    // fourth character adds no line.
    if (!token.isEmpty() && token[0].isDigit()) {
        // A pronoun's person: digit and number letter, then case and gender.
        AddFound(pgPersonNumber, token.left(1) + token.mid(2, 1), lines);
        AddFound(pgCase, token.mid(1, 1), lines);
        AddFound(pgGender, token.mid(3, 1), lines);
        return;
    }
    AddFound(pgCase, token.left(1), lines);
    AddFound(pgNumber, token.mid(1, 1), lines);
    AddFound(pgGender, token.mid(2, 1), lines);
}

void ParseSuffixes(const QString &token, QStringList &lines) { AddFound(pgSuffix, token, lines); }

bool ParseUndeclinedForms(const QString &code, QStringList &lines)
{
    const QString description = LookUp(pgUndeclined, code);
    if (description.isEmpty())
        return false;
    lines.append(description);
    return true;
}

QString ParseLatin(const QString &text)
{
    // Longer abbreviations stand before the shorter ones that begin them.
    static const char *const kPairs[][2] = {
        {"ABL", "Ablative"}, {"ACC", "Accusitive"}, {"ACTIVE", "Active"}, {"ADJECT", "Adjectival"},
        {"ADJ", "Adjective"}, {"ADVERB", "Numeral Adverb"}, {"ADV", "Adverb"}, {"CARD", "Cardinal"},
        {"COMP", "Comparitive"}, {"CONJ", "Conjunction"}, {"DAT", "Datative"}, {"DEMONST", "Demonstrative"},
        {"DEMONS", "Demonstrative"}, {"SEMIDEP", "SemiDep"}, {"SEMIDep", "SemiDep"}, {"DEP", "Deponent Verb"},
        {"DIST", "Distributive"}, {"FUTP", "FutPure Perfect"}, {"FUT", "Future"}, {"GEN", "Genitive"},
        {"IMPERS", "Impersonal verb "}, {"IMPF", "Imperfect"}, {"IMP", "Imperative"}, {"INDEF", "Indefinite"},
        {"IND", "Indicative"}, {"INF", "Infinitive"}, {"INTERJ", "Interjection"}, {"INTERR", "Interrogative"},
        {"INTRANS", "Intransitive Verb"}, {"LOC", "Locative"}, {"NOM", "Nominative"}, {"NUM", "Numeral"},
        {"ORD", "Ordinal"}, {"PACK", "Packon"}, {"PASSIVE", "Passive"}, {"PERFDEF", "Perfect Definite Verb"},
        {"PERF", "Perfect"}, {"PERS", "Personal"}, {"PLUP", "Pluperfect"}, {"POS", "Positive"},
        {"PPL", "Participle"}, {"PREFIX", "Prefix"}, {"PREP", "Preposition"}, {"PRES", "Present"},
        {"PRON", "Pronoun"}, {"REFLEX", "Reflexive"}, {"REL", "Relative"}, {"SUB", "Subjunctive"},
        {"SUFFIX", "Suffix"}, {"SUPER", "Superlative"}, {"SUPINE", "Supine"}, {"TACKON", "TackOn"},
        {"TO_BEING", "ToBeing"}, {"TO_BE", "ToBe"}, {"TRANS", "Transitive"}, {"VOC", "Vocative"},
        {"VPAR", "Verbal Particile"},
    };
    static_assert(std::size(kPairs) == 57);
    // The pairs run one after another over the whole text, so order matters: with "DEP" before
    // "SEMIDEP" the latter would become "SEMIDeponent Verb". No replacement holds two capitals in
    // a row, while each key starts with two, so a finished word is not replaced again from within.
    QString s = text;
    for (const auto &pair : kPairs)
        s.replace(QLatin1String(pair[0]), QLatin1String(pair[1]));
    return s;
}

bool IsGreekModuleParsing(const QString &abbreviation)
{
    static const char *const kModules[] = {"Analytical", "BYZ",  "BYZa",   "BYZb", "BYZClassic", "Literal",  "TR",
                                           "TR1995",     "TRClassic", "TRX", "WH",   "WHa",        "WHClassic"};
    // One leading underscore is ignored, so "_BYZ" counts as "BYZ".
    const QString name = abbreviation.startsWith(u'_') ? abbreviation.mid(1) : abbreviation;
    for (const char *module : kModules)
        if (BibleFil::CompareModuleAbr(name, QLatin1String(module)) == 0)
            return true;
    return false;
}

bool IsGreekModuleParsing(TNoteType noteType, TNotePtr notePtr)
{
    // Without a BibleCtl there is no name to compare, and the answer is false.
    return BibleFil::BibleCtl && IsGreekModuleParsing(BibleFil::BibleCtl->Name(noteType, notePtr));
}

} // namespace GreekParsing
