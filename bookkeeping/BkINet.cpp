/*
 * Imports a downloaded bank statement into the month's book file and the account's statement file.
 * ProcessInternetEntries loads the files, removes the block of an earlier import and lets
 * ProcessDownloadedStatement write a new one between two markers. A download that begins with "!"
 * goes through ProcessMoney05Format; others go through TOfxReader, where Read collects the
 * transactions and Finish writes them out. Both ways choose accounts through the shared rule list,
 * which is loaded before the import and saved afterwards with the rules it gained.
 */
#include "bookkeeping/BkINet.h"

#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "bookkeeping/BkSelect.h"
#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"
#include "core/debug.h"
#include "platform/StringList.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <array>

using namespace BkRtns;

namespace BkINet {

namespace {

// Serves both as the sign that a field has not been set and as the text written for it when it
// stays unset.
const QString Unknown = QStringLiteral("???");

// Wraps on overflow by way of unsigned arithmetic, where a signed sum would be undefined.
qint64 Plus(qint64 a, qint64 b) { return qint64(quint64(a) + quint64(b)); }

// The account as the entries write it: "a010" is "a", "a025" stays whole.
QString ShortAccount(const QString &account)
{
    return account.mid(1, 2) == QLatin1String("01") ? account.left(1) : account;
}

// The account as a rule's "~" stands for it: only "a010" and "l010" shorten.
QString RulesAccount(const QString &account)
{
    const QString lower = UniCode::ToLower(account);
    if (lower == QLatin1String("a010") || lower == QLatin1String("l010"))
        return lower.left(1);
    return lower;
}

// Each word with its first character as it stands and the rest in lower case.
QString WordsCapitalised(const QString &text, const QString &skip = QString())
{
    // Splitting and joining also reduces runs of blanks to one: "MAIN  STREET" becomes "Main
    // Street". The first character is not raised, and the word to skip is compared by case.
    QStringList words;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!skip.isEmpty() && word == skip)
            continue;
        words << word.left(1) + UniCode::ToLower(word.mid(1));
    }
    return words.join(QLatin1Char(' '));
}

bool ContainsText(const QString &text, const QString &part) { return text.contains(part, Qt::CaseInsensitive); }

// The key is year, month and account, such as "2002 Jan a010", so files can hold blocks of several
// imports side by side.
QString StartMarker(const QString &key) { return QStringLiteral("* InternetStart ") + key; }
QString EndMarker(const QString &key) { return QStringLiteral("* InternetEnd ") + key; }

QString CheckpointLine(qint64 sum) { return QStringLiteral("aa ") + AmountToPrint(sum) + QStringLiteral(" Ckp 1/1"); }

// Names the line as the bank wrote it: its number changes when the import
// rewrites the download.
QString AmountError(const QString &line)
{
    return QStringLiteral("*** Error Invalid Amount: ") + line;
}

// One tag a line: a line break inside a tag goes, one outside becomes a
// blank, and every "<" starts a line. Which side of a tag a line break lies
// on is decided from the end of the text, as the last ">" before it and the
// "<" that opens that tag tell.
QStringList TagLines(const TStringList &download)
{
    const QString text = download.ToQStringList().join(QLatin1Char('\n'));
    QString reversed;
    // Twice the size is enough, since at most one line break is added for each character.
    reversed.reserve(text.size() * 2);
    bool inTag = false;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const QChar c = text[i];
        if (c == u'>')
            inTag = true;
        else if (c == u'<')
            inTag = false;
        if (c == u'\n') {
            if (!inTag)
                reversed += QLatin1Char(' ');
            continue;
        }
        reversed += c;
        // The text is being built backwards, so a break appended after "<" stands before it once
        // the text is reversed.
        if (c == u'<')
            reversed += QLatin1Char('\n');
    }
    std::reverse(reversed.begin(), reversed.end());
    QStringList lines;
    for (const QString &line : reversed.split(QLatin1Char('\n'))) {
        QString joined;
        joined.reserve(line.size());
        // Keeps one blank of each run; lines that are then empty or a single blank are dropped.
        for (const QChar c : line)
            if (c != u' ' || !joined.endsWith(QLatin1Char(' ')))
                joined += c;
        if (!joined.isEmpty() && joined != QLatin1String(" "))
            lines << joined;
    }
    return lines;
}

