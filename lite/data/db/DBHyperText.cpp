#include "lite/data/db/DBHyperText.h"

#include "lite/data/core/Common.h"
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/Global.h"
#include "lite/data/db/DBFontsMap.h"
#include "lite/data/db/DBVersionStaticData.h"
#include "lite/data/db/DBVersionText.h"
#include "lite/data/db/DataBase.h"

#include <QStringList>

namespace DBHyperText {

namespace {

using Global::TRoutine;
constexpr int kUndefined = DBVersionText::ntUndefined;
// A chapter or verse not given, and the whole chapter (also the token "@").
constexpr int kNotGiven = -1;
constexpr int kWholeChapter = -2;

enum TTokenType { ttBook = 0, ttNumber = 1, ttColon = 2, ttDash = 3, ttEnd = 4, ttModule = 5 };

enum TAction { aStop, aSkip, aB, aBP, aNBP, aNNP, aNC, aNDP, aE, aM };

// The action for (type of the previous token, type of this token), applied to the previous token.
constexpr TAction kActions[6][6] = {
    //           book   number colon  dash   end    module
    /* book   */ {aStop, aB, aStop, aBP, aBP, aStop},
    /* number */ {aNBP, aNNP, aNC, aNDP, aNNP, aNBP},
    /* colon  */ {aStop, aSkip, aStop, aStop, aStop, aStop},
    /* dash   */ {aSkip, aSkip, aStop, aStop, aStop, aStop},
    /* end    */ {aE, aE, aE, aE, aE, aStop},
    /* module */ {aM, aM, aStop, aStop, aStop, aStop},
};

TTokenType VerseListTokenType(const QString &token)
{
    if (token.isEmpty() || token == QLatin1String("$"))
        return ttEnd;
    if (token == QLatin1String("-"))
        return ttDash;
    if (token == QLatin1String(":"))
        return ttColon;
    if (token == QLatin1String("@") || Common::IsNumber(token))
        return ttNumber;
    if (token.startsWith(QLatin1Char('/')))
        return ttModule;
    return ttBook;
}

int ToNumber(const QString &token)
{
    if (token == QLatin1String("@"))
        return kWholeChapter;
    if (!Common::IsNumber(token) || token.size() > 9)
        return -1;
    return token.toInt();
}

QStringList SplitBlanks(const QString &text) { return text.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// The state of one reference being parsed.
struct TParse {
    TDataBase *database = nullptr;
    TVerseList *list = nullptr;
    int book = kNotGiven;
    int chapter = kNotGiven;
    int verse = kNotGiven;
    int rangeStart = 0;
    bool rangeOpen = false;

    bool Process(bool dashFollows)
    {
        const int v = database->BookChapterVerseToVerseNumber(book, chapter, verse == kWholeChapter ? 1 : verse, true);
        if (v < 1)
            return false;
        int start = v;
        int end = v;
        if (verse == kWholeChapter) {
            int b = 0, c = 0, unused = 0;
            database->VerseNumberToBookChapterVerse(v, b, c, unused);
            end = v + database->LastVerseInChapter(b, c) - 1;
            rangeOpen = false;
        } else if (dashFollows) {
            // The range's end comes with the token after the dash.
            rangeStart = v;
            rangeOpen = true;
            end = 0;
        } else if (rangeOpen) {
            rangeOpen = false;
            start = rangeStart;
        }
        AddVersesToVerseList(*list, start, end);
        return true;
    }

    void NumberFollowedByBook(int n)
    {
        if (chapter != kNotGiven) {
            verse = n;
        } else if (database->IsSingleChapterBook(book)) {
            chapter = 1;
            verse = n;
        } else {
            chapter = n;
            verse = kWholeChapter;
        }
    }

    void NumberFollowedByNumber(int n)
    {
        if (database->IsSingleChapterBook(book) && n != 1 && n != kWholeChapter) {
            if (chapter == kNotGiven)
                chapter = 1;
            verse = n;
        } else if (chapter == kNotGiven) {
            chapter = n;
            verse = kWholeChapter;
        } else {
            verse = n;
        }
    }
};

bool ChangeDatabases(const QString &token, TParse &parse)
{
    DbConfiguration::TDBConfiguration *catalogue = DbConfiguration::Current();
    const QString abbreviation = token.mid(1);
    if (!catalogue || abbreviation.isEmpty() || !catalogue->FindModuleAbrExt(abbreviation))
        return false;
    const int handle = catalogue->GetDatabaseHandle();
    TDataBase *database = catalogue->GetDatabaseForModule(catalogue->GetModuleAbr(), false);
    if (!database)
        return false;
    parse.database = database;
    ExpandVerseListArray(*parse.list, 1);
    TVerseList &list = *parse.list;
    list[++list[0]] = -handle;
    return true;
}

TDataBase *DatabaseForModule(const QString &abbreviation)
{
    DbConfiguration::TDBConfiguration *catalogue = DbConfiguration::Current();
    if (!catalogue || abbreviation.isEmpty())
        return nullptr;
    return catalogue->GetDatabaseForModule(abbreviation, false);
}

// A command link's second token as a module: the catalogue's database of it.
TDataBase *ModifierIsDatabase(const QString &token)
{
    DbConfiguration::TDBConfiguration *catalogue = DbConfiguration::Current();
    if (!catalogue || token.isEmpty() || !catalogue->FindModuleAbrExt(token))
        return nullptr;
    return catalogue->GetDatabaseForModule(catalogue->GetModuleAbr(), false);
}

TDataBase *GetDatabaseForNoteType(int noteType, TDataBase *database)
{
    if (database && DatabaseNoteType(*database) == noteType)
        return database;
    const DBGlobal::TDBGlobalData &global = DBGlobal::GlobalData();
    return DatabaseForModule(noteType == DBVersionText::ntGRK ? global.DefaultGreekLexicon
                                                              : global.DefaultHebrewLexicon);
}

bool ProcessNumericCommand(const QString &token, QString &modifier, TDataBase *&target, TVerseList &list,
                           int &noteNumber, int &noteType)
{
    bool accepted = false;
    switch (noteType) {
    case DBVersionText::ntGRK:
    case DBVersionText::ntHEB: {
        const bool greek = DBSearch::IsValidStrongsGreekNumber(token);
        const bool hebrew = DBSearch::IsValidStrongsHebrewNumber(token);
        if (noteType == DBVersionText::ntGRK ? !greek && hebrew : !hebrew && greek)
            noteType = greek ? DBVersionText::ntGRK : DBVersionText::ntHEB;
        accepted = greek || hebrew;
        break;
    }
    case DBVersionText::ntTPC:
    case DBVersionText::ntIMG:
        accepted = true;
        break;
    case DBVersionText::ntNTS:
        if (MultiMediaType(modifier) == 0)
            noteType = DBVersionText::ntTPC;
        accepted = target && noteType == DatabaseNoteType(*target);
        break;
    default:
        break;
    }
    const int number = ToNumber(token);
    if (!accepted || number < 0)
        return false;
    noteNumber = number;
    if (noteType == DBVersionText::ntGRK || noteType == DBVersionText::ntHEB) {
        target = GetDatabaseForNoteType(noteType, target);
        if (!target)
            return false;
        if (noteType == DBVersionText::ntHEB)
            noteNumber += 10000;
    }
    if (noteNumber > 1000000) {
        noteNumber %= 1000000;
        noteType = DBVersionText::ntIMG;
    }
    list = TVerseList{0};
    if (MultiMediaType(modifier) != 0) {
        noteType = MultiMediaNoteType(modifier);
        modifier.clear();
    }
    return true;
}

bool ProcessNonNumericCommand(const QString &token, QString &modifier, TVerseList &list, int &noteNumber,
                              int &noteType)
{
    if (noteType == DBVersionText::ntNTS || noteType == DBVersionText::ntVSN) {
        TDataBase *bible = DatabaseForModule(DBGlobal::DefaultVersion());
        if (!bible)
            return false;
        int context = noteNumber;
        if (!VerseList(token, context, bible, list))
            return false;
        noteNumber = list.at(1);
        list = TVerseList{0};
        if (MultiMediaType(modifier) != 0) {
            noteType = MultiMediaNoteType(modifier);
            modifier.clear();
        }
        return true;
    }
    return noteType == DBVersionText::ntWWW || noteType == DBVersionText::ntDoc;
}

bool CaseParseHyperLink(QString text, bool commandMode, TDataBase *&target, TVerseList &list, int &noteNumber,
                        int &noteType)
{
    noteType = kUndefined;
    QStringList tokens = SplitBlanks(text);
    if (commandMode) {
        DbConfiguration::TDBConfiguration *catalogue = DbConfiguration::Current();
        const QString second = tokens.value(1);
        if (!catalogue || second.isEmpty() || !catalogue->FindModuleAbr(second)) {
            // The link names no module: it means one of the module it was found in.
            if (!target)
                return false;
            tokens.insert(1, target->FDBModuleAbr);
            text = tokens.join(QLatin1Char(' '));
        }
    }
    const QString second = tokens.value(1);
    noteType = NoteVerbModifierType(second);
    if (noteType == kUndefined) {
        if (TDataBase *named = ModifierIsDatabase(second))
            target = named;
        if (!target)
            return false;
        noteType = DatabaseNoteType(*target);
    }
    QString modifier;
    const qsizetype at = text.indexOf(QLatin1String(" @@ "));
    if (at >= 0) {
        modifier = text.mid(at + 4).trimmed();
        text = text.left(at).trimmed();
    }
    const QStringList linkTokens = SplitBlanks(text);
    const QString last = linkTokens.size() > 1 ? linkTokens.last() : linkTokens.value(0);
    if (Common::IsNumber(last))
        return ProcessNumericCommand(last, modifier, target, list, noteNumber, noteType);
    return ProcessNonNumericCommand(last, modifier, list, noteNumber, noteType);
}

} // namespace

TCommandKind NoteCommand(const QString &token)
{
    static const QStringList commands = {"see", "zie", "siehe", "voir", "==>", "exec", "goto", "vide"};
    const QString lower = token.toLower();
    if (commands.contains(lower))
        return ckCommand;
    if (lower.startsWith(QLatin1Char('#')))
        return ckVerseList;
    if (lower == QLatin1String("*"))
        return ckNoLink;
    if (Common::IsNumber(lower))
        return ckNumeric;
    return ckNone;
}

int StrToNoteType(const QString &name)
{
    static const QStringList names = {"ntGRK", "ntHEB", "ntTPC", "ntIMG", "ntNTS", "ntVSN", "ntMMP", "ntSMP",
                                      "ntWWW", "ntDOC", "ntLAT", "ntPPC", "ntADB"};
    const qsizetype index = names.indexOf(name);
    return index < 0 ? kUndefined : int(index);
}

int NoteVerbModifierType(const QString &word)
{
    static const QStringList modifiers = {
        "ntGRK definition", "ntGRK definitie", "ntGRK d\u00e9finition", "ntTPC topic", "ntTPC onderwerp",
        "ntTPC artikel", "ntTPC thema", "ntTPC th\u00e8me", "ntTPC th\u0160me", "ntIMG figure", "ntIMG figuur",
        "ntIMG table", "ntIMG tabel", "ntIMG map", "ntIMG kaart", "ntIMG picture", "ntIMG afbeelding",
        "ntIMG foto", "ntIMG carte", "ntIMG image", "ntIMG diagram", "ntNTS note", "ntNTS notitie",
        "ntNTS commentaar", "ntNTS notiz", "ntVSN passage", "ntVSN bibelstelle"};
    const QString lower = word.toLower();
    for (const QString &entry : modifiers)
        if (entry.mid(6) == lower)
            return StrToNoteType(entry.left(5));
    return kUndefined;
}

int DatabaseNoteType(const TDataBase &database)
{
    return DBVersionText::ModuleCodeToNoteType(database.Version.ModuleCode());
}

int MultiMediaType(const QString &text)
{
    const QString lower = text.toLower();
    static const struct {
        const char *extension;
        int kind;
    } kinds[] = {{".avi", 3}, {".jpg", 1}, {".mpg", 2}, {".mp3", 2}, {".wav", 2}};
    for (const auto &k : kinds) {
        const QLatin1String extension(k.extension);
        if (lower.size() > extension.size() && lower.endsWith(extension))
            return k.kind;
    }
    return 0;
}

int MultiMediaNoteType(const QString &text)
{
    switch (MultiMediaType(text)) {
    case 1:
        return DBVersionText::ntIMG;
    case 2:
        return text.toLower().endsWith(QLatin1String(".wav")) ? DBVersionText::ntMMP : DBVersionText::ntSSP;
    case 3:
        return DBVersionText::ntMMP;
    default:
        return kUndefined;
    }
}

void ExpandVerseListArray(TVerseList &list, int n)
{
    if (list.isEmpty())
        list = TVerseList(256, 0);
    // Element 0 is the count; the list holds room for count + max(n, 32) entries after it.
    const qint64 needed = qint64(list.at(0)) + std::max(n, 32) + 1;
    if (list.size() >= needed)
        return;
    qint64 size = 128;
    if (needed > size)
        for (size = 256; size < needed; size *= 2) {
        }
    list.resize(qsizetype(size));
}

void AddVersesToVerseList(TVerseList &list, int start, int end)
{
    const int added = std::max(1, end - start + 1);
    ExpandVerseListArray(list, added);
    if (list.at(0) == 0 || list.at(list.at(0)) != start)
        list[++list[0]] = start;
    for (int v = start + 1; v <= end; ++v)
        list[++list[0]] = v;
}

QString ConvertReferenceSemicolons(const QString &text)
{
    QString out = text.trimmed();
    if (!out.contains(QLatin1Char(';')))
        return out;
    if (!out.endsWith(QLatin1Char(';')))
        out += QLatin1Char(';');
    bool separates = true;
    for (QChar &c : out) {
        if (c == QLatin1Char('.') || c == QLatin1Char(':')) {
            separates = true;
        } else if (c == QLatin1Char(';')) {
            // After chapter:verse a semicolon only separates; after a chapter
            // number it marks the chapter as whole.
            c = separates ? QLatin1Char(' ') : QLatin1Char('$');
            separates = false;
        } else if (c.unicode() < 0xFF40 && c.isLetter()) {
            separates = false;
        }
    }
    return out;
}

QString PrepareHypertextString(const QString &text)
{
    QString s = text;
    s.replace(QChar(0x2013), QLatin1Char('-'));
    const auto cutAtStar = [&s] {
        const qsizetype star = s.indexOf(QLatin1Char('*'));
        if (star >= 0)
            s.truncate(star);
    };
    cutAtStar();
    const qsizetype hash = s.indexOf(QLatin1Char('#'));
    if (hash > 0)
        s.remove(0, hash);
    s.replace(QLatin1String("/ "), QLatin1String("/"));
    while (s.endsWith(QLatin1Char('f')))
        s.chop(1);
    for (const char *mark : {"cf.", "ff.", "f.", "f;", "f,", "&c"})
        s.remove(QLatin1String(mark));
    s.replace(QLatin1Char('.'), QLatin1Char(':'));
    s.replace(QLatin1Char('"'), QLatin1Char('|'));
    for (QChar &c : s)
        if (QStringLiteral(",#\\(){};'").contains(c))
            c = QLatin1Char(' ');
    s.replace(QLatin1String("$"), QLatin1String(":1-@"));
    s.replace(QLatin1String(":"), QLatin1String(" : "));
    s.replace(QLatin1String("-"), QLatin1String(" - "));
    cutAtStar();
    if (!s.trimmed().isEmpty())
        s += QLatin1String(" $");
    return s;
}

QString CombineBookNumberWithBookName(const QString &text, const TDataBase &database)
{
    QString s = text.trimmed();
    Common::DeleteRunsOfBlanks(s);
    QStringList tokens = SplitBlanks(s);
    for (int i = 1; i < tokens.size(); ++i) {
        const QString &number = tokens.at(i - 1);
        const QString &name = tokens.at(i);
        if (!Common::IsNumber(number) || !DBFontsMap::IsLocalAlpha(name) || database.GetBookId(number + name) == -1)
            continue;
        // "John" alone names a book too, so "1 John" is the letter only where
        // the number cannot be a chapter or a verse of what comes before it:
        // at the start, after a module change or after another number.
        const QString before = i >= 2 ? tokens.at(i - 2) : QString();
        const bool numberStandsAlone = before.isEmpty() || before.startsWith(QLatin1Char('/')) || Common::IsNumber(before);
        if (database.GetBookId(name) != -1 && !numberStandsAlone)
            continue;
        tokens[i - 1] = number + name;
        tokens.removeAt(i);
    }
    return tokens.join(QLatin1Char(' '));
}

bool VerseList(const QString &text, int &context, TDataBase *&database, TVerseList &list)
{
    TRoutine routine("DBHyperText.VerseList");
    if (list.isEmpty())
        list = TVerseList(256, 0);
    list[0] = 0;
    if (!database)
        return false;
    const QString prepared =
        CombineBookNumberWithBookName(PrepareHypertextString(ConvertReferenceSemicolons(text)), *database);
    QStringList tokens = SplitBlanks(prepared);
    if (tokens.isEmpty())
        return false;
    for (int i = 1; i < tokens.size(); ++i)
        tokens[i] = DBVersionStaticData::RomanNumeralsToArabic(tokens.at(i));
    // The token after the last one reads as the end, so that the last pair ends the parse.
    tokens << QString();

    TParse parse;
    parse.database = database;
    parse.list = &list;
    database->VerseNumberToBookChapterVerse(context, parse.book, parse.chapter, parse.verse);
    for (int i = 1; i < tokens.size(); ++i) {
        const QString &previous = tokens.at(i - 1);
        const TTokenType previousType = VerseListTokenType(previous);
        const TTokenType type = VerseListTokenType(tokens.at(i));
        const int n = ToNumber(previous);
        bool process = false;
        switch (kActions[previousType][type]) {
        case aStop:
            return false;
        case aSkip:
            break;
        case aB:
        case aBP:
            parse.book = parse.database->GetBookId(previous);
            if (parse.book < 0)
                return false;
            parse.chapter = parse.verse = kNotGiven;
            process = kActions[previousType][type] == aBP;
            break;
        case aNBP:
            parse.NumberFollowedByBook(n);
            process = true;
            break;
        case aNNP:
            parse.NumberFollowedByNumber(n);
            process = true;
            break;
        case aNC:
            parse.chapter = n;
            parse.verse = kNotGiven;
            break;
        case aNDP:
            if (parse.chapter == kNotGiven)
                parse.chapter = 1;
            parse.verse = n;
            process = true;
            break;
        case aM:
            if (!ChangeDatabases(previous, parse))
                return false;
            database = parse.database;
            break;
        case aE:
            if (VerseCount(list) == 0)
                return false;
            context = list.at(list.at(0));
            return true;
        }
        if (process && !parse.Process(type == ttDash))
            return false;
    }
    return false;
}

bool ProcessHyperLink(const QString &link, TDataBase *database, int &noteNumber, TVerseList &list, int &noteType,
                      TDataBase *&target)
{
    TRoutine routine("DBHyperText.ProcessHyperLink");
    QString text = link;
    for (QChar &c : text)
        if (c == QLatin1Char('{') || c == QLatin1Char('}') || c == QLatin1Char(';'))
            c = QLatin1Char(' ');
    text = text.trimmed();
    target = database;
    list = TVerseList(256, 0);
    noteType = kUndefined;
    switch (NoteCommand(SplitBlanks(text).value(0))) {
    case ckCommand:
        return CaseParseHyperLink(text, true, target, list, noteNumber, noteType);
    case ckNumeric:
        return CaseParseHyperLink(text, false, target, list, noteNumber, noteType);
    case ckVerseList: {
        target = DatabaseForModule(DBGlobal::DefaultVersion());
        if (!target)
            return false;
        TDataBase *bible = target;
        const bool ok = VerseList(text, noteNumber, bible, list);
        return ok;
    }
    default:
        return false;
    }
}

} // namespace DBHyperText
