/*
 * Prepares text for a trip through a translation service, repairs what returns and converts item
 * text between its stored and shown forms. Outgoing lines get markers counted from 0, and the
 * block gets a header line at each end. On return the headers are cut off, blanks inside markers
 * are closed up, and MarkerDel walks the rows in step with the same count while it strips the
 * markers. Closed captions take their own branch in several of these steps. The list functions
 * change the caller's list in place, and problems are reported through messages as well as
 * results.
 */
#include "translation/LanguageTranslationMarkers.h"

#include "builders/Html2kyvEntities.h"
#include "core/StrngLstFiles.h"
#include "core/UniCodeMarkup.h"
#include "core/DllMisc.h"
#include "translation/LanguageTranslationPublisher.h"
#include "translation/LanguageTranslationTool.h"

namespace LanguageTranslationTool {

namespace {

const QString TabCharacter = QStringLiteral("\t");
const QString MarkerTabReference = QStringLiteral("&#9;");

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The text from the first "§" of Line to its end; empty without one.
QString FromMarker(const QString &Line)
{
    const qsizetype at = Line.indexOf(MarkerSign);
    return at < 0 ? QString() : Line.mid(at);
}

// One (from, to) pair per repair of returned text.
struct TFix {
    QString From;
    QString To;
};

const QList<TFix> &FixTable()
{
    static const QList<TFix> table{{MarkerSign + QLatin1Char(' '), MarkerSign}};
    return table;
}

} // namespace

QString MarkerGet(int LineNmbr)
{
    // Row 13 gives "§3" and row 20 gives "§20"; row 0 takes this branch too and gives "§0".
    if (LineNmbr % 10 == 0)
        return MarkerSign + QString::number(LineNmbr);
    return MarkerSign + QString::number(qAbs(LineNmbr % 10));
}

QString MarkerGetEx(int LineNmbr) { return MarkerSign + QString::number(LineNmbr); }

int MarkerSize(int LineNmbr) { return int(MarkerGet(LineNmbr).size()); }

void MarkerAdd(TStringList &Lines)
{
    // The marker goes at the end of the line, which is why a joined line can later be cut right
    // after its first marker.
    for (int i = 0; i < Lines.Count(); ++i)
        Lines.Put(i, Lines[i] + MarkerGet(i));
}

void MarkerDelFixLinesPutTogether(TStringList &Lines)
{
    // Going from the last row up keeps the rows still to be visited at their indexes when one is
    // deleted.
    for (int i = Lines.Count() - 1; i >= 0; --i) {
        QString line = Lines[i];
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        if (line.isEmpty())
            Lines.Delete(i);
        else
            Lines.Put(i, line);
    }
    // The service joins lines now and then; each such line is split once,
    // after the first marker and its digits.
    for (int i = Lines.Count() - 1; i >= 0; --i) {
        const QString line = Lines[i];
        if (line.count(MarkerSign) < 2)
            continue;
        // The cut falls after the sign and its digits: "one§4two§5" becomes "one§4" and "two§5".
        // The tail is inserted below the current row and the loop moves up, so a tail that still
        // holds two markers is not split again.
        qsizetype end = line.indexOf(MarkerSign) + 1;
        while (end < line.size() && IsDigit(line.at(end)))
            ++end;
        Lines.Put(i, line.left(end));
        Lines.Insert(i + 1, line.mid(end));
    }
}

void MarkerDelFixMarkersForCCLines(TStringList &Lines)
{
    // An all-empty list ends empty.
    while (Lines.Count() > 0 && Lines[0].isEmpty())
        Lines.Delete(0);
    // The marker comes from the row index, so the leading empty rows must be gone first; otherwise
    // the added numbers would be shifted against the count that MarkerDel keeps from 0.
    for (int i = 0; i < Lines.Count(); ++i)
        if (!Lines[i].contains(MarkerSign))
            Lines.Put(i, Lines[i] + MarkerGet(i));
}

namespace {

// Where Marker stands in Line as a whole marker: the sign and all of its
// digits, so that "§1" is not found in "§11" (which would leave the last
// digit in the text); -1 when it does not.
qsizetype MarkerAt(const QString &Line, const QString &Marker)
{
    for (qsizetype at = Line.indexOf(Marker); at >= 0; at = Line.indexOf(Marker, at + 1)) {
        const qsizetype after = at + Marker.size();
        if (after >= Line.size() || !IsDigit(Line.at(after)))
            return at;
    }
    return -1;
}

// A marker whose sign the service dropped: Digits as a whole number (not
// the end of a longer one, "101" for "1", nor the digits of another marker);
// -1 when Line does not hold them so.
qsizetype DroppedSignDigitsAt(const QString &Line, const QString &Digits)
{
    for (qsizetype at = Line.indexOf(Digits); at >= 0; at = Line.indexOf(Digits, at + 1)) {
        const qsizetype after = at + Digits.size();
        const bool whole = (at == 0 || !IsDigit(Line.at(at - 1))) && (after >= Line.size() || !IsDigit(Line.at(after)));
        if (whole && (at == 0 || Line.mid(at - MarkerSign.size(), MarkerSign.size()) != MarkerSign))
            return at;
    }
    return -1;
}

} // namespace

int MarkerDel(TStringList &Lines)
{
    if (IsClosedCaption())
        MarkerDelFixMarkersForCCLines(Lines);
    else
        MarkerDelFixLinesPutTogether(Lines);
    // The marker looked for follows expected, which grows only when a marker has been removed,
    // while label follows the row. An empty row is therefore reported but uses up no number: the
    // next row is still searched for the same marker.
    QString marker = MarkerGet(0);
    int expected = 0;
    int result = -1;
    for (int i = 0; i < Lines.Count(); ++i) {
        const QString label = MarkerGetEx(i);
        QString line = Lines[i];
        qsizetype at = MarkerAt(line, marker);
        if (at < 0) {
            // Only the digits of the expected marker are passed. With "§3" expected, "word ?3" is
            // found at the 3 and becomes "word §3", and "3 word" becomes "§3 word".
            const qsizetype digitsAt = DroppedSignDigitsAt(line, marker.mid(MarkerSign.size()));
            if (digitsAt >= 0) {
                // The sign was dropped and its digits kept: the sign goes back
                // in place of the character before them, or in front of a
                // line that starts with them.
                if (digitsAt == 0)
                    line.prepend(MarkerSign);
                else
                    line.replace(digitsAt - 1, 1, MarkerSign);
                DisplayMessage(QStringLiteral("Missing Marker added for <") + line + QStringLiteral("> at: ") + label);
                // The repair may have shifted the text, so the position is looked up again before
                // the marker is cut out.
                at = MarkerAt(line, marker);
            } else {
                DisplayMessage(QStringLiteral("AA Divided Line <") + line + QStringLiteral("> at ") + label);
                result = i;
            }
        }
        if (line.isEmpty())
            continue;
        // A row with text but no usable marker ends the walk. It is deleted, its index is
        // returned, and the rows below keep their markers.
        if (at < 0) {
            DisplayMessage(QStringLiteral("BB Divided Line <") + line + QStringLiteral("> at ") + label);
            Lines.Delete(i);
            result = i;
            break;
        }
        line.remove(at, marker.size());
        Lines.Put(i, line);
        ++expected;
        marker = MarkerGet(expected);
    }
    return result;
}

int MarkerDelForTranslation(TStringList &Lines)
{
    for (int i = 0; i < Lines.Count(); ++i) {
        QString line = Lines[i];
        const qsizetype at = line.indexOf(MarkerSign);
        if (at < 0)
            continue;
        line.remove(at, MarkerSign.size() + 1);
        Lines.Put(i, line);
    }
    return -1;
}

QString MarkerGetLineNumber(const TStringList &Lines, int N)
{
    QString label = MarkerGet(0);
    // An N past the end starts at the last row. With an empty list or a negative N the loop does
    // not run and the label stays "§0".
    int row = qMin(N, Lines.Count() - 1);
    for (; row >= 0; --row)
        if (Lines[row].contains(MarkerSign)) {
            label = FromMarker(Lines[row]);
            break;
        }
    // FromMarker returns everything up to the end of the line, so a length of 2 means the sign
    // with a single character and nothing after it. Anything longer is returned as it is.
    if (label.size() != 2)
        return label;
    // The search for the tens starts one row above N. For row 23 the label is "§3"; the rows above
    // give "§2", "§1" and then "§20", whose first two characters joined to the 3 make "§23".
    for (int above = qMin(N, Lines.Count()) - 1; above >= 0; --above) {
        const QString longer = FromMarker(Lines[above]);
        if (longer.size() > 2)
            return longer.left(2) + label.mid(1);
    }
    return label;
}

void AddTranslationHeaders(TStringList &Lines)
{
    Lines.Insert(0, TranslationHeader);
    Lines.Add(TranslationHeader);
}

bool IsTranslationHeader(const QString &Line) { return Line.trimmed().startsWith(TranslationHeader); }

bool DeleteTranslationHeaders(TStringList &Lines)
{
    QList<int> headers;
    for (int i = 0; i < Lines.Count(); ++i)
        if (IsTranslationHeader(Lines[i]))
            headers << i;
    // The check comes before any deletion, so a false result leaves the list as it was.
    if (headers.size() != 2) {
        QStringList at;
        for (int i : headers)
            at << QString::number(i);
        DisplayMessage(QStringLiteral("Missing or corrupted translated file headers \"*******\" Headers at ") +
                       at.join(QStringLiteral(", ")));
        return false;
    }
    // The tail goes first, because deleting from the front would shift the index of the last
    // header. Both header rows are removed with the text outside them.
    for (int i = Lines.Count() - 1; i >= headers.last(); --i)
        Lines.Delete(i);
    for (int i = headers.first(); i >= 0; --i)
        Lines.Delete(i);
    return true;
}

void FixCCBeforeTranslation(TStringList &Lines)
{
    if (Lines.Count() < 4)
        return;
    // The first three rows stay together and each later row gets an empty one before it: A B C D E
    // becomes A B C, blank, D, blank, E. Working upwards keeps the insert positions valid.
    for (int i = Lines.Count() - 2; i >= 2; --i)
        Lines.Insert(i + 1, QString());
}

void FixCCAfterTranslation(TStringList &Lines)
{
    for (int i = Lines.Count() - 1; i >= 0; --i)
        if (Lines[i].trimmed().isEmpty())
            Lines.Delete(i);
}

void FixTranslatedTextAfterTranslation(TStringList &Lines)
{
    if (IsClosedCaption())
        FixCCAfterTranslation(Lines);
    QString report;
    // This has to happen before MarkerDel. There "word§ 4" would not match "§4", its blank would
    // be replaced by a second sign, and "word§" would be left after the removal.
    for (int i = 0; i < Lines.Count(); ++i)
        for (const TFix &fix : FixTable()) {
            if (!Lines[i].contains(fix.From))
                continue;
            QString line = Lines[i];
            Lines.Put(i, line.replace(fix.From, fix.To));
            report += QStringLiteral(", Line ") + QString::number(i);
        }
    if (!report.isEmpty())
        DisplayInformation(QStringLiteral("Google fixes at ") + report.mid(1));
}

bool CheckCCForBlankLines(const TStringList &Lines)
{
    bool result = true;
    for (int i = 0; i < Lines.Count(); ++i) {
        const QString &line = Lines[i];
        const qsizetype at = line.indexOf(MarkerSign);
        // Rows without a marker are passed over, and the loop goes on after a hit so that each
        // blank caption gets its own message.
        if (at < 0 || !line.left(at).trimmed().isEmpty())
            continue;
        DisplayMessage(QStringLiteral("CC file has blank line after ") + MarkerGetLineNumber(Lines, i));
        result = false;
    }
    return result;
}

QString FindFirstTranslationFile(const QStringList &FileNames)
{
    TStringList lines;
    for (int i = 1; i < FileNames.size(); ++i) {
        if (!StrngLst::LoadFromFile(lines, FileNames[i], false))
            continue;
        const int start = StartOfText(lines);
        // A file without both a start and an end of text is passed over. Of the others only the
        // line at the start is tested, for a number in its second token.
        if (start < 0 || EndOfText(lines) < 0)
            continue;
        bool number = false;
        DllMisc::Token(lines[start], 2).toInt(&number);
        if (number)
            return FileNames[i];
    }
    return QString();
}

// ---- stored and shown item text

QString MapTextToHTML(const QString &Text)
{
    QString mapped;
    mapped.reserve(Text.size());
    // Going through UCS-4 turns a surrogate pair into one reference: U+1F600 becomes "&#128512;"
    // and not two halves. "&" and "<" lie inside the range and pass unchanged.
    for (const char32_t code : Text.toUcs4()) {
        if (code >= 32 && code <= 127)
            mapped += QChar(char16_t(code));
        else
            mapped += QStringLiteral("&#") + QString::number(code) + QLatin1Char(';');
    }
    return mapped;
}

void MapTextToHTML(TStringList &Lines)
{
    for (int i = 0; i < Lines.Count(); ++i)
        Lines.Put(i, MapTextToHTML(Lines[i]));
}

QString MapTabToHTML(const QString &Text)
{
    QString mapped = Text;
    return mapped.replace(TabCharacter, MarkerTabReference);
}

void MapTabToHTML(TStringList &Lines)
{
    for (int i = 0; i < Lines.Count(); ++i)
        Lines.Put(i, MapTabToHTML(Lines[i]));
}

QString MapHTMLToTab(const QString &Text)
{
    QString mapped = Text;
    return mapped.replace(MarkerTabReference, TabCharacter);
}

void MapHTMLToTab(TStringList &Lines)
{
    for (int i = 0; i < Lines.Count(); ++i)
        Lines.Put(i, MapHTMLToTab(Lines[i]));
}

QString MapHTMLToText(const QString &Text) { return UniCode::ConvertStringHTMLCodesToUniCode(Text, 0); }

void MapHTMLToText(TStringList &Lines)
{
    // The escaped markup characters stay as written, as a tab does: saving
    // writes a character back only as a reference when it is not 7-bit, so a
    // shown "<" would reach the page as a tag.
    static const std::pair<QString, QString> kept[] = {{QStringLiteral("&amp;"), QStringLiteral("\uE000")},
                                                       {QStringLiteral("&lt;"), QStringLiteral("\uE001")},
                                                       {QStringLiteral("&gt;"), QStringLiteral("\uE002")}};
    for (int i = 0; i < Lines.Count(); ++i) {
        QString line = MapHTMLToTab(Lines[i]);
        line.replace(QStringLiteral("&quot*;*"), QStringLiteral("\""));
        // Private-use characters stand in for the three escapes while the other entities are
        // decoded. "&amp;" is held first, so "&amp;lt;" comes out as "&amp;lt;" and is not decoded
        // twice. Matching ignores case but the lower-case form is put back, so "&LT;" ends as
        // "&lt;".
        for (const auto &[escaped, held] : kept)
            line.replace(escaped, held, Qt::CaseInsensitive);
        line = Html2kyv::ReplaceMetaCharacters(line);
        for (const auto &[escaped, held] : kept)
            line.replace(held, escaped);
        // Tabs are turned back into references last, so a tab character that was in the line from
        // the start also ends as "&#9;".
        Lines.Put(i, MapTabToHTML(line));
    }
}

} // namespace LanguageTranslationTool
