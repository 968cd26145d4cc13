/*
 * Classifies, checks and rewrites text in which Greek runs stand between pairs of \~ and Hebrew
 * runs between pairs of \^. Opening and closing markers look alike, so inside is told from outside
 * by toggling a flag at each marker or by counting markers. Where the flag is a reference
 * parameter the caller owns it, and passing lines in order lets a run continue on the next line.
 * Layout needs calls in pairs: PreFormatGreekHebrew and GreekAccentFormat replace certain blanks
 * beforehand, PostFormatGreekHebrew and GreekAccentUnformat restore them afterwards.
 */
#include "search/GrkHebText.h"

#include "core/CommonMarkup.h"
#include "core/Common.h"
#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/UniCode.h"
#include "engine/BibleFil.h"
#include "platform/StringList.h"
#include "search/GrkHeb.h"

#include <QRegularExpression>

#include <algorithm>

namespace GrkHebText {

namespace {

constexpr QChar kProtectedSpace(0xFF00), kProtectedAfterBreathing(0x001B);
const QString kBreathingBlank = QStringLiteral("( ");

// Gives a null QChar outside the text, so the marker tests need no bounds checks of their own.
QChar At(const QString &s, qsizetype i) { return i >= 0 && i < s.size() ? s[i] : QChar(); }

bool IsMarkerAt(const QString &s, qsizetype i, QChar marker) { return At(s, i) == u'\\' && At(s, i + 1) == marker; }

bool IsAnyMarkerAt(const QString &s, qsizetype i) { return IsMarkerAt(s, i, u'~') || IsMarkerAt(s, i, u'^'); }

// Copies Text, dropping or replacing the characters that Drop picks inside
// the runs of Marker; State toggles at each marker and carries over.
template <typename Drop>
QString EditInsideRuns(const QString &text, QChar marker, bool &state, Drop drop, QChar replacement = QChar())
{
    QString s;
    s.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Markers are tested before drop, so both their characters are copied whatever drop would
        // pick.
        if (IsMarkerAt(text, i, marker)) {
            state = !state;
            s += text[i];
            s += text[++i];
            continue;
        }
        if (state && drop(text[i])) {
            if (!replacement.isNull())
                s += replacement;
            continue;
        }
        s += text[i];
    }
    return s;
}

// The legacy prefix forms: the table's ">" "<" "'" "`" and the typographic quotes.
bool IsPrefixForm(QChar c)
{
    return GrkHeb::IsGreekAccentPrefix(c) || c == u'\'' || c == u'`';
}

} // namespace

// ---- character classes

bool IsHebrewConsonant(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z' && u != 'i') || u == 'K' || u == 'M' || u == 'N' || u == 'O' || u == 'P' || u == 'U';
}
bool IsHebrewConsonantFinalForm(QChar c) { return QStringLiteral("KMNPU").contains(c); }
bool IsHebrewVowel(QChar c) { return QStringLiteral("ABCDEFGHWXYZ").contains(c); }
bool IsHebrewGuttural(QChar c) { return QStringLiteral("ahxer\u05D0\u05D4\u05D7\u05E2").contains(c); }
bool IsHebrewAccent(QChar c) { return c.unicode() >= 0x0591 && c.unicode() <= 0x05AF; }
bool IsUnicodeHebrewEx(QChar c) { return GrkHeb::IsUnicodeHebrew(c) || QStringLiteral("!+?_@-:|").contains(c); }
bool IsUnicodeHebrewVowelPoint(QChar c) { return c.unicode() >= 0x05B0 && c.unicode() <= 0x05BC; }
bool IsGreekOnCode(const QString &text, int position) { return IsMarkerAt(text, position - 1, u'~'); }
bool IsHebrewOnCode(const QString &text, int position) { return IsMarkerAt(text, position - 1, u'^'); }
bool IsLastLetter(QChar next) { return !UniCode::IsAlpha(next) && next != u'’'; }

// True when the letter between A and B stands alone: the neighbours are halves of two markers, as
// for the a in \~a\~, or neither is a letter. A must be the stored character after the letter,
// which is why IsHebrewCharacter passes its neighbours the other way round.
bool OnlyOneLetter(QChar a, QChar b, QChar marker)
{
    return (a == u'\\' && b == marker) || (!UniCode::IsAlpha(a) && !UniCode::IsAlpha(b));
}