enum TTag {
    // tNone stands for a known tag that needs no action. Without its entry in the table, such a
    // tag would be noted as invalid once transactions have begun.
    tNone, tTranStart, tTranType, tPosted, tAmount, tCheque, tName, tLedgerEnd, tTranEnd, tBalance, tMemo
};

struct TTagEntry {
    const char *tag;
    TTag action;
};

// Compared in this order with the beginning of every line.
constexpr std::array<TTagEntry, 18> Tags = {{
    {"</BANKTRANLIST>", tNone}, {"<FITID>", tNone},      {"<STMTTRN>", tTranStart}, {"<TRNTYPE>", tTranType},
    {"<DTPOSTED>", tPosted},    {"<DTASOF>", tPosted},   {"<TRNAMT>", tAmount},     {"<CHECKNUM>", tCheque},
    {"<NAME>", tName},          {"<LEDGERBAL>", tNone},  {"</LEDGERBAL>", tLedgerEnd}, {"</STMTTRN>", tTranEnd},
    {"<BALAMT>", tBalance},     {"<MEMO>", tMemo},       {"</STMTRS>", tNone},      {"</ACCTSTMT>", tNone},
    {"</OFC>", tNone},          {"<GENTRN>", tNone},
}};

const TTagEntry *FindTag(const QString &line)
{
    // The tag is matched by case at the very start of the line. The pointer refers to the constant
    // table and so stays valid; null means an unknown tag.
    for (const TTagEntry &entry : Tags)
        if (line.startsWith(QLatin1String(entry.tag)))
            return &entry;
    return nullptr;
}

struct TOutstanding {
    qint64 Amount = 0;
    QString Cheque;
};

// The statement file's running balance after its last balance line, and the
// items outstanding above its first one.
void ReadStatement(const TStringList &statement, qint64 &balance, QList<TOutstanding> &outstanding)
{
    balance = 0;
    int last = -1;
    for (int i = 0; i < statement.Count(); ++i) {
        const QString line = statement[i];
        if (IsCommentLine(line))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        // A line counts as a balance only if the first word after "=" reads as an amount; other
        // uses of "=" are passed over.
        const QString word = DllMisc::Token(line.mid(equals + 1), 1);
        qint64 cents = 0;
        if (!word.isEmpty() && ReadAmount(word, cents)) {
            balance = cents;
            last = i;
        }
    }
    // Brings the balance up to date with the items below the last balance line: "= 100.00"
    // followed by "20.00" and "-12.00" gives 100 - 20 + 12 = 92.00. Without a balance line the
    // loop does not run and the balance stays 0.
    for (int i = last + 1; last >= 0 && i < statement.Count(); ++i) {
        if (IsCommentLine(statement[i]))
            continue;
        for (const QString &word : statement[i].split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            qint64 cents = 0;
            if (ReadAmount(word, cents))
                balance = Plus(balance, -cents);   // "-12.00" is money in
        }
    }
    for (int i = 0; i < statement.Count(); ++i) {
        const QString line = statement[i];
        // The outstanding items end at the first line that begins with "=". Above it, "120.00 457"
        // becomes 12000 cents for cheque "457".
        if (DllMisc::Token(line, 1) == QLatin1String("="))
            break;
        if (IsCommentLine(line))
            continue;
        qint64 cents = 0;
        if (ReadAmount(DllMisc::Token(line, 1), cents))
            outstanding.append({cents, DllMisc::Token(line, 2)});
    }
}

bool AllZeros(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'0'; });
}

// The transaction being read.
struct TTransaction {
    QString Date = Unknown;
    QString Pair = Unknown;
    // The direction given by the bank's type or amount. It is kept apart from Pair because a rule
    // may replace Pair, while Write still has to know whether money came in.
    QString LastSetPair;
    QString AmountText = Unknown;   // as the bank wrote it
    qint64 Cents = 0;
    bool AmountValid = false;
    QString AmountLine;   // the line as read, for its error
    QString Cheque = Unknown;
    QString Description = Unknown;
    QString Reference;

