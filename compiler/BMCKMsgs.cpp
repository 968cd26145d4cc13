/*
 * Checks a translated message file against the English one, rewrites it in the program's order and
 * gives it a check line when no error was counted. PrepareUnicodeMessageFile has LoadMessages
 * sort, tidy and count both files; compareMessages then walks the two header lists side by side
 * and looks more closely at messages found in both. Errors in the text are added up instead of
 * stopping the run, and that count decides whether the check line is renewed and read back from
 * the disc. A file that cannot be loaded or saved ends the run at once.
 */
#include "compiler/BMCKMsgs.h"

#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "core/IOLibFileDates.h"
#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/SafeSave.h"
#include "core/StrngLstFiles.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"

#include <QHash>
#include <algorithm>

namespace BMCKMsgs {

namespace {

// Also stands for the end of a header list in compareMessages, which works because this header
// ranks after the others.
const QString kZEnd = QStringLiteral("_ZEnd");
const QString kEndOfMessage = QStringLiteral("/*");
const QString kMainFormHeader = QStringLiteral("_FormValdruneParentForm");

void log(const QString &text, TToolsMessageType kind)
{
    SysTool::SysLog(text, kind);
}

// An underscore in the first column makes a header; an indented one is plain text.
bool isHeader(const QString &line)
{
    return line.startsWith(u'_');
}

QString firstToken(const QString &line)
{
    const QString trimmed = line.trimmed();
    const qsizetype blank = trimmed.indexOf(u' ');
    return blank < 0 ? trimmed : trimmed.left(blank);
}

// Where a header stands in the program's message table: the loader finds
// message i at the i-th header, so that table, not the spelling of the
// names, is the order of a message file. A header the table does not know
// comes after all it knows and before the check line.
int headerRank(const QString &header)
{
    static const QHash<QString, int> ranks = [] {
        QHash<QString, int> table;
        // Even ranks leave odd ones free: with 5 messages the known headers get 2 to 10, and an
        // unknown one gets 2 * 5 - 1 = 9, between the last two.
        for (int id = 1; id <= Msgs::MessageCount; ++id)
            table.insert(u'_' + Msgs::MessageName(id), 2 * id);
        return table;
    }();
    return ranks.value(firstToken(header), 2 * Msgs::MessageCount - 1);
}

// Negative, 0 or positive as header A comes before, with or after B.
int compareHeaders(const QString &a, const QString &b)
{
    const int ra = headerRank(a), rb = headerRank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    // Unknown headers share one rank, so the name decides among them and 0 is left for equal
    // names.
    return QString::compare(firstToken(a), firstToken(b), Qt::CaseSensitive);
}

QString trimRight(const QString &s)
{
    qsizetype end = s.size();
    while (end > 0 && s[end - 1].isSpace())
        --end;
    return s.left(end);
}

bool loadLines(QStringList &lines, const QString &fileName)
{
    TStringList loaded;
    if (!StrngLst::LoadFromFileEx(loaded, fileName))
        return false;
    lines = loaded.ToQStringList();
    return true;
}

// Saves the lines over FileName through a temporary file; the file as it was
// stays beside it as FileName + ".Bak", since it is the translator's own work.
bool saveKeepingBackup(const QStringList &lines, const QString &fileName)
{
    TStringList out;
    out.SetLines(lines);
    const QString temp = SafeSave::TempNameBeside(fileName);
    // The swap runs only after the temporary file has been written, so a failed write leaves
    // FileName untouched.
    return StrngLst::SaveToFile(out, temp, false) && SafeSave::SwapIntoPlaceKeepingBackup(temp, fileName);
}

// The index of the first line whose first token is Header; -1 when none.
int findHeader(const QStringList &lines, const QString &header)
{
    for (int i = 0; i < lines.size(); ++i)
        if (isHeader(lines[i]) && firstToken(lines[i]) == header)
            return i;
    return -1;
}

// The next line after At that is not a comment; Lines.size() when none.
int nextTextLine(const QStringList &lines, int at)
{
    ++at;
    while (at < lines.size() && lines[at].startsWith(QLatin1String("//")))
        ++at;
    return at;
}

// The text of a line before its comment, literal ampersands taken out.
QString hotKeyText(const QString &line)
{
    const qsizetype comment = line.indexOf(QLatin1String("//"));
    QString text = comment < 0 ? line : line.left(comment);
    // Once the pairs are gone, an ampersand that remains marks a hot key: "Save && &Exit" keeps
    // the one before E.
    text.remove(QLatin1String("&&"));
    return text;
}

QString revisionOf(const QStringList &lines)
{
    for (int i = 0; i < lines.size(); ++i)
        if (isHeader(lines[i]))
            return i + 2 < lines.size() ? lines[i + 2] : QString();
    return {};
}

void logUsage()
{
    const char *const usage[] = {
        "Place the message file to be checked in the",
        "same directory as the English messages files.",
        "",
        "Run Editmsgs as follows for the English messages:",
        "",
        "   Editmsgs Eng",
        "",
        "The parameter is the three character language id of",
        "the message file to be checked against \"Messages.Eng.\"",
        "",
        "       DUT - Dutch       = Messages.Dut",
        "       ENG - English     = Messages.Eng",
        "       FRE - French      = Messages.Fre",
        "       GER - German      = Messages.Ger",
        "       ITY - Italian     = Messages.Ity",
        "       POR - Portuguese  = Messages.Por",
        "       RUS - Russian     = Messages.Rus",
        "       SPA - Spanish     = Messages.Spa",
        "       UKR - Ukrainian   = Messages.Ukr",
        "",
        "An error log file \"Tools.Err\" is created in the same directory.",
    };
    for (const char *line : usage)
        log(QString::fromLatin1(line), miBoth);
}

void fail(const QString &text)
{
    BuildServices::SignalContinue(text);
    log(text, miError);
}

// The line count check of one message whose counts differ (Target's count
// already corrected for a missing or extra end indicator).
void checkLineCount(int messageClass, const QString &header, int english, int target, int &errors)
{
    switch (messageClass) {
    case mcError:
    case mcList:
    case mcQuery:
    case mcWarning:
        // These messages may differ in length, so the check is just that there is text at all:
        // modulo 1000 drops the end mark's weight, and 1001 is a message with nothing but that
        // mark.
        if (target % 1000 <= 1) {
            log("Incorrect Line Count for Message " + header, miError);
            ++errors;
        }
        return;
    case mcControl:
    case mcForm:
    case mcHint:
    case mcPopMenu:
        log((english < target ? "Too Many lines in Message " : "Missing lines in Message ") + header, miError);
        ++errors;
        return;
    default:
        return;
    }
}

// Compares the messages of both files in header order; the errors found.
int compareMessages(const QStringList &englishLines, const THeaders &english, const QStringList &targetLines,
                    const THeaders &target, const QString &targetPath)
{
    int errors = 0;
    const bool checkHotKeys = !targetPath.contains(QLatin1String(".rus"), Qt::CaseInsensitive);
    auto headerAt = [](const THeaders &list, int i) { return i < list.size() ? firstToken(list[i].Header) : kZEnd; };
    int ie = 0, it = 0;
    // A merge of two sorted lists: the header that comes first is handled, and whichever list
    // holds it moves on. With A, B, C in English and A, C in the target, the second step meets B
    // and C, reports B as missing and advances the English side alone. A second A in the target
    // would come before B and be reported as extra.
    for (;;) {
        const QString he = headerAt(english, ie);
        const QString ht = headerAt(target, it);
        const QString h = compareHeaders(he, ht) <= 0 ? he : ht;
        if (h == kZEnd)
            break;
        if (he != ht) {
            if (compareHeaders(he, ht) < 0)
                log("Missing Message " + he, miError);
            else
                log("Extra or Duplicate Message " + ht, miError);
            ++errors;
        } else {
            const int messageClass = GetMessageClassForHeader(h);
            const int countE = english[ie].Count;
            int countT = target[it].Count;
            if (countE == countT) {
                if ((messageClass == mcForm || messageClass == mcPopMenu) && checkHotKeys)
                    CheckForDuplicateHotKeys(englishLines, targetLines, h, errors);
            } else {
                // A count from 1000 up means an end mark was seen. The difference is reported here
                // and the 1000 evened out, so that checkLineCount weighs the lines alone.
                if (countE >= 1000 && countT < 1000) {
                    log("Missing End Of Message Indicator \"/*\" for Message " + h, miError);
                    countT += 1000;
                    ++errors;
                } else if (countE < 1000 && countT >= 1000) {
                    log("Extraneous End Of Message Indicator \"/*\" for Message " + h, miError);
                    countT -= 1000;
                    ++errors;
                }
                if (countE != countT)
                    checkLineCount(messageClass, h, countE, countT, errors);
            }
        }
        if (he == h)
            ++ie;
        if (ht == h)
            ++it;
    }
    return errors;
}

} // namespace

int GetMessageClassForHeader(const QString &header)
{
    // The place in this table plus 1 is the class number, from 1 for "_Control" to 10 for "_ZEnd",
    // so the order must stay in step with the mc constants, and the loop bound with the table's
    // length.
    static const char *const prefixes[] = {"_Control", "_Error", "_Form", "_Hint", "_List",
                                           "_PopMenu", "_Query", "_Status", "_Warning", "_ZEnd"};
    for (int i = 0; i < 10; ++i)
        if (header.startsWith(QLatin1String(prefixes[i])))
            return i + 1;
    return mcOther;
}

// Compares code units and treats the shorter text as filled up with blanks, so "ab" equals "ab"
// with blanks after it, and no language rule can change the order of the sort keys.
int SortCompare(const QString &a, const QString &b)
{
    const qsizetype length = qMax(a.size(), b.size());
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t ca = i < a.size() ? a[i].unicode() : u' ';
        const char16_t cb = i < b.size() ? b[i].unicode() : u' ';
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return 0;
}

void TrimTrailingSpaces(QStringList &lines)
{
    for (QString &line : lines)
        line = trimRight(line);
}

void SortMessageFile(QStringList &lines)
{
    QStringList headers;
    for (const QString &line : lines)
        if (isHeader(line))
            headers << line;
    bool ordered = true;
    // The headers have to rise strictly, so a repeated header also counts as unsorted.
    for (int i = 1; i < headers.size() && ordered; ++i)
        ordered = compareHeaders(headers[i - 1], headers[i]) < 0;
    if (ordered)
        return;

    // Each line is keyed by its message's place and header and its own place
    // in the message, so the messages move as wholes and keep their lines in
    // order; lines before the first header stay first.
    QString header;
    // Lower than any rank headerRank gives a known header, the first of which is 2; this keeps the
    // lines before the first header in front.
    int rank = 0;
    int number = 100000;
    QStringList keyed;
    keyed.reserve(lines.size());
    for (const QString &line : lines) {
        if (isHeader(line)) {
            header = firstToken(line);
            rank = headerRank(line);
            number = 100000;
        }
        // A line under the second message of the table gets a key such as "000004 _ErrorX
        // 100001~text". Both numbers have a fixed width, so text order is number order; the part
        // up to the first "~" is cut off again after sorting.
        keyed << QStringLiteral("%1 ").arg(rank, 6, 10, QLatin1Char('0')) + header + u' '
                + QString::number(number++) + u'~' + line;
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const QString &a, const QString &b) { return SortCompare(a, b) < 0; });
    for (int i = 0; i < keyed.size(); ++i)
        lines[i] = keyed[i].mid(keyed[i].indexOf(u'~') + 1);