bool IsGreekCharacter(QChar c, QChar next, QChar previous)
{
    if (GrkHeb::IsUnicodeGreek(c))
        return true;
    // Non-letters count as Greek. Among letters, s is refused at the end of a word unless a hyphen
    // follows, and v is refused elsewhere; a letter standing alone skips both tests.
    bool counts = !UniCode::IsAlpha(c) || GrkHeb::IsGreekLetter(c);
    if (counts && !OnlyOneLetter(next, previous, u'~')) {
        // Legacy Greek writes a final sigma as "v".
        if (c == u's' && IsLastLetter(next) && next != u'-')
            counts = false;
        else if (c == u'v' && !IsLastLetter(next))
            counts = false;
    }
    return counts || GrkHeb::IsGreekAccent(c);
}

bool IsHebrewCharacter(QChar c, QChar next, QChar previous)
{
    if (IsUnicodeHebrewEx(c) || !UniCode::IsAlpha(c))
        return true;
    const char16_t u = c.unicode();
    const bool windowsLetter = u >= 0x00E0 && u <= 0x00FA;
    if (!(QStringLiteral("\"+.?@|").contains(c) || windowsLetter || IsHebrewConsonant(c) || IsHebrewVowel(c)))
        return false;
    if (OnlyOneLetter(previous, next, u'^') || IsHebrewVowel(next))
        return true;
    const bool endOfWord = IsLastLetter(next) && next != u'"' && next != u'+' && next != u':';
    // After another letter, m before a blank gives false and M before a blank gives true; inside a
    // word it is the final forms that are refused.
    if (endOfWord)
        return !QStringLiteral("kmnpu").contains(c);
    static const QString finals = QStringLiteral("KMNPU\u00EA\u00ED\u00EF\u00F3\u00F5");
    return !finals.contains(c);
}

int IsInGreekHebrewText(const QString &text, int position)
{
    // Finds the nearest marker to the left, then counts only markers of its kind; an odd count
    // means that it opens a run. In \~ab\~ c, position 3 sees one marker and gives 1, while
    // position 8 sees two and gives -1.
    int found = -1, count = 0;
    QString marker;
    for (int k = std::min(position + 1, int(text.size())); k >= 1; --k) {
        if (!IsAnyMarkerAt(text, k - 1))
            continue;
        const QString window = text.mid(k - 1, 2);
        if (found < 0) {
            found = k;
            marker = window;
        }
        if (window == marker)
            ++count;
    }
    return count % 2 == 1 ? found : -1;
}

bool IsInGreekOrHebrew(const QString &text, int position, bool &state)
{
    // Positions must be visited in ascending order without missing a marker, as the flag is all
    // that is remembered. Both kinds of marker toggle it.
    if (position == 1)
        state = false;
    if (IsAnyMarkerAt(text, position - 1))
        state = !state;
    return state;
}

QString ExtractGreekHebrewText(const QString &text, int position)
{
    const QString marker = text.mid(position - 1, 2);
    if (!IsAnyMarkerAt(text, position - 1))
        return QString();
    // The search starts just behind the opening marker. For \~ab\~ at position 1 the close is at
    // index 4, so six characters are returned.
    const qsizetype close = text.indexOf(marker, position + 1);
    return close < 0 ? QString() : text.mid(position - 1, close + 2 - (position - 1));
}

bool IsGreekAccentValid(const QString &run)
{
    // The run must carry both markers, as two characters are cut from each end unread. The flag
    // prefixMayCome is set at the start or after an underscore when a prefix form or a capital
    // follows, and cleared by a Greek letter. An accent must be a prefix form exactly while the
    // flag is set; a run without accents passes.
    const QString inner = run.mid(2, run.size() - 4);
    const auto mayTakePrefix = [](QChar c) { return IsPrefixForm(c) || (GrkHeb::IsGreekLetter(c) && c.isUpper()); };
    bool prefixMayCome = !inner.isEmpty() && mayTakePrefix(inner[0]);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        const QChar c = inner[i];
        if (c == u'_') {
            prefixMayCome = mayTakePrefix(At(inner, i + 1));
        } else if (GrkHeb::IsGreekAccent(c)) {
            if (IsPrefixForm(c) != prefixMayCome)
                return false;
        } else if (GrkHeb::IsGreekLetter(c)) {
            prefixMayCome = false;
        }
    }
    return true;
}

bool IsGreekGenitiveOrDativeEnding(const QString &code)
{
    const QString s = code.toLower();
    // The exclusions win over the endings, which may stand anywhere in the code: N-GSM matches
    // through -g, but A-GSM is refused because it contains a-.
    if (s.contains(QStringLiteral("{v")) || s.contains(QStringLiteral("a-")))
        return false;
    for (const char *ending : {"-g", "-1g", "-2g", "-3g", "-d", "-1d", "-2d", "-3d", "-pri"})
        if (s.contains(QLatin1String(ending)))
            return true;
    return false;
}

