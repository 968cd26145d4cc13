// Line preparation and token stripping, shared by the tokenizer and the text
// maker: both must cut every source line into exactly the same tokens.
#include "compiler/BMBldMod.h"

#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"

#include <algorithm>

using namespace BuildServices;

namespace BMBldMod {

namespace {

const QChar kAmpersandStandIn(0x03);

bool isOtherOnly(QChar c)
{
    return IsCharacterType(c) == ctOther;
}

bool isLetterOrDigit(QChar c)
{
    return IsCharacterType(c) & (ctUpper | ctLower | ctNumber);
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Splits a token whose characters are partly "other" into the run of other
// characters before the word, the word, and the run after it.
void splitAttached(QString &token, QString &first, QString &last)
{
    int begin = 0;
    while (begin < token.size() && isOtherOnly(token[begin]))
        ++begin;
    int end = token.size();
    while (end > begin && isOtherOnly(token[end - 1]))
        --end;
    if (begin > 0)
        first = " -" + token.left(begin);
    if (end < token.size())
        last = "  " + token.mid(end);
    token = token.mid(begin, end - begin);
}

// A token made only of "other" characters: punctuation or markup standing alone.
bool stripOtherOnly(QString &token, QString &first, QString &last, QChar open, QChar close)
{
    if (token.startsWith(open)) {
        if (token.size() > 1 && token.endsWith(close)) {
            first = " +" + token.left(token.size() - 1);
            last = QStringLiteral("  ") + close;
        } else {
            first = " +" + token;
        }
        token.clear();
        return true;
    }
    if (token == QString(kJoinMark)) {
        last = QStringLiteral(" +") + kJoinMark;
        token.clear();
        return false;
    }
    if (token.endsWith(close)) {
        if (token.size() > 1)
            first = " +" + token.left(token.size() - 1);
        last = QStringLiteral("  ") + close;
        token.clear();
        return true;
    }
    if (token == QLatin1String("@@") || IsGoTo(token))
        return true;
    if (token.startsWith(kJoinMark))
        last = "  " + token.mid(1);
    else
        last = " +" + token;
    token.clear();
    return true;
}

void applyReplaceList(QString &token)
{
    if (!ReplaceListDefined() || token.isEmpty())
        return;
    if (IsUpper(token[0])) {
        QString replaced = ReplaceWord(ToLower(token.left(1)) + token.mid(1));
        if (!replaced.isEmpty())
            replaced = ToUpper(replaced.left(1)) + replaced.mid(1);
        token = replaced;
    } else {
        token = ReplaceWord(token);
    }
}

// Whether a letter (or, unless LettersOnly, a digit) follows position From
// in the direction Step with nothing but punctuation between.
bool attachedOnSide(const QString &line, int from, int step, bool lettersOnly = false)
{
    for (int i = from; i >= 0 && i < line.size(); i += step) {
        const QChar c = line[i];
        if (c == u' ')
            return false;
        if (lettersOnly ? (IsCharacterType(c) & (ctUpper | ctLower)) != 0 : isLetterOrDigit(c))
            return true;
        if (!isOtherOnly(c))
            return false;
    }
    return false;
}

// Verse references inside Bible text: "3:16" becomes "#3:#16" so that the
// chapter and verse numbers stay numbers of their own.
void markVerseReferences(QString &line)
{
    for (int i = line.size() - 1; i >= 1; --i) {
        const QChar c = line[i];
        if (c != u'#' && c != u'.' && c != u':')
            continue;
        if (!isDigit(line[i - 1]) || i + 1 >= line.size())
            continue;
        if (!isDigit(line[i + 1]) && line[i + 1] != u'#')
            continue;
        if (line[i + 1] != u'#')
            line.insert(i + 1, u'#');
        int runStart = i - 1;
        while (runStart > 0 && isDigit(line[runStart - 1]))
            --runStart;
        if (runStart == 0 || line[runStart - 1] != u'#') {
            line.insert(runStart, u'#');
            i = runStart;   // continue left of the new "#"
        } else {
            i = runStart;
        }
    }
}

// A number glued to a capitalised word is cut from it by a join mark.
void splitNumbersFromWords(QString &line)
{
    for (int i = line.size() - 2; i >= 0; --i) {
        if (!isDigit(line[i]) || !IsUpper(line[i + 1]))
            continue;
        if (i > 0 && line[i - 1] == u'#')
            continue;
        line.insert(i + 1, JoinMarkSpaced());
        if (i > 0 && line[i - 1] == u' ')
            line.insert(i, u'#');
    }
}

} // namespace

QString JoinMarkSpaced()
{
    static const QString spaced = QStringLiteral(" ") + kJoinMark + QStringLiteral(" ");
    return spaced;
}

bool IsGoTo(const QString &text)
{
    return text.endsWith(QLatin1String("==>"));
}

bool IsInvalidTokenMarkerInToken(const QString &text)
{
    return text.startsWith(QLatin1String("!!"));
}

bool IsBibleCode(TModuleCode code)
{
    return code == mcBible || code == mcNonStdBible || code == mcApocrypha || code == mcKoran;
}

bool IsBibleTextCode(TModuleCode code)
{
    return code == mcBibleText || code == mcNonStdBibleText || code == mcApocryphaText || code == mcKoranText;
}

bool Stripper(QString &token, QString &first, QString &last, QChar open, QChar close)
{
    first.clear();
    last.clear();
    if (token.isEmpty())
        return true;
    if (token == QLatin1String("(")) {
        first = QStringLiteral(" -(");
        token.clear();
        return true;
    }
    const bool ampersands = token.contains(QLatin1String("\\&")) && token != QLatin1String("\\&");
    if (ampersands)
        token.replace(u'&', kAmpersandStandIn);

    bool result = true;
    const int type = GetTokenType(token);
    if (type == ctOther)
        result = stripOtherOnly(token, first, last, open, close);
    else if (type & ctOther)
        splitAttached(token, first, last);

    if (ampersands) {
        first.replace(kAmpersandStandIn, u'&');
        last.replace(kAmpersandStandIn, u'&');
    }
    applyReplaceList(token);
    return result;
}

namespace {

// FormatLineData, cutting only where letters lie on both sides when LettersOnly.
QString cutAtAttached(const QString &line, const QString &search, const QString &replacement, bool lettersOnly)
{
    Q_ASSERT(!search.isEmpty() && !replacement.contains(search));
    QString out = line;
    int at = out.indexOf(search);
    while (at >= 0) {
        const bool left = attachedOnSide(out, at - 1, -1, lettersOnly);
        const bool right = attachedOnSide(out, at + search.size(), +1, lettersOnly);
        const QString with = left && right ? JoinMarkSpaced() + replacement + JoinMarkSpaced() : replacement;
        out.replace(at, search.size(), with);
        // Everything before this occurrence was free of the search text, so
        // the next one starts no earlier than where one could now overlap it.
        at = out.indexOf(search, std::max<qsizetype>(0, at - search.size() + 1));
    }
    return out;
}

} // namespace

QString FormatLineData(const QString &line, const QString &search, const QString &replacement)
{
    return cutAtAttached(line, search, replacement, false);
}

QString FormatLine(const QString &line, TModuleCode moduleCode)
{
    // Every source line comes here: the search texts are made once.
    static const QString mark(kMarkCharacter), doubleMark = mark + mark;
    static const QString separators[] = {QStringLiteral(":"), QStringLiteral("."), QStringLiteral("["),
                                         QStringLiteral("]")};
    QString out = FormatLineData(line, QStringLiteral("-"), mark);
    out = FormatLineData(out, QStringLiteral("—"), doubleMark);
    if (IsBibleCode(moduleCode)) {
        markVerseReferences(out);
        const TCodePage codePage = CodePage();
        if (codePage != CDPG_Greek && codePage != CDPG_Hebrew)
            splitNumbersFromWords(out);
    }
    out.replace(kMarkCharacter, u'-');
    out.replace(QLatin1String("--"), QStringLiteral("—"));
    for (const QString &separator : separators) {
        out = FormatLineData(out, separator, mark);
        out.replace(kMarkCharacter, separator.front());
    }
    // Punctuation that ends a clause, or a closing quotation mark, between two
    // words without a blank ("sins,”he", "Omega,”says", "me?”He"): each word
    // is a word of its own, joined to the punctuation as at a point. Between
    // digits ("1,000") nothing is cut.
    static const QString clauseEnds[] = {QStringLiteral(","), QStringLiteral(";"), QStringLiteral("!"),
                                         QStringLiteral("?"), QStringLiteral("\u201D")};
    for (const QString &end : clauseEnds) {
        if (!out.contains(end))
            continue;
        out = cutAtAttached(out, end, mark, true);
        out.replace(kMarkCharacter, end.front());
    }
    out.replace(QLatin1String("}]"), QLatin1String("} ]"));
    return out;
}

QString FormatVariantLine(const QString &line, QString &pending, int &count)
{
    QString result;
    for (const QString &token : Tokens(line)) {
        if (token.isEmpty())
            break;
        if (count == 0 && token != QLatin1String("|")) {
            result += token + u' ';
            continue;
        }
        pending += token + u' ';
        if (token != QLatin1String("|"))
            continue;
        count += 1;
        if (count < 3)
            continue;
        // The first reading stays as written; both readings then follow,
        // each bar turned into the reading marker, closed by a bar.
        const QStringList pieces = Tokens(pending);
        int bars = 0;
        for (const QString &piece : pieces) {
            if (piece.isEmpty())
                break;
            result += piece + u' ';
            if (piece == QLatin1String("|") && ++bars == 2)
                break;
        }
        for (const QString &piece : pieces) {
            if (piece.isEmpty())
                break;
            result += (piece == QLatin1String("|") ? QStringLiteral("\\\\II\\\\") : piece) + u' ';
        }
        result += QStringLiteral("| ");
        count = 0;
        pending.clear();
    }
    return result;
}

QString InsertChinesesSpaces(const QString &line)
{
    if (CodePage() != CDPG_Chinese || line.size() < 2)
        return line;
    QString out;
    out.reserve(line.size() * 2);
    for (int i = 0; i < line.size(); ++i) {
        out.append(line[i]);
        if (i + 1 < line.size() && !(IsCharacterType(line[i]) & (ctNumber | ctOther))
            && !(IsCharacterType(line[i + 1]) & (ctNumber | ctOther)))
            out.append(u' ');
    }
    return out;
}

QString InsertThaiSoftSpaces(const QString &line)
{
    if (CodePage() != CDPG_Thai)
        return line;
    QString out = line;
    out.replace(u'/', QChar(0x200B));
    return out;
}

QString InsertSpaces(const QString &line)
{
    return InsertThaiSoftSpaces(InsertChinesesSpaces(line));
}

QString ProcessMixedCaseTokens(const QString &line)
{
    if (!SystemTools || !SystemTools->NoteEditFlgs.Has(nfMixedCaseTokens))
        return line;
    QString out = line;
    for (int i = out.size() - 1; i >= 1; --i) {
        if (!IsUpper(out[i]))
            continue;
        const int before = IsCharacterType(out[i - 1]);
        if (before == ctLower || before == ctNumber)
            out.insert(i, JoinMarkSpaced());
    }
    return out;
}

} // namespace BMBldMod