    QString before;
    for (const QString &line : lines) {
        if (!isHeader(line))
            continue;
        if (!before.isEmpty() && compareHeaders(before, line) >= 0)
            log("Sort Error after " + before, miError);
        before = line;
    }
}

// Both results are empty when loading fails. Sorting comes before counting because compareMessages
// needs the two header lists in the same order. Lines before the first header are counted into an
// entry that is then thrown away.
bool LoadMessages(QStringList &lines, THeaders &headers, const QString &fileName)
{
    headers.clear();
    if (!loadLines(lines, fileName)) {
        log("Message file not found: Messages." + fileName, miError);
        lines.clear();
        return false;
    }
    SortMessageFile(lines);
    THeaderCount current;
    bool inMessage = false;
    for (QString &line : lines) {
        if (isHeader(line)) {
            if (inMessage)
                headers << current;
            // Starts at -1 so that the header's own line brings the count to 0. A message with
            // three text lines and an end mark then ends at 3 + 1 + 1000 = 1004.
            current = THeaderCount{line, -1};
            inMessage = true;
        }
        // A lone end mark is moved to the first column, or the test for it below would miss it.
        if (line.trimmed() == kEndOfMessage)
            line = kEndOfMessage;
        const qsizetype comment = line.indexOf(QLatin1String("//"));
        // An indented comment is moved to the first column too; otherwise it would count as a text
        // line here and be taken for one by nextTextLine. A comment after text stays where it is.
        if (comment > 0 && line.left(comment).trimmed().isEmpty())
            line.remove(0, comment);
        if (!line.startsWith(QLatin1String("//")))
            current.Count += 1;
        if (line.startsWith(kEndOfMessage))
            current.Count += 1000;
    }
    // An entry is stored when the next header arrives, so the last one is stored here. The check
    // line's header is cut to its bare name, since compareMessages ends on an exact match.
    if (inMessage) {
        if (current.Header.startsWith(kZEnd))
            current.Header = kZEnd;
        headers << current;
    }
    TrimTrailingSpaces(lines);
    return true;
}

