// The chain-reference topic index and the theme index before the outside
// translation service and when its parts come back, and the names of the
// proper-noun list that the chain index titles take on the way.
#include "translation/Spanish.h"

#include "compiler/BMBldMod.h"
#include "core/DllMisc.h"
#include "core/StrngLstFiles.h"
#include "core/StrngLstHelpers.h"
#include "engine/BibleFil.h"
#include "engine/BookTables.h"
#include "engine/DLLCalls.h"
#include "engine/DLLNotes.h"
#include "engine/DLLVTxt.h"
#include "engine/DLLVrsn.h"
#include "translation/GoogleToolKitNoteSets.h"
#include "translation/TranslationHooks.h"

#include <QFile>

namespace Spanish {

namespace {

const QString IndexBoldCode = QStringLiteral("\\\\");
constexpr int IndexLastVerse = 31102;
constexpr int IndexStatusInterval = 100;

// Plain concatenation: ConversionFolder has to end with its path separator.
QString IndexFile(const QString &Name) { return Context().ConversionFolder + Name; }

void ShowIndexStatus(const QString &Text)
{
    if (Context().Status)
        Context().Status(Text);
}

bool SaveIndexFile(const TStringList &Lines, const QString &Path)
{
    if (StrngLst::SaveToFile(Lines, Path, false))
        return true;
    SysLog(QStringLiteral("*** Unable to save file <") + Path + QLatin1Char('>'));
    return false;
}

// NotePtr stays at -1 until FindIndexModule fills the record. ControlFolder is the place where the
// chain index steps look for the English source file.
struct TIndexModule {
    TNoteType NoteType{};
    TNotePtr NotePtr = -1;
    QString ControlFolder;
};

// Takes a module of any type; callers pass NoteType on with NotePtr when they read notes.
bool FindIndexModule(const QString &Abbreviation, TIndexModule &Module)
{
    const BibleFil::TModuleLookup entry(Abbreviation, BibleFil::TModuleLookup::AnyEntry);
    if (entry) {
        Module.NoteType = entry->GetModuleNoteType();
        Module.NotePtr = entry->GetModuleNotePtr();
        Module.ControlFolder = entry->GetModuleNoteControlPath();
    }
    return entry.Found();
}

} // namespace

QString ThemeIndexReference(int Verse)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    const bool bible = catalogue && catalogue->FindModuleType(VSN, 0);
    // Only the yes or no of the search is kept, so access to the catalogue ends before the
    // reference is built.
    if (catalogue)
        catalogue->EndAccess();
    if (bible)
        return DLLCalls::VrsToRef(VSN, 0, Verse, fmXref);
    // Without a Bible the built-in book table names the verse.
    const TBuiltInBookSet &set = BookTables::BibleSet();
    // BookIndex holds the first verse number of each book, and a book ends where the next one
    // begins. The last book therefore needs a closing entry, which is why the loop stops one short
    // of the size.
    for (int book = 0; book + 1 < set.BookIndex.size(); ++book) {
        if (Verse < set.BookIndex[book] || Verse >= set.BookIndex[book + 1])
            continue;
        int verse = Verse - set.BookIndex[book] + 1;
        // Whole chapters are taken off until the verse fits. For the 32nd verse of a book whose
        // first chapter has 31 verses, 32 is over 31, 1 remains, and the answer is 2:1.
        // BookChapterIndex counts chapters from 1 across all books, hence the chapter - 1 in the
        // look-up.
        for (int chapter = set.BookChapterIndex[book]; chapter < set.BookChapterIndex[book + 1]; ++chapter) {
            const int count = set.VersesPerChapter.value(chapter - 1);
            if (verse <= count)
                return set.Abbreviations.value(book) + QLatin1Char(' ') +
                       QString::number(chapter - set.BookChapterIndex[book] + 1) + QLatin1Char(':') +
                       QString::number(verse);
            verse -= count;
        }
    }
    // A number outside the table comes back as bare digits, so the caller still has something to
    // show.
    return QString::number(Verse);
}

