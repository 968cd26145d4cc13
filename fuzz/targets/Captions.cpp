// Closed-caption files: the input as a SubRip file whose captions are joined
// into single lines, whose text and timing marks are taken and made into a
// page for the translation service; and as the translated text of that page
// put back into caption lines, with the orphan punctuation repaired and the
// Spanish marks checked. The joined captions must keep every letter.
#include "fuzz/FuzzSupport.h"
#include "translation/GoogleHtmlTextConversionRtns.h"
#include "translation/LanguageTranslationPublisher.h"
#include "translation/LanguageTranslationTool.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    LanguageTranslationTool::HTMLPrepareOptionsValue = QStringLiteral("0 0 1 0 0");
    LanguageTranslationTool::TargetLanguageCode = lcSpanish;
    return 0;
}

namespace {

int Letters(const QStringList &Lines)
{
    int letters = 0;
    for (const QString &line : Lines)
        for (const QChar c : line)
            letters += c.isLetter() ? 1 : 0;
    return letters;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace GoogleHtmlTextConversionRtns;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    FuzzGuard([&] {
        const QStringList input = text.split(QLatin1Char('\n'));
        TStringList captions;
        captions.SetLines(input);
        FormatClosedCaptionTextIntoSingleLine(captions);
        // Joining only moves text lines and turns "—>" into "-->".
        QStringList source = input;
        for (QString &line : source)
            line.replace(QStringLiteral("\u2014>"), QStringLiteral("-->"));
        if (Letters(captions.ToQStringList()) != Letters(source)) {
            std::fprintf(stderr, "joining the captions lost or made up letters\n");
            std::abort();
        }
        TStringList english, marks, html, back;
        ExtractEnglishTextFromClosedCaptionFile(captions, english);
        ExtractTimingMarksFromClosedCaptionFile(captions, marks, QStringLiteral("Fuzz.srt"));
        GetTimingMark(marks, int(size % 50));
        ClosedCaptionTextToHTML(english, html);
        HTMLToText(html, back);
        TextToHTML(back, html);

        TStringList translated;
        translated.SetLines(input);
        FixOrphanPunctuation(translated);
        CheckForBalancedSpanishPunctuation(translated, QStringLiteral("Fuzz.srt"));
        QStringList messages;
        CheckClosedCaptionFormat(input.value(0), input.value(1), messages);
        QString message;
        IsClosedCaptionTextTooLong(text, message);
        TStringList englishSegment, translatedSegment;
        englishSegment.SetLines(input);
        translatedSegment.SetLines(input.mid(1));
        IsTranslationLimitExceded(englishSegment, translatedSegment, QStringLiteral("Fuzz.Esp.001.Txt"));
        FindTag(text);
    });
    return 0;
}