// Expects both messages to have the same number of text lines, as compareMessages makes sure,
// because it pairs them by position and skips comments on each side separately. It stops at the
// next English header.
void CheckForDuplicateHotKeys(const QStringList &english, const QStringList &target, const QString &header,
                              int &errors)
{
    int pe = findHeader(english, header);
    int pt = findHeader(target, header);
    if (pe < 0 || pt < 0)
        return;
    QString seen;
    for (;;) {
        pe = nextTextLine(english, pe);
        pt = nextTextLine(target, pt);
        if (pe >= english.size() || pt >= target.size() || isHeader(english[pe]))
            return;
        const QString s = hotKeyText(english[pe]);
        const QString s2 = hotKeyText(target[pt]);
        // Counts from 1 in the lines as sorted by LoadMessages, which may differ from the file the
        // translator handed in.
        const QString lineNo = QString::number(pt + 1);
        if (s.contains(u'&') && !s2.contains(u'&')) {
            log("Missing Hot Key at Line: " + lineNo + ", for Message " + header + " = " + s + " -- " + s2, miError);
            ++errors;
        } else if (s2.endsWith(u'&')) {
            log("Hot Key & at end of line " + lineNo + ", for Message " + header + " = " + s2, miError);
            ++errors;
        } else if (s2.contains(u'&')) {
            // Reading one past the "&" stays in range because a text ending in "&" was caught
            // above. Upper case makes "&Save" and "&search" clash on S.
            const QChar key = s2[s2.indexOf(u'&') + 1].toUpper();
            if (seen.contains(key))
                log("Duplicate Hot Key at Line: " + lineNo + ", for Message " + header + " = " + s2, miError);
            else
                seen += key;
        }
    }
}

