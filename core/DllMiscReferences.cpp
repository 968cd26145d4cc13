// Book ids and references of the current module (unit DllMisc).
#include "core/DllMisc.h"

#include "core/HookGroup.h"
#include "core/ModuleBookAccess.h"
#include "core/UniCode.h"

namespace ModuleBookAccess {

THooks &Hooks()
{
    // Built on the first call, so code that runs during static initialisation in another source
    // file can already use the hooks.
    static THooks hooks;
    return hooks;
}

namespace {
const Services::THookGroup ModuleBookAccessGroup([] { Hooks(); });
// The innermost scope alive; nullptr when none.
const TCurrentScope *InnermostBookScope = nullptr;
} // namespace

// Leaves the scope chain alone: a TCurrentScope alive across this call still decides what
// CurrentModule returns.
void ResetHooks()
{
    THooks &hooks = Hooks();
    hooks.Current.Reset();
    hooks.DefaultBible.Reset();
    hooks.WithModule.Reset();
    hooks.SetCurrentRef.Reset();
    hooks.FormatVerseStyleToEnglish.Reset();
}

const TModuleBookAccess *CurrentModule()
{
    // An open scope wins over the hook even when its module is null; the result is then null and
    // the hook is not asked.
    if (InnermostBookScope)
        return InnermostBookScope->module_;
    return Hooks().Current();
}

// Scopes form a stack linked through previous_, which is saved before the body overwrites the
// pointer. They must end in the reverse order of their creation, or the pointer would be left on
// the wrong scope.
TCurrentScope::TCurrentScope(const TModuleBookAccess *module) : previous_(InnermostBookScope), module_(module)
{
    InnermostBookScope = this;
}

TCurrentScope::~TCurrentScope() { InnermostBookScope = previous_; }

} // namespace ModuleBookAccess

