#pragma once
// The text of a PDF file as poppler's pdftotext reads it, for checks of what
// a print run put on paper. Empty with Missing set when pdftotext is not
// installed (scripts/setup installs it): the check is then skipped.
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace PdfTextUnit {

inline QString PdfText(const QString &pdfFile, bool &Missing)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    Missing = tool.isEmpty();
    if (Missing)
        return QString();
    QProcess process;
    process.start(tool, {pdfFile, QStringLiteral("-")});
    if (!process.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Pages of a PDF file: pdftotext ends every page with a form feed.
inline int PdfPages(const QString &text) { return int(text.count(QChar(u'\f'))); }

} // namespace PdfTextUnit
