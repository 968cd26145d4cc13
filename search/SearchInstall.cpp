#include "search/SearchInstall.h"

#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "compiler/ConversionTools.h"
#include "search/BMQuiz.h"
#include "search/Analytical.h"
#include "search/AnalyticalSymbols.h"
#include "search/DictCtl.h"
#include "search/GreekParsing.h"
#include "search/GrkHeb.h"
#include "search/GrkHebText.h"

namespace Search {

void InstallServices()
{
    // The parsing descriptions come from the message file, which start-up has
    // loaded before the Greek and Hebrew tables are built.
    Services::SearchWindows.InitialGrkHeb.Set([] {
        GrkHeb::InitialGrkHeb();
        GreekParsing::InitaliseParsingsCodes();
    });
    Services::SearchQueries.ConvertKYVGreekToUnicode.Set(
        [](const QString &text, bool &inGreek) { return GrkHeb::ConvertKYVGreekToUnicode(text, inGreek); });
    Services::SearchQueries.ConvertUnicodeToKyvGreek.Set(
        [](const QString &text, const QString &caller) { return GrkHeb::ConvertUnicodeToKyvGreek(text, caller); });

    // The Hebrew parsing notes come from the catalogued module, and a parsing
    // code is looked up in that module's own index.
    Analytical::SetParsingSources(&Analytical::ReadParsingNote, &DictCtl::LookUpParsingNote);

    Services::SearchQueries.LoadDictionary.Set(
        [](const QString &module, int noteNmbr, const QString &, bool lookupOnly, bool onlyInstalled) {
            return DictCtl::LoadDictionary(module, noteNmbr, lookupOnly, onlyInstalled);
        });
    Services::SearchQueries.GetDictionaryItem.Set(&DictCtl::GetDictionaryItem);
    Services::SearchQueries.IsIndex.Set(&DictCtl::IsIndex);
    Services::SearchWindows.UnloadDictionaries.Set(&DictCtl::UnloadDictionaries);

    Services::SearchWindows.InitialAnalyticalSymbols.Set(&AnalyticalSymbols::InitialAnalyticalSymbols);
    Services::SearchWindows.IsCommentFootnote.Set(
        [](const QString &footnote) { return AnalyticalSymbols::IsCommentFootnote(footnote); });
    Services::SearchQueries.IsGrammarSymbol.Set([](QChar c) { return AnalyticalSymbols::IsGrammarSymbol(c); });
    Services::SearchQueries.GetLiteralWithoutFootnoteComments.Set(&Analytical::GetLiteralWithoutFootnoteComments);
    Services::SearchQueries.GetLiteralWithoutFootnotes.Set(&Analytical::GetLiteralWithoutFootnotes);
    Services::SearchQueries.GetLiteralWithoutParsing.Set(&Analytical::GetLiteralWithoutParsing);
    // A dictionary word may hold Greek runs; accents inside them go.
    Services::SearchQueries.RemoveGreekAccents.Set([](const QString &word) {
        bool inGreek = false;
        return GrkHebText::RemoveGreekAccents(word, inGreek);
    });
    Services::SearchQueries.IsLiteral.Set(
        [](TNoteType noteType, TNotePtr notePtr) { return Analytical::IsLiteral(noteType, notePtr); });

    // The developer's custom tool makes quiz material when the desktop's
    // title asks for it.
    ConversionTools::CustomRoutines().Quizzing.Set(&BMQuiz::Quizzing);
}

} // namespace Search