namespace DllMisc {

namespace {

using ModuleBookAccess::Hooks;

// FindBook compares the alias as a whole and with case, so an entry has to be spelled the way
// PrepareBookName leaves a name, such as "1Jno".
struct TBookAlias {
    const char *Alias;
    int Book;   // 1-based in the standard 66-book order
};

// Searched in this order; "Phlm" stands twice, as the table always had it.
const TBookAlias BookAliases[] = {
    {"Ju", 7},    {"Ca", 22},   {"Cant", 22}, {"Jno", 43},  {"Mk", 41},   {"Phi", 50},  {"1Jno", 62},
    {"2Jno", 63}, {"3Jno", 64}, {"Jn", 43},   {"1Jn", 62},  {"2Jn", 63},  {"3Jn", 64},  {"Ss", 22},
    {"Lk", 42},   {"Jo", 43},   {"Apoc", 66}, {"1Kgs", 11}, {"2Kgs", 12}, {"Pss", 19},  {"Phlm", 57},
    {"Dt", 5},    {"Jms", 59},  {"Phlm", 57}, {"Jdg", 7},   {"Sol", 22},  {"Stg", 59},  {"Exo", 2},
};

// Lower case, then the first letter upper case ("gen" -> "Gen"), or the
// second when the name begins with a digit ("1jn" -> "1Jn").
QString PrepareBookName(const QString &name)
{
    QString prepared = UniCode::ToLower(name.trimmed());
    // A name of fewer than two characters counts as no name, which also keeps prepared[1] in range
    // for a name that starts with a digit.
    if (prepared.size() < 2)
        return QString();
    const int letter = prepared[0].isDigit() ? 1 : 0;
    prepared[letter] = UniCode::ToUpper(prepared[letter]);
    return prepared;
}

// Expects a name from PrepareBookName. The order decides between candidates: abbreviations first,
// then aliases, then the first book whose full name starts with the text. With no abbreviation
// "Jo", the alias gives 43 - 1 = 42; the prefix search alone would stop at Joshua, id 5, in a
// module with the usual names and order.
int FindBook(const TModuleBookAccess &module, const QString &name)
{
    const int books = module.TotalBooks();
    const bool bible = module.ModuleCode() == mcBible;
    if (name.size() <= 4) {
        if (bible)
            for (int id = 0; id < books; ++id)
                if (module.DefaultBookAbbreviation(id) == name)
                    return id;
        for (int id = 0; id < books; ++id)
            if (module.GetBookAbr(id) == name)
                return id;
    }
    if (bible)
        for (const TBookAlias &alias : BookAliases)
            if (name == QLatin1String(alias.Alias))
                return alias.Book - 1;
    for (int id = 0; id < books; ++id)
        if (module.GetBooks(id).left(name.size()) == name)
            return id;
    return NoBookId;
}

int GetBookIdIn(const TModuleBookAccess *module, const QString &name)
{
    if (!module)
        return NoBookId;
    const QString prepared = PrepareBookName(name);
    if (prepared.isEmpty())
        return NoBookId;
    const int id = FindBook(*module, prepared);
    // Only a Bible falls back on the default Bible. An id found there is numbered by the default
    // Bible's books, not by those of this module.
    if (id != NoBookId || module->ModuleCode() != mcBible)
        return id;
    const TModuleBookAccess *defaultBible = Hooks().DefaultBible();
    return defaultBible ? FindBook(*defaultBible, prepared) : NoBookId;
}

// Splits at blanks alone and drops empty parts, unlike Token, which knows more separators and
// quotes.
QStringList BlankTokens(const QString &text)
{
    return text.split(QChar(' '), Qt::SkipEmptyParts);
}

// A chapter or verse token: a decimal number, or a Roman numeral for the chapter.
bool ReadNumber(const QString &token, bool romanAllowed, int &value)
{
    bool ok = false;
    value = token.toInt(&ok, 10);
    // RomanNumeralsToArabic hands back text it doesn't know, so the second conversion fails for it
    // just as the first did. "iv" becomes "4" and then 4. On failure value is 0.
    if (!ok && romanAllowed)
        value = RomanNumeralsToArabic(token).toInt(&ok, 10);
    return ok;
}

// What was decoded so far stays in the engine's reference; its verse number says "none".
int Unresolved(int book, int chapter, int verse)
{
    Hooks().SetCurrentRef(book, chapter, verse, -1);
    return 0;
}

} // namespace

bool IsGreek()
{
    // With no current module the answer is false, here and in IsHebrew.
    const TModuleBookAccess *module = ModuleBookAccess::CurrentModule();
    return module && module->CodePage() == CDPG_Greek;
}

bool IsHebrew()
{
    const TModuleBookAccess *module = ModuleBookAccess::CurrentModule();
    return module && module->CodePage() == CDPG_Hebrew;
}

int GetBookId(const QString &name)
{
    return GetBookIdIn(ModuleBookAccess::CurrentModule(), name);
}

int BookId(TNoteType noteType, TNotePtr notePtr, const QString &name)
{
    int id = NoBookId;
    // The callback gets the module directly and writes id by reference. If it isn't run, or is
    // given no module, the result stays NoBookId.
    Hooks().WithModule(noteType, notePtr, [&](const TModuleBookAccess *module) { id = GetBookIdIn(module, name); });
    return id;
}

bool IsInvalidBookId(const QString &name)
{
    Q_UNUSED(name);
    return false;
}

// Normalises the text to blank-separated tokens, reads them as book, chapter and verse, then
// checks each against the module before adding up the verse number. Every way out reports to
// SetCurrentRef, directly or through Unresolved.
int Ref2Vrs(const QString &reference)
{
    const TModuleBookAccess *module = ModuleBookAccess::CurrentModule();
    QString text = Hooks().FormatVerseStyleToEnglish(reference);
    for (QChar &c : text)
        if (c == ':' || c == '.' || c == '#')
            c = ' ';
    text = UniCode::ToLower(text.trimmed());
    QStringList tokens = BlankTokens(text);
    if (tokens.isEmpty() || !module)
        return Unresolved(NoBookId, 0, 0);
    // "1 john 3 16" names the book "1john".
    if (tokens.size() > 1 && tokens[0].size() == 1 && tokens[0][0].isDigit())
        tokens[0] += tokens.takeAt(1);

    // Missing parts default to 1, so "john" means 1:1 and "john 3" means 3:1.
    int chapter = 1;
    int verse = 1;
    if (tokens.size() > 1 && !ReadNumber(tokens[1], true, chapter))
        return Unresolved(NoBookId, 0, 0);
    // The verse must be a plain decimal number, so a token such as "16-18" is refused. Tokens
    // after the third are ignored.
    if (tokens.size() > 2 && !ReadNumber(tokens[2], false, verse))
        return Unresolved(NoBookId, chapter, 0);
    const int book = GetBookIdIn(module, tokens[0]);
    // An id can come from the alias table or the default Bible and so lie beyond this module's
    // last book; it must be refused before it is used as an index.
    if (book == NoBookId || book >= module->TotalBooks())
        return Unresolved(book, chapter, verse);

    const int firstChapter = module->GetBookChapterIndex(book);
    // The chapter count is the distance to the next book's first chapter, so the module must also
    // answer for the index one past its last book.
    const int chapters = module->GetBookChapterIndex(book + 1) - firstChapter;
    // In a book of one chapter, "jude 5" is verse 5.
    if (chapters == 1 && chapter > 1 && tokens.size() < 3) {
        // "jude 1" doesn't come here and stays 1:1, the same verse. "jude 2 3" names a chapter
        // outright and fails the range check below.
        verse = chapter;
        chapter = 1;
    }
    if (chapter < 1 || chapter > chapters)
        return Unresolved(book, chapter, verse);
    // Chapters are indexed through the whole module, hence firstChapter + chapter - 1. The chapter
    // has to be checked first, or this index could fall in another book.
    if (verse < 1 || verse > module->GetVersesPerChapter(firstChapter + chapter - 1))
        return Unresolved(book, chapter, verse);

    // Starts at the book's first verse and adds the chapters before the wanted one. For 3:16 in a
    // book starting at 1000 whose first chapters have 51 and 25 verses: 1000 + 51 + 25 + 15 =
    // 1091.
    int verseNo = module->GetBookIndex(book);
    for (int c = firstChapter; c < firstChapter + chapter - 1; ++c)
        verseNo += module->GetVersesPerChapter(c);
    verseNo += verse - 1;
    Hooks().SetCurrentRef(book, chapter, verse, verseNo);
    return verseNo;
}

} // namespace DllMisc