    // Leaves LastSetPair and AmountLine alone; the next amount tag sets AmountLine, and a readable
    // amount sets LastSetPair.
    void Reset()
    {
        Date = Pair = AmountText = Cheque = Description = Unknown;
        Reference.clear();
        AmountValid = false;
        Cents = 0;
    }
};

// Reads one download, a tag at a time, into a single current transaction that is written when its
// end tag comes. Outstanding and Balance must be filled from the statement file before Read,
// because matching cheques and the running balance start from them. The rule list is held by
// reference and has to outlive the reader.
class TOfxReader {
public:
    TOfxReader(TStringList &rules, const QString &account, const QString &dateFilter)
        : rules_(rules), account_(account), short_(ShortAccount(account)), filter_(dateFilter)
    {
        // For account "a010" the pairs are "al290" for money in, "l290a" for money out, "ar22" for
        // interest and "a09a" for cash.
        deposit_ = short_ + QStringLiteral("l290");
        withdrawal_ = QStringLiteral("l290") + short_;
        interest_ = short_ + QStringLiteral("r22");
        cash_ = QStringLiteral("a09") + short_;
    }

    QList<TOutstanding> Outstanding;
    qint64 Balance = 0;

    void Read(TStringList &download)
    {
        QStringList lines = TagLines(download);
        for (int i = 0; i < lines.size(); ++i) {
            if (!ReadLine(lines[i], i))
                break;
            // Takes a transaction of another month out of the download from its date tag on.
            // ReadLine has already cleared the flag when the end tag arrives here, so that tag
            // stays, as do the lines before the date.
            if (outOfPeriod_)
                lines[i].clear();
        }
        lines.removeAll(QString());
        download.SetLines(lines);
    }