bool IsGreekGenitiveOrDativeWord(const QString &word)
{
    QString s = word.toLower();
    if (s.startsWith(u'&'))
        s.remove(0, 1);
    static const QStringList prepositions = {"against", "among", "at",      "before",  "by",         "for",
                                             "from",    "in",    "into",    "of",      "on",         "over",
                                             "through", "throughout", "to", "with"};
    return prepositions.contains(s);
}

// ---- stripping

QString RemoveGreekAccents(const QString &run)
{
    QString inner;
    for (QChar c : run.mid(2, run.size() - 4))
        if (!GrkHeb::IsGreekAccent(c))
            inner += c;
    // A run of nothing but accents gives an empty string, not a pair of markers with nothing
    // between them.
    return inner.isEmpty() ? QString() : GrkHeb::GreekMarker + inner + GrkHeb::GreekMarker;
}

QString RemoveGreekAccents(const QString &text, bool &state)
{
    return EditInsideRuns(text, u'~', state, GrkHeb::IsGreekAccent);
}

QString RemoveHebrewVowels(const QString &text, bool &state) { return EditInsideRuns(text, u'^', state, IsHebrewVowel); }

void RemoveHebrewVowels(TStringList &lines)
{
    bool state = false;
    for (int k = 0; k < lines.Count(); ++k) {
        // A run still open at a batch separator is reported and closed; otherwise one missing
        // marker would swap inside and outside in the lines that follow.
        if (state && Common::IsBatchSeparator(lines[k])) {
            IOLib::SignalContinue(QStringLiteral("Unmatched Hebrew Marker **BEFORE**: ") + lines[k]);
            state = false;
        }
        lines.Put(k, RemoveHebrewVowels(lines[k], state));
    }
}

QString RemoveAccentsAndVowelPoints(const QString &text)
{
    const auto stripLegacy = [](const QString &word) {
        QString s;
        for (QChar c : word)
            if (!GrkHeb::IsGreekAccent(c) && !IsHebrewVowel(c))
                s += c;
        return s;
    };
    // Legacy marks go first, then the first character decides the script. A Unicode word is
    // converted, stripped again and cut to at most four characters; a word in neither Unicode
    // script keeps its stripped length.
    QString word = stripLegacy(DllMisc::Token(text, 1));
    const QString context = QStringLiteral("GrkHeb.RemoveAccentsAndVowelPoints");
    if (!word.isEmpty() && GrkHeb::IsUnicodeGreek(word[0])) {
        // Converted without markers of its own: the conversion joins the
        // markers it adds round each letter, and extra markers round the
        // word would cancel them out.
        QString legacy = GrkHeb::ConvertUnicodeToKyvGreek(word, context);
        legacy.remove(GrkHeb::GreekMarker);
        bool inGreek = true;
        word = RemoveGreekAccents(legacy, inGreek).left(4);
    } else if (!word.isEmpty() && GrkHeb::IsUnicodeHebrew(word[0])) {
        const QString marked = GrkHeb::HebrewMarker + word + GrkHeb::HebrewMarker;
        // The flag starts outside because the added opening marker switches it on; mid(2, 4) then
        // steps over that marker.
        bool inHebrew = false;
        word = RemoveHebrewVowels(GrkHeb::ConvertUnicodeToKyvHebrew(marked, context), inHebrew).mid(2, 4);
    }
    return word;
}

QString SuppressGreekAcuteAccent(const QString &text)
{
    bool state = false;
    // Each accent becomes a blank instead of vanishing, so the text keeps its length and its
    // positions.
    return EditInsideRuns(text, u'~', state, GrkHeb::IsGreekAccent, QChar(u' '));
}

QString ToUnicodeHebrewConsonantalText(const QString &text)
{
    QString s;
    for (QChar c : text)
        if (!IsUnicodeHebrewVowelPoint(c))
            s += c;
    return s;
}

QStringList GetHebrewMorphologicalParts(const QString &text)
{
    QString s = text;
    s.replace(QStringLiteral("::"), QStringLiteral(" ")).replace(u':', u' ').remove(GrkHeb::HebrewMarker);
    QStringList parts = s.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // Hebrew is stored visually, so the parts are turned round into reading order: ab:cd::ef gives
    // ef, cd, ab.
    std::reverse(parts.begin(), parts.end());
    return parts;
}

