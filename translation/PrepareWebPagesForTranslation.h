#pragma once
// The start line of a web article inside a translation job (unit
// PrepareWebPagesForTranslation): a text line whose first token is
// "0123456789", followed by the article's name.
#include <QString>

namespace PrepareWebPagesForTranslation {

bool IsStartOfArticle(const QString &Line);
// The name an article start line carries: the line from its eleventh
// character on, trimmed.
QString ArticleName(const QString &Line);

} // namespace PrepareWebPagesForTranslation