// ---- names

bool LoadEnglishNamesToSpanishReplacementList(::TReplaceList &ReplaceList)
{
    DLLVrsn::LoadReplaceList(Context().ConversionFolder, ReplaceList);
    return ReplaceList.Defined;
}

QString ConvertEnglishNamesToSpanish(const QString &Word, const ::TReplaceList &ReplaceList)
{
    const QString replaced = DLLVTxt::ReplaceWord(Word, false, ReplaceList);
    if (replaced != Word)
        return replaced;
    const QString book = GoogleToolKit::GetTargetLanguageBookName(Word);
    return book.endsWith(QLatin1String("???")) ? Word : book;
}

// ---- the chain index

bool FormatThompsonChainIndexFileForTranslation(const QString &N, const QString &, const QString &IndexModule)
{
    TIndexModule module;
    if (!FindIndexModule(IndexModule, module)) {
        SysLog(QStringLiteral("FormatThompsonChainIndexFileForTranslation: Module not found: ") + IndexModule);
        return false;
    }
    const QString source = module.ControlFolder + N + QStringLiteral(".Txt");
    TStringList index;
    if (!StrngLst::LoadFromFile(index, source, false)) {
        SysLog(QStringLiteral("FormatThompsonChainIndexFileForTranslation: File not found: <") + source + QLatin1Char('>'));
        return false;
    }
    ::TReplaceList names;
    LoadEnglishNamesToSpanishReplacementList(names);
    TStringList out;
    for (int i = 0; i < index.Count(); ++i) {
        // The first seven characters of a line are left out of the translation text. A shorter
        // line gives "()" instead of being dropped, so the output has as many lines as the index.
        // Splitting at single blanks keeps empty tokens, so runs of blanks come back in the join.
        QStringList tokens = index[i].mid(7).split(QLatin1Char(' '));
        for (QString &token : tokens) {
            QString word = token, first, last;
            BMBldMod::Stripper(word, first, last, QLatin1Char(' '), QLatin1Char(' '));
            // The word is replaced where it stands, so that the punctuation
            // around it stays as it was written.
            const qsizetype at = word.isEmpty() ? -1 : token.indexOf(word);
            if (at >= 0)
                token.replace(at, word.size(), ConvertEnglishNamesToSpanish(word, names));
        }
        out.Add(QLatin1Char('(') + tokens.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return GoogleToolKit::SaveFileInPartsForTranslation(out, N);
}

bool AssembleThompsonChainIndexFileAfterTranslation(const QString &N, const QString &N2, const QString &IndexModule)
{
    TIndexModule module;
    if (!FindIndexModule(IndexModule, module)) {
        SysLog(QStringLiteral("AssembleThompsonChainIndexAfterTranslation: Module not found: ") + IndexModule);
        return false;
    }
    TStringList translated, english;
    // N and N2 have to be the names used for the parts: N is the one under which the formatting
    // step saved them.
    GoogleToolKit::AssembleFileInPartsAfterTranslation(translated, N, N2);
    // The same English file that the formatting step read. It must not change between the two
    // steps, or its lines no longer correspond to the translated ones.
    const QString source = module.ControlFolder + N + QStringLiteral(".Txt");
    if (!StrngLst::LoadFromFile(english, source, false)) {
        SysLog(QStringLiteral("AssembleThompsonChainIndexAfterTranslation: File not found: <") + source + QLatin1Char('>'));
        return false;
    }
    return WriteChainIndexPairs(english, translated, N2);
}

// ---- the theme index

bool PrepareThemeIndexForTranslation(const QString &T, const QString &T2)
{
    // Collects the translatable lines of the theme notes as one numbered list and writes it twice:
    // first as it stands, for the later assembly, then simplified, for translation.
    TIndexModule module;
    if (!FindIndexModule(T, module)) {
        SysLog(QStringLiteral("PrepareThemeIndexForTranslation: Module not found: ") + T);
        return false;
    }
    TStringList titles;
    {
        // The guard covers only the reading of the notes; the block ends it before the files are
        // written.
        GoogleToolKit::TReplaceListGuard replaceList(T);
        for (int verse = 1; verse <= IndexLastVerse; ++verse) {
            if (!DLLNotes::NoteChk(module.NoteType, module.NotePtr, verse))
                continue;
            if (verse % IndexStatusInterval == 0)
                ShowIndexStatus(QString::number(verse) + QLatin1Char(' ') + T2 + QLatin1Char(' ') +
                           ThemeIndexReference(verse));
            TStringList note;
            if (!GoogleToolKit::GetNote(module.NoteType, module.NotePtr, verse, note))
                continue;
            for (int i = 0; i < note.Count(); ++i) {
                QString line = note[i];
                if (!IsLineToTranslate(line))
                    continue;
                // Only the part from the first link onwards goes through the name conversion; the
                // text before it is left alone.
                const qsizetype link = line.indexOf(QStringLiteral("{\\\\#"));
                if (link >= 0)
                    line = line.left(link) + TranslationHooks::Hooks().ConvertEnglishBibleNamesToTargetLanguageInHypertext(line.mid(link));
                line.replace(QStringLiteral("Lord\u2019s Day"), QStringLiteral("Sunday"));
                // The number is the count before the line is added, so it equals the title's index
                // and starts at 0.
                titles.Add(DllMisc::FmtDec(titles.Count()) + QStringLiteral(" (") + line + QLatin1Char(')'));
            }
        }
        ShowIndexStatus(QString());
    }
    // Saved before the loop below changes the titles, so this copy keeps its braces and bold
    // codes. AssembleThemeIndexTitlesAfterTranslation reads it as the English side.
    bool saved = SaveIndexFile(titles, IndexFile(T + QStringLiteral(".Eng.Txt")));
    for (int i = 0; i < titles.Count(); ++i) {
        QString line = titles[i];
        line.replace(QLatin1Char('{'), QLatin1Char('<'));
        line.replace(QLatin1Char('}'), QLatin1Char('>'));
        line.remove(IndexBoldCode);
        titles.Put(i, line);
    }
    // The call stands to the left of the &&, so the parts are written even when the first save
    // failed. The line below works the same way.
    saved = GoogleToolKit::SaveFileInPartsForTranslation(titles, T) && saved;
    // An empty list is written, so the hypertext file of T2 holds no entries from this step.
    return SaveIndexFile(TStringList(), GoogleToolKit::HyperTextFileName(T2)) && saved;
}

bool FormatThemeIndexForTranslation(const QString &T, const QString &T2, const QString &)
{
    return PrepareThemeIndexForTranslation(T, T2);
}

// Needs the ".Eng.Txt" file that PrepareThemeIndexForTranslation leaves in the conversion folder;
// without it nothing is paired and the result is false.
bool AssembleThemeIndexTitlesAfterTranslation(const QString &T, const QString &T2)
{
    TStringList translated, english;
    GoogleToolKit::AssembleFileInPartsAfterTranslation(translated, T, T2);
    const QString source = IndexFile(T + QStringLiteral(".Eng.Txt"));
    if (!StrngLst::LoadFromFile(english, source, false)) {
        SysLog(QStringLiteral("AssembleThemeIndexTitlesAfterTranslation: File not found: <") + source + QLatin1Char('>'));
        return false;
    }
    return WriteThemeTitlePairs(english, translated, T2);
}

// ---- the themes

bool FormatThemesForTranslation(const QString &Name, const QString &Name2, const QString &, int FirstNote, int LastNote)
{
    // Unlike the theme index, the themes go through the general note set routines; the third
    // parameter is not used.
    return GoogleToolKit::PrepareNotesetForTranslation(Name, Name2, FirstNote, LastNote);
}

bool AssembleThemesAfterTranslation(const QString &Name, const QString &Name2, const QString &)
{
    return GoogleToolKit::RestoreNotesetAfterTranslation(Name, Name2, false);
}

} // namespace Spanish
