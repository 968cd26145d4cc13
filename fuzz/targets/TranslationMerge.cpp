// The HTML job's merge, checks and exchange text: the input as the lines of
// an item note for the editor's check, as a module's lines and an export
// flattened to one line per text run, as a translated work file whose header
// is repaired, as the English and translated halves of a merge, and as the
// merged list cut into sections. Every section must start at the first line
// or at a paragraph begin, in ascending order.
#include "fuzz/FuzzSupport.h"
#include "translation/GoogleHTMLTranslateAssemble.h"
#include "translation/GoogleHTMLTranslatePublish.h"
#include "translation/LanguageTranslationExchange.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace GoogleHTMLTranslateFormatter;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    FuzzGuard([&] {
        const QStringList all = text.split(QLatin1Char('\n'));
        TStringList lines;
        lines.SetLines(all);
        QString message;
        int line = 0;
        IsHtmlForTranslation(lines);
        ValidateNoteEntryHTMLExt(lines, QStringLiteral("Fuzz.Spa"), message, line, (size & 1) != 0);
        if (line < -1 || line >= std::max(1, lines.Count())) {
            std::fprintf(stderr, "check line %d outside the note\n", line);
            std::abort();
        }
        TStringList flat;
        flat.SetLines(all);
        FormatNoteSetExpFileOntoSingleLine(flat);
        TStringList translated;
        ExtractTextAfterTranslation(lines, translated);
        DeleteParagraphNumbers(translated);
        for (int i = 0; i + 1 < lines.Count(); ++i)
            FormatLineForChecking(lines[i], lines[i + 1]);
        LanguageTranslationTool::IsValidExportDate(all.value(0));
        LanguageTranslationTool::NormaliseExportDate(all.value(0));

        TStringList header;
        header.SetLines(all);
        FixTranslatedTextHeader(header);
        const qsizetype half = all.size() / 2;
        TStringList english, xlate;
        english.SetLines(all.mid(0, half));
        xlate.SetLines(all.mid(half, half));
        MergeTranslatedTextWithEnglish(english, xlate);
        const QList<int> starts = SectionStarts(lines);
        for (qsizetype s = 0; s < starts.size(); ++s) {
            const int at = starts[s];
            if ((s == 0 && at != 0) || (s > 0 && (at <= starts[s - 1] || lines[at] != QLatin1String("<p>")))) {
                std::fprintf(stderr, "section %d starts at line %d\n", int(s), at);
                std::abort();
            }
        }
    });
    return 0;
}
