// Translation items: the input as the lines of an item note (the header
// walk, the text bounds, the separator and caption tests on every line), as
// the persisted item index of the Form Values note and as the workbench's
// desktop value. An index read back from its own writing must be the same.
// The input is also text returned by the translation service (headers,
// repairs and line markers taken off) and item text wrapped for the memos;
// lines marked by the workbench itself must come back whole.
#include "fuzz/FuzzSupport.h"
#include "translation/GoogleHTMLTranslateFormatter.h"
#include "translation/GoogleHtmlTextConversionRtns.h"
#include "translation/GoogleToolKit.h"
#include "translation/LanguageTranslationMarkers.h"
#include "translation/LanguageTranslationTool.h"
#include "translation/LanguageTranslationToolState.h"
#include "translation/LanguageTranslationWrap.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace LanguageTranslationTool;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    FuzzGuard([&] {
        TStringList lines;
        lines.SetLines(text.split(QLatin1Char('\n')));
        int item = 0;
        TLanguageTranslationToolState::CheckItemNoteLines(lines, 16, item);
        int start = 0;
        int end = 0;
        GetHtmlTextBounds(lines, start, end, 16);
        GoogleToolKit::IsLangaugeConversionNote(lines);
        GoogleHTMLTranslateFormatter::CountDataCharactersInHTMLFile(lines);
        QString message;
        GoogleHtmlTextConversionRtns::IsClosedCaptionTextTooLong(text, message);
        for (int i = 0; i < lines.Count(); ++i) {
            GoogleHTMLTranslateFormatter::GetHTMLCommand(lines[i]);
            GoogleHTMLTranslateFormatter::HtmlStandardizeText(lines[i]);
            GetTimeStampFromLanguageTextSeparator(lines[i]);
        }

        TItemIndices index;
        if (ItemIndexFromText(text, index)) {
            TItemIndices again;
            if (!ItemIndexFromText(ItemIndexToText(index), again) || again != index) {
                std::fprintf(stderr, "item index read from its own writing differs\n");
                std::abort();
            }
        }

        TStringList returned;
        returned.SetLines(lines.ToQStringList());
        if (DeleteTranslationHeaders(returned)) {
            FixTranslatedTextAfterTranslation(returned);
            MarkerDel(returned);
        }
        returned.SetLines(lines.ToQStringList());
        CheckCCForBlankLines(returned);
        MarkerGetLineNumber(returned, returned.Count() / 2);
        MarkerDelFixMarkersForCCLines(returned);
        returned.SetLines(lines.ToQStringList());
        MapHTMLToText(returned);
        WrapText(returned, 1 + int(size % 70));

        // Lines without a marker sign, without trailing blanks and not
        // empty come back whole from their own markers.
        bool plain = true;
        for (int i = 0; i < lines.Count() && plain; ++i)
            plain = !lines[i].isEmpty() && !lines[i].endsWith(QLatin1Char(' ')) && !lines[i].contains(MarkerSign);
        if (plain) {
            TStringList marked;
            marked.SetLines(lines.ToQStringList());
            MarkerAdd(marked);
            if (MarkerDel(marked) != -1 || marked.ToQStringList() != lines.ToQStringList()) {
                std::fprintf(stderr, "marked lines did not come back whole\n");
                std::abort();
            }
        }

        // A folder holding a double quote has no written form: the value is
        // read and written, not compared.
        SetLanguageFormValues(text);
        SetLanguageFormValues(GetLanguageFormValues());
    });
    return 0;
}