QString GetNthHebrewLetterWithVowels(const QString &text, int n)
{
    // Walks from the end, as the first letter in reading order is stored last with its vowels in
    // front of it. For AbEg, n = 1 gives gE and n = 2 gives bA. A blank or hyphen met before the
    // nth letter gives an empty string.
    int count = 0;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const QChar c = text[i];
        if (c == u' ' || c == u'-')
            return QString();
        if (!IsHebrewConsonant(c) || ++count < n)
            continue;
        QString letter(c);
        for (qsizetype k = i - 1; k >= 0 && IsHebrewVowel(text[k]); --k)
            letter += text[k];
        return letter;
    }
    return QString();
}

// ---- formatting

QString GreekAccentFormat(const QString &text)
{
    if (!text.contains(GrkHeb::GreekMarker) || !text.contains(kBreathingBlank))
        return text;
    return QString(text).replace(kBreathingBlank, QString(u'(') + kProtectedAfterBreathing);
}

QString GreekAccentUnformat(const QString &text) { return QString(text).replace(kProtectedAfterBreathing, u' '); }

bool IsBDB(TNoteType noteType, TNotePtr notePtr)
{
    return BibleFil::BibleCtl &&
           BibleFil::CompareModuleAbr(BibleFil::BibleCtl->Name(noteType, notePtr), QStringLiteral("_BDB")) == 0;
}

QString PreFormatGreekHebrew(const QString &text, TNoteType noteType, TNotePtr notePtr)
{
    return PreFormatGreekHebrew(text, IsBDB(noteType, notePtr));
}

QString PreFormatGreekHebrew(const QString &text, bool lexicon)
{
    // The lexicon rewrite must come first, because its patterns look for plain blanks that the
    // loop below replaces inside runs.
    QString s = lexicon ? PreProcessBDB(text) : text;
    bool inRun = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (IsAnyMarkerAt(s, i)) {
            inRun = !inRun;
            ++i;
        } else if (inRun && s[i] == u' ') {
            s[i] = kProtectedSpace;
        }
    }
    return s;
}

void PostFormatGreekHebrew(QStringList &lines)
{
    for (QString &line : lines)
        line.replace(kProtectedSpace, u' ');
}

QString PreProcessBDB(const QString &text)
{
    const QChar bar(0x2016);
    QString s = text;
    // Each step prepares the pattern of a later one: ( "" \^ becomes ( ‖ \^, then (‖ \^, then
    // (‖\^. Dropping the blank after the bracket also keeps such a bar out of the last
    // replacement, which puts !! before a bar between blanks.
    s.replace(QChar(0x00A0), u' ');
    s.replace(QStringLiteral("\"\""), bar);
    s.replace(QStringLiteral("( "), QStringLiteral("("));
    s.replace(QString(u'(') + bar + u' ' + GrkHeb::HebrewMarker, QString(u'(') + bar + GrkHeb::HebrewMarker);
    s.replace(QString(u' ') + bar + u' ', QStringLiteral(" !!") + bar + u' ');
    return s;
}

void ExportLegacyVersion(QStringList &lines)
{
    if (!std::any_of(lines.begin(), lines.end(), [](const QString &l) { return l.contains(QStringLiteral("\\~\\!")); }))
        return;
    QString s = lines.join(u' ');
    s.replace(u'\r', u' ').replace(u'\n', u' ');
    // The marker moves in front of the blank before the codes below are removed, as some of them
    // begin with the \! that this pattern needs.
    s.replace(QStringLiteral(" \\~\\!"), QStringLiteral("\\~ \\!"));
    for (const QString &code : {QStringLiteral("\\!<\uFF44"), QStringLiteral("\\!(\uFF44"), QStringLiteral(">\\!"),
                                QStringLiteral(")\\!")})
        s.remove(code);
    s.replace(QStringLiteral("\\\\II\\\\"), QStringLiteral("|"));
    s = Common::RemoveExcessBlanks(s);
    constexpr int width = 75;
    lines.clear();
    while (s.size() > width) {
        // The last blank within the width ends the line; a run without one
        // is cut at the width, so that every pass shortens the text.
        const qsizetype blank = s.lastIndexOf(u' ', width - 1);
        if (blank < 0) {
            lines.append(s.left(width));
            s.remove(0, width);
        } else {
            // The blank itself is dropped: 80 characters with the last usable blank at index 70
            // give a line of 70 and leave 9.
            lines.append(s.left(blank));
            s.remove(0, blank + 1);
        }
    }
    lines.append(s);
}

} // namespace GrkHebText
