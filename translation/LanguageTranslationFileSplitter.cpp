/*
 * Cuts a job's saved English HTML file into numbered parts for the translation service and builds
 * one translated file from the parts that come back. Each call picks the basic or the toolkit
 * route from the current service setting, so a split and its join must run under the same setting.
 * On the toolkit route the English parts must stay on disk until the join, which compares each
 * translated part with the English part of the same number. Line counts are the main test on the
 * way back, so the translation has to keep the line structure of the English.
 */
#include "translation/LanguageTranslationFileSplitter.h"

#include "core/StrngLstFiles.h"
#include "translation/GoogleHTMLTranslateFormatter.h"
#include "translation/GoogleHtmlTextConversionRtns.h"
#include "translation/LanguageTranslationPublisher.h"
#include "translation/LanguageTranslationTool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace LanguageTranslationFileSplitter {

using LanguageTranslationTool::LogMessage;

namespace {

const QString Html = QStringLiteral(".html");

// Removes the English parts of FileName from an earlier split: the exact
// prefix, a point, three digits and ".html"; nothing else.
void DeleteOldParts(const QString &FileName)
{
    // The base name is escaped because a point in it would otherwise match any character.
    // Translated parts such as "book.de.001.html" survive the clean-up of "book.html", since the
    // three digits must follow the base name directly.
    const QFileInfo info(FileName);
    const QDir dir = info.dir();
    const QRegularExpression part(QStringLiteral("^") + QRegularExpression::escape(info.completeBaseName()) +
                                  QStringLiteral("\\.\\d{3}\\.html$"));
    for (const QString &name : dir.entryList(QDir::Files))
        if (part.match(name).hasMatch())
            QFile::remove(dir.filePath(name));
}

} // namespace

// For "/jobs/book.html" with ".html", "de" and 7 the result is "/jobs/book.de.007.html"; with no
// language and -1 it is "/jobs/book.html". Split and join both build their names here, so a change
// of pattern must be matched in DeleteOldParts.
QString FileNameAndPath(const QString &FileName, const QString &Ext, const QString &Language, int PartNumber)
{
    const QFileInfo info(FileName);
    QString name = info.completeBaseName();
    if (!Language.isEmpty())
        name += QLatin1Char('.') + Language;
    // Adding 100000 pads with zeros: 7 becomes "100007" and its last three digits "007". Part 1000
    // would come out as "000", hence MaximumParts.
    if (PartNumber != -1)
        name += QLatin1Char('.') + QString::number(PartNumber + 100000).right(3);
    name += Ext;
    // A bare file name stays bare instead of gaining "./" in front.
    return FileName.contains(QLatin1Char('/')) ? QDir(info.path()).filePath(name) : name;
}

// Counts UTF-16 units, not bytes, plus two for a line end, so the running totals in the split are
// estimates of the size on disk.
int LineSize(const QString &S) { return int(S.size()) + 2; }

bool GoogleSpiltFiles(TStringList &Lines, const QString &FileName, const QString &Language)
{
    if (LanguageTranslationTool::IsBasicGoogleTranslate())
        return GoogleTranslateSpiltFiles(Lines, FileName, Language);
    return GoogleToolKitSpiltFiles(Lines, FileName);
}

bool GoogleJoinFiles(TStringList &Lines, const QString &FileName, const QString &Language)
{
    if (LanguageTranslationTool::IsBasicGoogleTranslate())
        return GoogleTranslateJoinFiles(Lines, FileName, Language);
    return GoogleToolKitJoinFiles(Lines, FileName, Language);
}

bool GoogleTranslateSpiltFiles(TStringList &Lines, const QString &FileName, const QString &Language)
{
    return GoogleHtmlTextConversionRtns::SplitTextBeforeGoogleTranslate(Lines, FileName, Language);
}

bool GoogleTranslateJoinFiles(TStringList &Lines, const QString &FileName, const QString &Language)
{
    return GoogleHtmlTextConversionRtns::JoinTextAfterGoogleTranslate(Lines, FileName, Language);
}