    void Finish(TStringList &books, TStringList &statement)
    {
        if (!invalid_.isEmpty()) {
            std::sort(invalid_.begin(), invalid_.end(),
                      [](const QString &a, const QString &b) { return QString::compare(a, b) < 0; });
            SaveDebugList(QStringLiteral("Invalid.Txt"), invalid_);
            for (const QString &line : invalid_)
                IOLib::SignalContinue(QStringLiteral("Invalid Code ") + line);
        }
        // The first figure is the balance computed from the entries, the second the bank's own, so
        // the two can be compared. "0.00" stands in when the download gave no readable balance.
        statementLines_ << QStringLiteral("= ") + AmountToPrint(Balance)
                        << QStringLiteral("* Closing Balance from Bank Statement (Enter Manually)")
                        << QStringLiteral("= ") + (closing_.isEmpty() ? QStringLiteral("0.00") : closing_);
        QString fullDate;
        for (QString &entry : entries_) {
            if (entry.startsWith(QLatin1Char('*')))
                continue;
            // Entries begin with year, month and day. While year and month repeat, just the day is
            // kept: after "020105 ..." the entry "020107 ..." becomes "07 ...". Error lines begin
            // with "*" and are passed over.
            if (!fullDate.isEmpty() && entry.left(4) == fullDate)
                entry = entry.mid(4);
            else
                fullDate = entry.left(4);
            // Without a cheque number the bank's type word may stand in the cheque's place; it is
            // taken out here.
            entry.remove(QStringLiteral("CREDIT "));
            entry.remove(QStringLiteral("DEBIT "));
        }
        // Added after the dates were shortened, since this line has no date and its first four
        // characters would be taken for one.
        entries_ << CheckpointLine(sum_);
        if (!cleared_.isEmpty()) {
            const QString stars(35, QLatin1Char('*'));
            books.AddStrings(QStringList{stars, QStringLiteral("*"), QStringLiteral("* Outstanding Cheques That Cleared."),
                                         QStringLiteral("*")});
            // Cleared cheques go into the books as comment lines, so they are shown without being
            // entries. Marker text inside them is broken up, because DeleteInternetData would
            // otherwise take it for the edge of a block.
            books.AddStrings(WithoutMarkers(cleared_));
            books.Add(stars);
        }
        books.AddStrings(WithoutMarkers(entries_));
        statement.AddStrings(statementLines_);
    }

private:
    // False at the end of the statement.
    bool ReadLine(const QString &raw, int lineNo)
    {
        QString line = raw.trimmed();
        line.remove(QLatin1Char('$'));
        if (line.isEmpty())
            return true;
        const TTagEntry *tag = FindTag(line);
        if (!tag) {
            // Unknown tags count only after the first transaction has begun, so the header of the
            // download passes without a message.
            if (inTransactions_)
                NoteInvalid(line, lineNo);
            return true;
        }
        // The value runs to the end of the line. TagLines has put a closing tag such as "</NAME>"
        // on a line of its own, so it is not part of the value.
        const QString value = line.mid(qsizetype(qstrlen(tag->tag))).trimmed();
        switch (tag->action) {
        case tNone:
            break;
        case tTranStart:
            inTransactions_ = true;
            break;
        case tTranType:
            // Provisional: a readable amount sets both again by its sign.
            t_.Pair = t_.LastSetPair = (value == QLatin1String("0") || value == QLatin1String("DEBIT")) ? deposit_ : withdrawal_;
            t_.Reference = value;
            break;
        case tPosted:
            // "20020115120000" gives "020115", which is then compared with a filter such as
            // "0201". An empty filter lets each date through.
            t_.Date = value.mid(2, 6);
            outOfPeriod_ = !filter_.isEmpty() && !t_.Date.startsWith(filter_);
            break;
        case tAmount:
            t_.AmountText = value;
            t_.AmountLine = line;
            t_.AmountValid = ReadAmount(value, t_.Cents);
            if (t_.AmountValid) {
                // This overwrites Pair, so an account chosen by a rule lasts only when the name
                // comes after the amount. From here on Cents holds the size and the pair the
                // direction.
                t_.Pair = t_.LastSetPair = t_.Cents < 0 ? withdrawal_ : deposit_;
                t_.Cents = t_.Cents < 0 ? -t_.Cents : t_.Cents;
            }
            break;
        case tCheque:
            if (t_.Cheque == Unknown || t_.Reference == QLatin1String("CHECK"))
                t_.Reference = value;
            // Leading zeros go until three characters are left: "0000457" becomes "457" and
            // "0000045" becomes "045".
            while (t_.Reference.size() > 3 && t_.Reference.startsWith(QLatin1Char('0')))
                t_.Reference.remove(0, 1);
            break;
        case tName:
            t_.Description = WordsCapitalised(value);
            // Rule lines put descriptions between double quotes, so a quote inside the text would
            // end the token early when the rule is read again.
            t_.Description.replace(QLatin1Char('"'), QChar(0x2019));
            ProcessInternetDescriptions(t_.Pair, t_.Description, rules_, account_);
            break;
        case tLedgerEnd:
            // The ledger balance closes the reading; lines after it stay in the download
            // untouched.
            return false;
        case tTranEnd:
            EndTransaction();
            break;
        case tBalance:
            // Only the first balance counts. If it cannot be read, an error line goes to the books
            // and later balances are still ignored.
            if (!closingRead_) {
                closingRead_ = true;
                qint64 cents = 0;
                if (ReadAmount(value, cents))
                    closing_ = AmountToPrint(cents);
                else
                    entries_ << AmountError(line);
            }
            break;
        case tMemo:
            // The memo's first word is used only while the reference is still a bare type word, so
            // a cheque number already read is kept.
            if (t_.Reference == QLatin1String("CREDIT") || t_.Reference == QLatin1String("CHECK") ||
                t_.Reference == QLatin1String("DEBIT"))
                t_.Reference = DllMisc::Token(value, 1);
            break;
        }
        return true;
    }

    void NoteInvalid(const QString &line, int lineNo)
    {
        const qsizetype close = line.indexOf(QLatin1Char('>'));
        const QString tag = close < 0 ? line : line.left(close + 1);
        // Closing tags are ignored and each unknown tag is noted once, with the first line that
        // held it. The line number is the index in the split lines, counted from 0, not a line of
        // the bank's file.
        if (tag.contains(QLatin1Char('/')) || invalidTags_.contains(tag))
            return;
        invalidTags_.insert(tag);
        invalid_ << tag + QStringLiteral(" at line: ") + QString::number(lineNo) + QLatin1Char(' ') + line;
    }

