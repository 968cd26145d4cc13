// Translated note-set parts: the input cut at its first "=====" line into a
// hypertext list and a part saved back by the translation service, brought
// back into note text as the restoration does (spacing repairs, HTML to
// markup, placeholders, poetry, index blocks, re-wrapping, wide characters,
// mark-up checks). The mark-up check run a second time must change
// nothing. Each line is also checked as the translation of itself, and the
// input is taken as an office page brought into the normal HTML form.
#include "fuzz/FuzzSupport.h"
#include "translation/GoogleHTMLNormalise.h"
#include "translation/GoogleItemCheck.h"
#include "translation/GoogleToolKitNoteSets.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace GoogleToolKit;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    FuzzGuard([&] {
        QStringList all = text.split(QLatin1Char('\n'));
        const qsizetype cut = all.indexOf(QStringLiteral("====="));
        TStringList hyper, part;
        hyper.SetLines(cut < 0 ? QStringList{} : all.mid(0, cut));
        part.SetLines(cut < 0 ? all : all.mid(cut + 1));

        for (int i = 0; i < part.Count(); ++i)
            part.Put(i, FixGoogleTranslateChanges(part[i]));
        ConvertHTMLToText(part);
        for (int i = 0; i < part.Count(); ++i)
            part.Put(i, RestoreHyperTextForLine(FixGoogleTranslateChanges(part[i]), hyper, QStringLiteral("$$$ 1")));
        FormatPoetryAfterTranslation(part);
        FormatIndexAfterTranslation(part);
        FormatNoteSetAfterTranslation(part);
        FlagUnicodeCharacters(part);
        TStringList empty;
        CheckForMissingHeaders(hyper, part, QStringLiteral("Fuzz000.Esp.html"), &hyper);

        QStringList once = part.ToQStringList();
        FlagMissingMarkupsInNote(once, size % 2 == 0);
        QStringList twice = once;
        FlagMissingMarkupsInNote(twice, size % 2 == 0);
        if (twice != once) {
            std::fprintf(stderr, "a second mark-up check changed the note\n");
            std::abort();
        }
        FlagMissingMarkupsInNoteSet(part, false);

        GoogleHTMLTranslateFormatter::TQuoteCounters counters;
        for (const QString &line : all.mid(0, 50))
            GoogleHTMLTranslateFormatter::CheckTranslatedItem(line, line, 1, counters);
        TStringList page;
        page.SetLines(all);
        GoogleHTMLTranslateFormatter::FixHtmlTextMarkupBeforeProcessing(page);
        GoogleHTMLTranslateFormatter::PrepareEnglishHTMLFileForProcessing(page, QStringLiteral("Fuzz"));
    });
    return 0;
}
