/*
 * Recognises the marker line that opens an article and takes the article's name from it by
 * skipping the ten digits in front.
 */
#include "translation/PrepareWebPagesForTranslation.h"

#include "core/DllMisc.h"
#include "translation/GoogleHTMLTranslateFormatter.h"

namespace PrepareWebPagesForTranslation {

bool IsStartOfArticle(const QString &Line)
{
    return GoogleHTMLTranslateFormatter::IsTextToTranslate(Line) &&
           DllMisc::Token(Line, 1) == QLatin1String("0123456789");
}

QString ArticleName(const QString &Line) { return Line.mid(10).trimmed(); }

} // namespace PrepareWebPagesForTranslation