    void EndTransaction()
    {
        // Ends the skipping as well as the transaction; without clearing the flag the following
        // lines would be dropped too.
        if (outOfPeriod_) {
            outOfPeriod_ = false;
            t_.Reset();
            return;
        }
        if (t_.Cheque == Unknown)
            t_.Cheque = t_.Reference;
        // Reached when the bank gave no name, so no rule was applied. The cheque field, which may
        // hold the type word by now, then decides between interest and a cash machine entry.
        if (t_.Description == Unknown) {
            if (ContainsText(t_.Cheque, QStringLiteral("INT"))) {
                t_.Description = QStringLiteral("Interest");
                t_.Pair = interest_;
            } else if (t_.Cheque == QLatin1String("ATM")) {
                const bool in = t_.Pair == deposit_;
                t_.Description = in ? QStringLiteral("Deposit") : QStringLiteral("Cash Withdrawal");
                t_.Pair = in ? deposit_ : cash_;
            }
        }
        // An amount that is present but unreadable leaves an error line in the books. A missing or
        // zero amount writes nothing.
        if (t_.AmountText != Unknown && !t_.AmountValid) {
            entries_ << AmountError(t_.AmountLine);
        } else if (t_.AmountValid && t_.Cents != 0) {
            Write();
        }
        t_.Reset();
    }

    void Write()
    {
        const QString amount = AmountToPrint(t_.Cents);
        // Money in is written with a minus in the statement file and raises the balance: 12.00
        // received gives "-12.00" and adds 1200 cents. ReadStatement reads the same signs back.
        if (t_.LastSetPair == deposit_ || t_.Pair == interest_) {
            statementLines_ << QStringLiteral("-") + amount;
            Balance = Plus(Balance, t_.Cents);
        } else {
            statementLines_ << amount;
            Balance = Plus(Balance, -t_.Cents);
        }
        // The statement lines and the balance above include a cleared cheque, but it stays out of
        // the entries and of their control sum.
        if (ClearsCheque()) {
            cleared_ << QStringLiteral("* ") + t_.Date + QLatin1Char(' ') + t_.Pair + QLatin1Char(' ') + amount +
                            QLatin1Char(' ') + t_.Cheque + QLatin1Char(' ') + t_.Description;
            return;
        }
        entries_ << t_.Date + QLatin1Char(' ') + t_.Pair + QLatin1Char(' ') + amount + QLatin1Char(' ') + t_.Cheque +
                        QLatin1Char(' ') + t_.Description;
        // Adds sizes whatever the direction: 100.00 in and 40.00 out give a checkpoint of 140.00.
        sum_ = Plus(sum_, t_.Cents);
    }

    bool ClearsCheque()
    {
        const QString &cheque = t_.Cheque;
        // A cheque number has at most four digits and is not zero. An empty text is also refused
        // here, since AllZeros is true for it.
        if (cheque.size() > 4 || !UniCode::IsNumeric(cheque) || AllZeros(cheque))
            return false;
        // Number and amount must both agree; the number is compared as text, so "0457" and "457"
        // differ. A matched item is removed so that a later transaction cannot clear it again.
        for (int i = 0; i < Outstanding.size(); ++i)
            if (Outstanding[i].Amount == t_.Cents && Outstanding[i].Cheque == cheque) {
                Outstanding.removeAt(i);
                return true;
            }
        if (!t_.Description.contains(QLatin1String("CHEQUE")))
            return false;
        for (int i = 0; i < Outstanding.size(); ++i)
            if (Outstanding[i].Amount == t_.Cents) {
                Outstanding.removeAt(i);
                t_.Description += QStringLiteral(" *** Check - Matched on amount only ***");
                return true;
            }
        return false;
    }

    static void SaveDebugList(const QString &name, const QStringList &lines)
    {
        // Without a debug folder nothing is written.
        if (debug::DebugFolder().isEmpty())
            return;
        TStringList list;
        list.SetLines(lines);
        StrngLst::SaveToFile(list, debug::DebugPathAndFileName(name), false);
    }

public:
    static void SaveDebugCopy(const QStringList &lines)
    {
        if (debug::DebugMode())
            SaveDebugList(QStringLiteral("Internet.Txt"), lines);
    }

private:
    TStringList &rules_;
    QString account_, short_, filter_;
    QString deposit_, withdrawal_, interest_, cash_;
    TTransaction t_;
    bool outOfPeriod_ = false;
    // Stays true from the first transaction on and is not reset between transactions.
    bool inTransactions_ = false;
    bool closingRead_ = false;
    QString closing_;
    qint64 sum_ = 0;
    QStringList entries_, cleared_, statementLines_, invalid_;
    QSet<QString> invalidTags_;
};

