#include "translation/GoogleHtmlTextConversionRtns.h"

#include "translation/PrepareWebPagesForTranslation.h"

#include <QRegularExpression>

namespace GoogleHtmlTextConversionRtns {

bool IsClosedCaptionTextTooLong(const QString &Text, QString &Message)
{
    Message.clear();
    if (PrepareWebPagesForTranslation::IsStartOfArticle(Text))
        return false;
    const qsizetype error = Text.indexOf(QLatin1String("???"));
    const QString caption = error < 0 ? Text : Text.left(error);
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = caption.split(lineBreak);
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].trimmed().size() > ClosedCaptionLineLimit) {
            Message = (i == 0 ? QStringLiteral("First") : QStringLiteral("Second")) +
                      QStringLiteral(" CC line exceeds 42 characters.");
            return true;
        }
    if (lines.size() > 2)
        Message = QStringLiteral("More the two CC Lines.");
    return !Message.isEmpty();
}

} // namespace GoogleHtmlTextConversionRtns
