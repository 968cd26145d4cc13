// Web pages and HTML jobs: the input as a web page cleaned for translation
// (comments, videos, blank lines), as a document whose text is extracted for
// the translation service, and as the article index the status line reads.
// Empty-paragraph markers added to a document and deleted again must give
// the document back, and so must tabs sent as their placeholder.
#include "fuzz/FuzzSupport.h"
#include "translation/GoogleHTMLTranslatePrepare.h"
#include "translation/PrepareWebArticles.h"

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
    using namespace PrepareWebPagesForTranslation;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    FuzzGuard([&] {
        const QStringList input = text.split(QLatin1Char('\n'));
        TStringList page;
        page.SetLines(input);
        IsValidHTMLFileForTranslation(page);
        FormatWebArticle(page, QStringLiteral("Page.html"));

        TStringList document;
        document.SetLines(input);
        TStringList extracted;
        ExtractTextToTranslate(document, extracted);

        // Markers: only where no line already looks like one.
        if (input.filter(QStringLiteral("1234567890")).isEmpty()) {
            TStringList marked;
            marked.SetLines(input);
            EmptyParagraphAdd(QStringLiteral("English"), marked);
            if (!EmptyParagraphDelete(QStringLiteral("Translated"), marked) || marked.ToQStringList() != input) {
                std::fprintf(stderr, "empty paragraph markers did not come out again\n");
                std::abort();
            }
        }
        if (!text.contains(TabPlaceholder)) {
            TStringList tabs;
            tabs.SetLines(input);
            TabReplace(tabs);
            TabRestore(tabs);
            if (tabs.ToQStringList() != input) {
                std::fprintf(stderr, "tabs did not come back from their placeholder\n");
                std::abort();
            }
        }

        SetArticleList(input);
        GetArticleNameForItemNumber(int(size % 1000), int(size % 1000) + 10);
        GetArticleNameForItemNumberFinal();
    });
    return 0;
}