bool LoadRules(TStringList &rules)
{
    rules.Clear();
    const QString name = GetAutoAccountCodesControlFilename();
    // A missing file gives false and an empty list; the import then goes on and fills the list
    // with new rules.
    return QFileInfo(name).isFile() && StrngLst::LoadFromFileExtended(rules, name);
}

void SaveRules(const TStringList &rules) { StrngLst::SaveToFile(rules, GetAutoAccountCodesControlFilename(), true); }

bool Load(TStringList &lines, const QString &name)
{
    lines.Clear();
    // A missing file counts as empty and succeeds, as in a month without a book yet. Only an
    // existing file that cannot be read fails, which keeps the import from saving over it.
    return !QFileInfo(name).isFile() || StrngLst::LoadFromFileExtended(lines, name);
}

} // namespace

bool IsInternetHeader(const QString &Line)
{
    // The marker is searched anywhere in the line, because in the book file it follows "aa  0 ".
    return Line.contains(QLatin1String("* InternetStart ")) || Line.contains(QLatin1String("* InternetEnd "));
}

QStringList WithoutMarkers(QStringList Lines)
{
    // Removing the blank after "*" is enough for IsInternetHeader to miss the text, which ends the
    // loop. The list is passed by value, so the caller's lines do not change.
    for (QString &line : Lines)
        while (IsInternetHeader(line))
            line.replace(QStringLiteral("* Internet"), QStringLiteral("*Internet"));
    return Lines;
}

// Takes an optional sign, digits with commas and up to two decimals: "1,234.5" gives 123450 cents,
// "12." gives 1200 and ".5" gives 50. Empty text, a lone sign and a lone point are refused. Cents
// is written only on success, so on failure the caller's earlier value remains.
bool ReadAmount(const QString &Text, qint64 &Cents)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < Text.size() && (Text[i] == u'-' || Text[i] == u'+'))
        negative = Text[i++] == u'-';
    quint64 units = 0;
    int digits = 0;
    for (; i < Text.size() && Text[i] != u'.'; ++i) {
        const QChar c = Text[i];
        if (c == u',')
            continue;
        if (c < u'0' || c > u'9')
            return false;
        units = units * 10 + quint64(c.unicode() - u'0');
        if (++digits > 16)   // far beyond any bank's figure; keeps the cents in 64 bits
            return false;
    }
    int cents = 0;
    int decimals = 0;
    if (i < Text.size()) {
        for (++i; i < Text.size(); ++i) {
            const QChar c = Text[i];
            if (c < u'0' || c > u'9' || ++decimals > 2)
                return false;
            cents = cents * 10 + (c.unicode() - u'0');
        }
        // One decimal means tenths: ".5" is 50 cents.
        if (decimals == 1)
            cents *= 10;
        if (decimals == 0 && digits == 0)
            return false;
    }
    if (digits == 0 && decimals == 0)
        return false;
    const qint64 value = qint64(units * 100 + quint64(cents));
    Cents = negative ? -value : value;
    return true;
}

void DeleteInternetData(TStringList &Lines, const QString &Key)
{
    const QString start = StartMarker(Key);
    const QString end = EndMarker(Key);
    // Repeats until no complete block with this key is left. If a marker is missing or the end
    // stands before the start, the lines stay as they are, so text outside a proper block is not
    // deleted.
    for (;;) {
        int first = -1;
        int last = -1;
        for (int i = 0; i < Lines.Count() && (first < 0 || last < 0); ++i) {
            if (first < 0 && Lines[i].contains(start))
                first = i;
            if (last < 0 && Lines[i].contains(end))
                last = i;
        }
        if (first < 0 || last < 0 || last < first)
            return;
        // Deleted from the back so that the indexes still to come remain right. Both marker lines
        // go as well.
        for (int i = last; i >= first; --i)
            Lines.Delete(i);
    }
}

