/*
 * Checks a line of note text for stray tokens, for a wrong "a" or "an", and for "when" or "where"
 * right after a form of "to be". NoteEditCheck is the entry that picks checks by the run's flags
 * and logs their findings; each check cuts its text into blank-separated tokens and walks them
 * once from left to right. The article and grammar walks stop at their first finding, while the
 * orphan walk goes through the whole line. Orphan tallies and the article flags live in the shared
 * state from BMBldNts::Run(), so calls affect one another through it.
 */
#include "builders/BMTextChecks.h"

#include "builders/BMBldNts.h"
#include "builders/BuilderHooks.h"
#include "core/CommonMarkup.h"
#include "core/UniCode.h"
#include "compiler/SysTool.h"
#include "engine/DLLNotes.h"

#include <QVector>

namespace BMTextChecks {

namespace {

const QChar kQuoteStandIn = QChar(0x01);

struct TWord {
    QString text;
    int position;   // 1-based
};

// The blank-separated tokens of S with their 1-based positions.
QVector<TWord> words(const QString &s)
{
    // Runs of blanks yield no empty tokens, so callers may read token[0] freely. "  ab c" gives
    // "ab" at 3 and "c" at 6.
    QVector<TWord> out;
    int i = 0;
    const int n = s.size();
    while (i < n) {
        while (i < n && s[i] == u' ')
            ++i;
        const int start = i;
        while (i < n && s[i] != u' ')
            ++i;
        if (i > start)
            out.append({s.mid(start, i - start), start + 1});
    }
    return out;
}

bool startsWithAny(const QString &word, std::initializer_list<const char *> prefixes)
{
    for (const char *p : prefixes)
        if (word.startsWith(QLatin1String(p)))
            return true;
    return false;
}

// True when the orphan check should leave the token alone. The token must not be empty, since the
// last test reads its first character.
bool isPassedOver(const QString &token)
{
    static const QStringList kStandAlone = {">>", "\u00A4", "\\!", "@@", "=", "++++", "\u2026", "@", "\u00A7",
                                            "{~", "\u00B1", "+", "*", "/"};
    if (token.contains(QStringLiteral("\\^|\\^")))
        return true;
    // A lone bar counts as an orphan unless the run has alternate readings switched on.
    if (BMBldNts::Run().AlternateReadings && token == QLatin1String("|"))
        return true;
    // A token of a recognised type still falls through when it contains "..", and is then reported
    // unless a later rule accepts it.
    if (UniCode::GetTokenType(token) != UniCode::ctOther && !token.contains(QStringLiteral("..")))
        return true;
    if (Common::IsDocumentFlowControl(token))
        return true;
    if (token.contains(QChar(0x02B3)) || token.contains(QChar(0x02E2)))
        return true;
    if (kStandAlone.contains(token) || token.endsWith(QStringLiteral("==>")))
        return true;
    if (token.contains(QStringLiteral("e.g")) || token.contains(QChar(0x2022)) || token.startsWith(QStringLiteral("!!")))
        return true;
    const QChar first = token[0];
    return first == QChar(0x2014) || first == u'-' || first == u'_';
}

// OrphanTokens and OrphanCounts are parallel lists: the count at an index belongs to the token at
// that index, so both must grow together.
void countOrphan(const QString &token)
{
    BMBldNts::TRunState &run = BMBldNts::Run();
    const int at = run.OrphanTokens.indexOf(token);
    if (at >= 0) {
        ++run.OrphanCounts[at];
    } else {
        run.OrphanTokens.append(token);
        run.OrphanCounts.append(1);
    }
}

void orphanCheck(const QString &text, bool silent, QString &message)
{
    QString work = text;
    work.replace(u'"', kQuoteStandIn);
    // Removing this code joins the text on either side of it, and a token made of nothing else
    // disappears.
    work.remove(QStringLiteral("\\&"));
    for (const TWord &w : words(work)) {
        QString token = w.text;
        token.replace(kQuoteStandIn, u'"');
        if (isPassedOver(token))
            continue;
        // Each orphan overwrites the message, so the caller gets the last one in the line. The
        // tally below is kept even when silent.
        message = "Orphan Token or Token contains \"..\" <" + token + ">";
        if (!silent)
            BMBldNts::ErrorLog("~" + message, miError);
        countOrphan(token);
    }
}

// The text as the "a"/"an" check reads it: lower case, no footnotes, no web
// addresses, only the characters that can start or end a word.
QString prepareForAnA(const QString &text)
{
    QString s;
    // This must come before lower-casing and filtering, because the address search is
    // case-sensitive and needs the quotes that the filter blanks out.
    DeleteWebAddresses(text, s);
    s = UniCode::ToLower(s);
    int depth = 0;
    for (QChar &c : s) {
        if (c == u'}' && depth > 0)
            --depth;
        if (depth > 0)
            c = u' ';
        if (c == u'{')
            ++depth;
    }
    // The backslash, tilde and caret stay so that DoAnACheck can still see the foreign-text codes,
    // and the exclamation mark so that it can see "!!".
    static const QStringView kKept(u"!)+-.0123456789=\\^abcdefghijklmnopqrstuvwxyz{}~");
    for (QChar &c : s)
        if (!UniCode::IsAlphaNumeric(c) && !kKept.contains(c))
            c = u' ';
    s = s.simplified();
    // Glues "!!" to the word after it, so the two form one token that DoAnACheck skips: "a !!
    // apple" becomes "a !!apple" and gives no finding.
    s.replace(QStringLiteral("!! "), QStringLiteral("!!"));
    return s;
}

} // namespace

// Decides by the first letter, then by prefixes that stand for exceptions to it. "uncle" matches
// no exception and gives true; "union" matches "unio" and gives false; "hour" is one of the few
// h-words giving true.
bool WordRequiresAn(const QString &word)
{
    const QString w = UniCode::ToLower(word);
    if (w.isEmpty())
        return false;
    switch (w[0].unicode()) {
    case u'a':
    case u'e':
    case u'i':
    case u'o':
        return !startsWithAny(w, {"eul", "eunu", "euro", "one", "once"});
    case u'h':
        return startsWithAny(w, {"heir", "hones", "hono", "hour"});
    case u'u':
        if (w == QLatin1String("u"))
            return false;
        return !startsWithAny(w, {"unanim", "unic", "unif", "unil", "unio", "uniu", "unip", "uniq", "unis",
                                  "unif", "unit", "univ", "uran", "urim", "urin", "usag", "use", "using",
                                  "usua", "usur", "uten", "util", "uter", "utip", "utop"});
    default:
        return false;
    }
}

void DeleteWebAddresses(const QString &text, QString &result)
{
    result = text;
    const QString opener = QStringLiteral("\"http://");
    int from = 0;
    for (;;) {
        const int at = result.indexOf(opener, from);
        if (at < 0)
            return;
        // Starting one past the match keeps the opening quote. Characters are overwritten, not
        // removed, so the length holds; without a closing quote the blanks run to the end of the
        // text.
        int i = at + 1;
        while (i < result.size() && result[i] != u'"')
            result[i++] = u' ';
        from = i + 1;
    }
}

// Remembers a lone "a" or "an" in the run's flags and tests the very next token against it. For
// "an union", "an" sets AnFlag, WordRequiresAn("union") is false, and the finding is at position
// 4.
void DoAnACheck(const QString &text, int &position, QString &message)
{
    message.clear();
    BMBldNts::TRunState &run = BMBldNts::Run();
    const QString prepared = prepareForAnA(text);
    // Clearing here keeps an article that ended the previous text from being paired with the first
    // word of this one.
    run.AFlag = run.AnFlag = false;
    bool foreign = false;
    for (const TWord &w : words(prepared)) {
        const QString &token = w.text;
        const QString greek = QStringLiteral("\\~"), hebrew = QStringLiteral("\\^");
        const QString code = token.contains(greek) ? greek : (token.contains(hebrew) ? hebrew : QString());
        if (!code.isEmpty()) {
            run.AFlag = run.AnFlag = false;
            // A single code opens or closes a foreign passage that may span several tokens. A
            // token holding the code twice opens and closes itself, so the state stays as it was.
            if (token.count(code) == 1)
                foreign = !foreign;
            continue;
        }
        if (foreign)
            continue;
        if (token.contains(QStringLiteral("!!"))) {
            run.AFlag = run.AnFlag = false;
            continue;
        }
        if (token == QLatin1String("a")) {
            run.AFlag = true;
            run.AnFlag = false;
            continue;
        }
        if (token == QLatin1String("an")) {
            run.AnFlag = true;
            run.AFlag = false;
            continue;
        }
        // Tokens starting with a digit or sign are not judged, but they still clear the flags
        // below, so "a 8 apple" gives no finding.
        const bool letter = token[0] >= u'a' && token[0] <= u'z';
        if (run.AFlag && letter && WordRequiresAn(token)) {
            message = "Word <" + token + "> requires <an> not <a> before it.";
        } else if (run.AnFlag && letter && !WordRequiresAn(token)) {
            message = "Word <" + token + "> requires <a> not <an> before it.";
        }
        if (!message.isEmpty()) {
            position = w.position;
            return;
        }
        run.AFlag = run.AnFlag = false;
    }
}

void DoGrammarCheck(const QString &text, int &position, QString &message)
{
    message.clear();
    QString work = text;
    // One character replaces one character, so the reported positions still fit the original text.
    work.replace(u'"', kQuoteStandIn);
    bool afterToBe = false;
    static const QStringList kToBe = {"is", "are", "was", "were", "be"};
    for (const TWord &w : words(work)) {
        QString token = w.text;
        token.replace(kQuoteStandIn, u'"');
        if (kToBe.contains(token)) {
            afterToBe = true;
            continue;
        }
        if (afterToBe && (token == QLatin1String("when") || token == QLatin1String("where"))) {
            message = "Word <" + token + "> must not follow the verb--to be";
            position = w.position;
            return;
        }
        // Only direct neighbours count: "is when" is reported, "is not when" is not.
        afterToBe = false;
    }
}

void NoteEditCheck(const QString &text, bool indexNote, bool silent, QString &message)
{
    message.clear();
    BMBldNts::TRunState &run = BMBldNts::Run();
    const TNoteEditFlgs flags = BMBldNts::Runner().NoteEditFlgs;
    // IsHeader gets its own copy, so the checks below read the text unchanged whatever it does
    // with its argument.
    QString headerTest = text;
    if (run.OrphanCheckState == 1 && flags.Has(nfOrphanCheck) && !DLLNotes::IsHeader(headerTest))
        orphanCheck(text, silent, message);
    int position = 0;
    if (flags.Has(nfGrammarCheck)) {
        // Clears the message on entry, so an orphan finding no longer reaches the caller once this
        // check has run.
        DoGrammarCheck(text, position, message);
        if (!message.isEmpty() && !silent)
            BMBldNts::ErrorLog("~" + message, miError);
    }
    if (!indexNote && flags.Has(nfAnsCheck)) {
        QString pair;
        if (Services::NoteEditorChecks.Edit_CheckForPeriodsForCommas(text, pair))
            BMBldNts::ErrorLog("~ Period used where a comma should be <" + pair + ">", miError);
        DoAnACheck(text, position, message);
        if (!message.isEmpty() && !silent)
            BMBldNts::ErrorLog("~" + message, miError);
    }
}

} // namespace BMTextChecks