// Takes its lists by value, because StripComments changes them and the caller still has to save
// the target with its comments. Lines of the main form message are paired by position, so equal
// line counts are a precondition.
int VerifyMessageComments(QStringList english, QStringList target)
{
    Msgs::StripComments(english);
    Msgs::StripComments(target);
    const int he = findHeader(english, kMainFormHeader);
    const int ht = findHeader(target, kMainFormHeader);
    if (he < 0 || ht < 0) {
        log("Missing Header: " + kMainFormHeader, miError);
        return 1;
    }
    int errors = 0;
    for (int e = he + 1, t = ht + 1; e < english.size() && t < target.size() && !isHeader(english[e]); ++e, ++t) {
        if (english[e].contains(u'$') && !target[t].contains(u'$')) {
            log("Missing control descriptor on " + target[t], miError);
            ++errors;
        }
    }
    return errors;
}

// Returns true after logging the usage text or when the saved file has passed its check; text
// errors give false even though the file is rewritten.
bool PrepareUnicodeMessageFile()
{
    log(QStringLiteral("Check KYV Messages, August 29, 2019"), miBoth);
    log(QString(), miBoth);
    const QString englishPath = KyvTypes::HDPath + QStringLiteral("Messages.Eng");
    const QString targetPath = SystemTools ? SysTool::UnMakePath(SystemTools->Source) : QString();
    const qsizetype slash = targetPath.lastIndexOf(u'/');
    const qsizetype dot = targetPath.lastIndexOf(u'.');
    // The dot has to come after the last slash, so one in a folder name is not taken for an
    // extension: "/a.b/Messages" gives no language, "/a.b/Messages.Dut" gives "Dut". An empty path
    // has neither and leads to the usage text.
    const QString language = dot > slash ? targetPath.mid(dot + 1) : QString();
    if (language.isEmpty()) {
        logUsage();
        return true;
    }
    log("English Message File Path: " + englishPath, miBoth);
    log("English Message File Date: " + IOLib::FileCreationDateNoteSetHeaderTimeStamp(englishPath), miBoth);
    log("Target  Message File Path: " + targetPath, miBoth);
    log("Target  Message File Date: " + IOLib::FileCreationDateNoteSetHeaderTimeStamp(targetPath), miBoth);

    QStringList englishLines, targetLines;
    THeaders english, target;
    if (!LoadMessages(englishLines, english, englishPath)) {
        fail("BMCKMsgs.PrepareUnicodeMessageFile - English message File Not Found: " + englishPath);
        return false;
    }
    if (!LoadMessages(targetLines, target, targetPath)) {
        fail("BMCKMsgs.PrepareUnicodeMessageFile - Target message File Not Found: " + targetPath);
        return false;
    }
    int errors = 0;
    const QString revision = revisionOf(targetLines);
    const QString englishRevision = revisionOf(englishLines);
    if (revision != englishRevision) {
        log("Wrong Revision number for message file. Revision is <" + revision + "> Should be <" + englishRevision
                + ">",
            miError);
        ++errors;
    }
    errors += compareMessages(englishLines, english, targetLines, target, targetPath);
    if (errors == 0)
        errors += VerifyMessageComments(englishLines, targetLines);
    // MsgVerifyCrc puts the right check line into targetLines, so it has to run after the last
    // change to the lines and before the save; its result would merely say whether the old line
    // was right.
    if (errors > 0)
        log("Message CRC not added due to errors. " + QString::number(errors), miError);
    else
        Msgs::MsgVerifyCrc(targetLines);
    // The file is rewritten in sorted, normalised form even with errors, so
    // that the translator works on the order the messages are compared in.
    if (!saveKeepingBackup(targetLines, targetPath)) {
        fail((errors > 0 ? "BMCKMsgs.PrepareUnicodeMessageFile - Unable to save Message File: "
                         : "BMCKMsgs.PrepareUnicodeMessageFile - Unable to save Message File with upated CRC: ")
             + targetPath);
        return false;
    }
    // A check line that does not survive the trip through the disc would make
    // the program refuse the file: that run is a failure, not "updated".
    const bool verified = errors == 0 && VerifySavedCheckLine(targetPath);
    log(QString(), miBoth);
    log(QStringLiteral("Check KYV Messages Finished"), miBoth);
    return verified;
}

bool VerifySavedCheckLine(const QString &path)
{
    // The file is read afresh, since the lines in memory cannot show what saving did to them, a
    // changed character for instance.
    TStringList raw;
    StrngLst::LoadFromFileRaw(raw, path);
    if (!Msgs::MsgVerifyCrc(raw)) {
        Platform::TDialogRequest box;
        box.Kind = Platform::TDialogKind::MessageBox;
        box.Type = Platform::TDialogType::Error;
        box.Caption = path;
        box.Text = "Message file CRC corrupt: " + path;
        box.Buttons = Platform::dbOK;
        Platform::Dialogs().Show(box);
        // The copy as read back, with the check line it should have had, for
        // comparing with the file.
        StrngLst::SaveToFile(raw, path + ".CRC", false);
        log("Message file CRC corrupt: " + path, miError);
        return false;
    }
    log(QStringLiteral("Message CRC updated."), miBoth);
    return true;
}

} // namespace BMCKMsgs