void ProcessInternetDescriptions(QString &Code, QString &Description, TStringList &Rules, const QString &Account)
{
    // Cheques are not described by rules, and no rule is learned from them.
    if (ContainsText(Description, QStringLiteral("Cheque")) || ContainsText(Description, QStringLiteral("Chq#")))
        return;
    for (int i = 0; i < Rules.Count(); ++i) {
        const QString found = DllMisc::Token(Rules[i], 2);
        // The first rule whose search text occurs in the description wins, whatever its case, so a
        // narrow rule must stand above a broader one.
        if (found.isEmpty() || !ContainsText(Description, found))
            continue;
        const QString pair = DllMisc::Token(Rules[i], 1);
        if (!pair.isEmpty()) {
            // For account "a010" the pair "~e12" becomes "ae12". The rule's third token, if there
            // is one, replaces the description.
            Code = QString(pair).replace(QLatin1Char('~'), RulesAccount(Account));
            const QString text = DllMisc::Token(Rules[i], 3);
            if (!text.isEmpty())
                Description = text;
        }
        return;
    }
    // With no match, the entry itself becomes a rule with its text as both search text and
    // replacement. A later entry with that text finds this rule, so it is not added again.
    // "***FIX***" marks it for the user.
    Rules.Add(Code + QStringLiteral(" \"") + Description + QStringLiteral("\" \"") + Description +
              QStringLiteral("\" ***FIX***"));
}

QString Money05Description(const QString &Payee) { return WordsCapitalised(Payee, QStringLiteral("CD")); }

bool ProcessMoney05Format(TStringList &Download, TStringList &Books, const QString &DateFilter, const QString &Account)
{
    Q_UNUSED(DateFilter);
    // False leaves the files untouched and tells the caller to read the download as tagged text.
    if (Download.IsEmpty() || !Download[0].startsWith(QLatin1Char('!')))
        return false;
    TStringList &rules = BooksCtl()->AutoAccountCodes;
    const QString startPair = QStringLiteral("l290") + Account;
    QString pair = startPair;
    QString year, month, day, prevYear, prevMonth, prevDay;
    QString description;
    qint64 cents = 0;
    bool amountValid = false;
    QString amountLine;
    qint64 sum = 0;
    QStringList entries;
    for (int i = 0; i < Download.Count(); ++i) {
        QString line = Download[i];
        line.remove(QLatin1Char('$'));
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        const QChar kind = line[0];
        const QString rest = line.mid(1).trimmed();
        if (kind == u'D') {
            // The date is cut by position: "D01/15/2002" gives month 01, day 15 and year 02.
            month = line.mid(1, 2);
            day = line.mid(4, 2);
            year = line.mid(9, 2);
        } else if (kind == u'P') {
            description = Money05Description(rest);
            ProcessInternetDescriptions(pair, description, rules, Account);
        } else if (kind == u'T') {
            amountLine = line;
            amountValid = ReadAmount(rest, cents);
        } else if (kind == u'^') {
            // "^" ends a record. Without a readable amount, an error line is written in place of
            // an entry and nothing is added to the sum.
            if (!amountValid) {
                entries << AmountError(amountLine);
            } else {
                if (cents >= 0)
                    pair = pair.mid(4, 4) + pair.left(4);
                const qint64 magnitude = cents < 0 ? -cents : cents;
                QString date;
                // Only the part of the date from the first change on is written: after 020115, an
                // entry of 020117 begins with "17". On the same day the date is empty, and
                // trimming removes the blank left in front.
                if (year != prevYear)
                    date = year + month + day;
                else if (month != prevMonth)
                    date = month + day;
                else if (day != prevDay)
                    date = day;
                entries << (date + QLatin1Char(' ') + pair + QLatin1Char(' ') + AmountToPrint(magnitude) +
                            QStringLiteral(" *** ") + description)
                               .trimmed();
                sum = Plus(sum, magnitude);
            }
            prevYear = year;
            prevMonth = month;
            prevDay = day;
            amountLine.clear();
            amountValid = false;
            description.clear();
            // A rule may have replaced the pair, so the next record starts again from the plain
            // one.
            pair = startPair;
        }
    }
    entries << CheckpointLine(sum);
    Books.AddStrings(WithoutMarkers(entries));
    return true;
}

