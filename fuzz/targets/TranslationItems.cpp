// Translation items: the input as the lines of an item note (the header
// walk, the text bounds, the separator and caption tests on every line), as
// the persisted item index of the Form Values note and as the workbench's
// desktop value. An index read back from its own writing must be the same.
#include "fuzz/FuzzSupport.h"
#include "translation/GoogleHTMLTranslateFormatter.h"
#include "translation/GoogleHtmlTextConversionRtns.h"
#include "translation/GoogleToolKit.h"
#include "translation/LanguageTranslationTool.h"
#include "translation/LanguageTranslationToolState.h"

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

        // A folder holding a double quote has no written form: the value is
        // read and written, not compared.
        SetLanguageFormValues(text);
        SetLanguageFormValues(GetLanguageFormValues());
    });
    return 0;
}