bool GoogleToolKitSpiltFiles(const TStringList &Lines, const QString &FileName, qint64 Limit)
{
    // The first and last lines are taken to be the page header and footer. They are repeated
    // around every part, and the loop below leaves them out of the bodies.
    const QString header = Lines.Count() > 0 ? Lines[0] : GoogleHTMLTranslateFormatter::HtmlBeginHeader();
    const QString footer = Lines.Count() > 1 ? Lines[Lines.Count() - 1] : GoogleHTMLTranslateFormatter::HtmlEndHeader();
    // The size comes from the disk, so the file must be saved before this call; a file that does
    // not exist has size 0 and is not split.
    const qint64 size = QFileInfo(FileName).size();
    // The parts are cut in memory first, so a split their names cannot
    // number writes nothing and leaves the earlier parts alone.
    QList<QStringList> parts;
    if (Limit > 0 && size >= Limit) {
        // Rounded up, then the size is shared evenly: 2500 bytes with a limit of 1000 give 3 parts
        // of about 833 instead of two full ones and a small rest.
        const qint64 wanted = (size + Limit - 1) / Limit;
        const qint64 target = size / wanted;
        const qint64 limit = target - footer.size();
        qint64 running = header.size() + LineSize(footer) + 4;
        QStringList current;
        for (int i = 1; i < Lines.Count() - 1; ++i) {
            const QString &line = Lines[i];
            running += LineSize(line);
            // A cut falls just before a paragraph start, so a part may grow past the target while
            // a long paragraph runs on. The test for an empty body prevents a part without lines
            // when the header alone reaches the limit.
            if (GoogleHTMLTranslateFormatter::IsNewHTMLParagraph(line) && running >= limit && !current.isEmpty()) {
                parts << current;
                current.clear();
                // The line that caused the cut belongs to the new part, so its size is counted
                // again here.
                running = LineSize(header) + LineSize(line);
            }
            current << line;
        }
        // What remains is the last part, so a file at or over the limit gives at least one part
        // even if it has no place to cut.
        parts << current;
    }
    if (parts.size() > MaximumParts) {
        LogMessage(QStringLiteral("*** LanguageTranslationFileSplitter.GoogleToolKitSpiltFiles: <") + FileName +
                   QStringLiteral("> needs ") + QString::number(parts.size()) + QStringLiteral(" parts, more than ") +
                   QString::number(MaximumParts) + QStringLiteral("; nothing written."));
        return false;
    }
    // Runs also when the file is now small enough to stay whole, so that English parts of an
    // earlier, larger version do not stay beside it.
    DeleteOldParts(FileName);
    if (parts.isEmpty())
        return true;
    bool result = true;
    int k = 0;
    for (const QStringList &body : parts) {
        TStringList part;
        part.Add(header);
        part.AddStrings(body);
        part.Add(footer);
        ++k;
        const QString name = FileNameAndPath(FileName, Html, QString(), k);
        if (!StrngLst::SaveToFile(part, name, false)) {
            LogMessage(QStringLiteral("*** LanguageTranslationFileSplitter.GoogleToolKitSpiltFiles: Unable to save file <") +
                       name);
            // The remaining parts are still written, and each failed one is logged by name.
            result = false;
        }
    }
    LogMessage(QStringLiteral("Translate File split into ") + QString::number(k) +
               QStringLiteral(" sections for Google Toolkit."));
    return result;
}

bool GoogleToolKitJoinFiles(const TStringList &Lines, const QString &FileName, const QString &Language)
{
    const QString where = QStringLiteral("*** LanguageTranslationFileSplitter.GoogleToolKitJoinFiles: ");
    const QString joinedName = FileNameAndPath(FileName, Html, Language, -1);
    QString word;
    // Translated part 1 decides the route: without it the translation is taken to be one whole
    // file.
    if (!QFileInfo::exists(FileNameAndPath(FileName, Html, Language, 1))) {
        // Translated whole, without parts: the translator's joined file is
        // kept and passes when no line went missing.
        TStringList joined;
        if (!StrngLst::LoadFromFileExtended(joined, joinedName)) {
            LogMessage(where + QStringLiteral("File not found <") + FileNameAndPath(FileName, Html, Language, 1) +
                       QLatin1Char('>'));
            return false;
        }
        if (GoogleHTMLTranslateFormatter::MissingLineCheck(Lines.Count(), joined.Count(), word)) {
            LogMessage(where + QStringLiteral("Lines ") + word + QStringLiteral(" in translation"));
            return false;
        }
        return true;
    }
    bool result = true;
    TStringList united;
    united.Add(GoogleHTMLTranslateFormatter::HtmlBeginHeader());
    // Reading ends at the first gap in the numbers: with parts 1, 2 and 4 the fourth is not read,
    // and the line count at the end shows the loss.
    for (int n = 1; n <= MaximumParts; ++n) {
        const QString translatedName = FileNameAndPath(FileName, Html, Language, n);
        if (!QFileInfo::exists(translatedName))
            break;
        const QString englishName = FileNameAndPath(FileName, Html, QString(), n);
        TStringList translated, english;
        bool loaded = true;
        if (!StrngLst::LoadFromFileExtended(translated, translatedName)) {
            LogMessage(where + QStringLiteral("File not found <") + translatedName + QLatin1Char('>'));
            result = loaded = false;
        }
        if (!StrngLst::LoadFromFileExtended(english, englishName)) {
            LogMessage(where + QStringLiteral("File not found <") + englishName + QLatin1Char('>'));
            result = loaded = false;
        }
        // Going on to the next part lets one run report the faults of all parts; nothing is saved
        // once result is false.
        if (!loaded)
            continue;
        if (GoogleHTMLTranslateFormatter::MissingLineCheck(english.Count(), translated.Count(), word)) {
            LogMessage(where + QStringLiteral(" Lines ") + word + QStringLiteral(" in translation of file <") +
                       translatedName + QLatin1Char('>'));
            result = false;
        }
        if (GoogleHtmlTextConversionRtns::IsTranslationLimitExceded(english, translated, translatedName))
            result = false;
        // Drops the header and footer that the split put around each part. English parts of 100,
        // 100 and 50 lines give 98 + 98 + 48 = 244 body lines, and with one header and one footer
        // 246, the count of the unsplit file.
        for (int i = 1; i < translated.Count() - 1; ++i)
            united.Add(translated[i]);
    }
    if (!result)
        return false;
    united.Add(GoogleHTMLTranslateFormatter::HtmlEndHeader());
    // A join that lost or gained lines is not written over the joined file.
    if (GoogleHTMLTranslateFormatter::MissingLineCheck(Lines.Count(), united.Count(), word)) {
        LogMessage(where + QStringLiteral("Lines ") + word + QStringLiteral(" in translation"));
        return false;
    }
    if (!StrngLst::SaveToFile(united, joinedName, false)) {
        LogMessage(where + QStringLiteral("File not saved <") + joinedName + QLatin1Char('>'));
        return false;
    }
    LogMessage(QStringLiteral("Combined files saved in file <") + joinedName + QLatin1Char('>'));
    return true;
}

} // namespace LanguageTranslationFileSplitter