void ProcessDownloadedStatement(TStringList &Download, TStringList &Books, TStringList &Statement,
                                const QString &DateFilter, const QString &Account)
{
    TStringList &rules = BooksCtl()->AutoAccountCodes;
    // A failed load is not an error here: the list is then empty and rules are learned anew.
    LoadRules(rules);
    // This format has no part in the statement file, which keeps nothing but the caller's markers
    // for it.
    if (ProcessMoney05Format(Download, Books, DateFilter, Account)) {
        SaveRules(rules);
        return;
    }
    TOfxReader reader(rules, Account, DateFilter);
    // Must come before Read, which lowers or raises this balance and matches cheques against these
    // items.
    ReadStatement(Statement, reader.Balance, reader.Outstanding);
    TOfxReader::SaveDebugCopy(TagLines(Download));
    reader.Read(Download);
    reader.Finish(Books, Statement);
    SaveRules(rules);
}

bool ProcessInternetEntries(const QString &Account)
{
    TBooksCtl *books = BooksCtl();
    if (!books)
        return false;
    const QString downloadName = GetInternetName(books->Year, books->Month, Account);
    // No download is a success, as there is nothing to import.
    if (!QFileInfo(downloadName).isFile())
        return true;
    const QString bookName = GetBookName(books->Year, books->Month);
    const QString statementName = GetStatementName(books->Year, books->Month, Account);
    TStringList download, bookLines, statement;
    if (!StrngLst::LoadFromFileExtended(download, downloadName) || !Load(bookLines, bookName) ||
        !Load(statement, statementName)) {
        IOLib::SignalContinue(QStringLiteral("The download was not imported; a file cannot be read: ") + downloadName);
        return false;
    }
    const QString key = books->Year + QLatin1Char(' ') + books->Month + QLatin1Char(' ') + Account;
    // Old blocks go before the statement is read; otherwise the balance of the earlier import
    // would be taken as the start of this one.
    DeleteInternetData(bookLines, key);
    DeleteInternetData(statement, key);
    bookLines.Add(QStringLiteral("aa  0 ") + StartMarker(key));
    statement.Add(StartMarker(key));
    // Accounts beginning with "l" take each transaction of the download; others take only those of
    // the open month, such as "0201".
    const QString filter = Account.startsWith(QLatin1Char('l')) ? QString() : books->NumericYear + books->NumericMonth;
    ProcessDownloadedStatement(download, bookLines, statement, filter, Account);
    bookLines.Add(QStringLiteral("aa  0 ") + EndMarker(key));
    statement.Add(EndMarker(key));
    // The download stays as it came until both files hold its import: a
    // second run replaces the marked blocks.
    if (!StrngLst::SaveToFile(statement, statementName, true) || !StrngLst::SaveToFile(bookLines, bookName, true))
        return false;
    // For a tagged download this writes the text with one tag a line and without the transactions
    // of other months. The entries are already saved, so the outcome of this step does not change
    // the result.
    StrngLst::SaveToFile(download, downloadName, true);
    return true;
}

bool IsDownloadedStatement(const TStringList &Lines)
{
    return BkSelect::IsAccountingSystemOnce() && !Lines.IsEmpty() &&
           Lines[0].trimmed() == QLatin1String("OFXHEADER:100");
}

QStringList DownloadedStatements()
{
    const TBooksCtl *books = BooksCtl();
    if (!books || books->Path.isEmpty())
        return {};
    // Each "?" stands for one character, so the pattern finds the downloads of four-character
    // accounts. Only the file name is kept, because the directory listing compares names without
    // their folder.
    const QString pattern = QFileInfo(GetInternetName(books->Year, books->Month, QStringLiteral("????"))).fileName();
    QStringList names;
    for (const QString &name : QDir(books->Path).entryList({pattern}, QDir::Files, QDir::Name))
        names << books->Path + name;
    return names;
}

bool DownloadedStatementExists() { return !DownloadedStatements().isEmpty(); }

} // namespace BkINet
