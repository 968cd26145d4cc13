/*
 * Turns one input text with a fixed name into note export lines and saves them, with a log, in the
 * same folder. CreateFarsiExpFile handles the files; ConvertLines changes the list in place, first
 * line by line with ReplacementTable, then in passes that drop empty notes and book titles and
 * move psalm titles into the first verse. The passes rely on their order, since they compare
 * neighbouring lines.
 */
#include "builders/CnvtFarsi2.h"

#include "compiler/BMChkVrs.h"
#include "compiler/ConversionTools.h"
#include "core/CommonMarkup.h"
#include "core/StrngLstFiles.h"
#include "core/WinSysLog.h"
#include "core/debug.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace CnvtFarsi2 {

namespace {

const QString InputName = QStringLiteral("Farsi.Txt");
const QString OutputName = QStringLiteral("_Farsi.Exp");
const QString LogName = QStringLiteral("Log.Txt");
const QString ModuleName = QStringLiteral("_Farsi");

bool IsHeader(const QString &line) { return Common::IsBatchSeparator(line); }

// The chapter and verse of a header's reference ("$$$ Ps 3:0" gives 3 and 0);
// false when it names none. Only whole numbers count, so verse 10 is no
// verse 0 and chapter 10 no chapter 0.
bool ChapterAndVerse(const QString &header, int &chapter, int &verse)
{
    static const QRegularExpression reference(QStringLiteral("(?<![0-9])([0-9]+):([0-9]+)(?![0-9])"));
    QRegularExpressionMatchIterator it = reference.globalMatch(header);
    if (!it.hasNext())
        return false;
    QRegularExpressionMatch match;
    while (it.hasNext())
        match = it.next();
    // With several references in the header the last one wins. The hasNext test above ensures that
    // match is filled here.
    chapter = match.captured(1).toInt();
    verse = match.captured(2).toInt();
    return true;
}

// A header of verse 0: a title entry (a psalm's title, or a book's as 0:0).
bool IsVerseZero(const QString &header)
{
    int chapter = 0, verse = 0;
    return IsHeader(header) && ChapterAndVerse(header, chapter, verse) && verse == 0;
}

bool IsBookTitle(const QString &header)
{
    int chapter = 0, verse = 0;
    return IsHeader(header) && ChapterAndVerse(header, chapter, verse) && chapter == 0 && verse == 0;
}

bool Save(const QStringList &lines, const QString &fileName)
{
    TStringList file;
    file.SetLines(lines);
    return StrngLst::SaveToFile(file, fileName, false);
}

} // namespace

const QList<TReplacement> &ReplacementTable()
{
    // The pairs run from top to bottom on a line, and the first adds the blank that the later "$$$
    // " pairs look for: "$$$II Samuel 1:1" becomes "$$$ II Samuel 1:1", then "$$$ 2Samuel 1:1".
    // Title tags become blanks to keep the words around them apart.
    static const QList<TReplacement> table = {
        {u"$$$", u"$$$ "},
        {u"$$$ III ", u"$$$ 3"},
        {u"$$$ II ", u"$$$ 2"},
        {u"$$$ I ", u"$$$ 1"},
        {u"Song of Solomon", u"So"},
        {u"Revelation of John", u"Re"},
        {u"$$$ [ Testament 1 Heading ]", u""},
        {u"$$$ [ Testament 2 Heading ]", u""},
        {u"<div type=\"section\">", u""},
        {u"</div>", u""},
        {u"<lb type=\"x-begin-paragraph\"/>", u""},
        {u"<lb type=\"x-end-paragraph\"/>", u""},
        {u"<title type=\"main\">", u" "},
        {u"<title subType=\"x-preverse\" type=\"section\">", u" "},
        {u"<title type=\"parallel\">", u" "},
        {u"<title>", u" "},
        {u"</title>", u" "},
    };
    return table;
}

void ConvertLines(QStringList &lines, QStringList &log)
{
    for (QString &line : lines) {
        line = line.trimmed();
        if (line.contains(QLatin1String("[ Module Heading ]")))
            line.clear();
        for (const TReplacement &pair : ReplacementTable())
            line.replace(QString::fromUtf16(pair.Find), QString::fromUtf16(pair.Replace));
        // Trimmed again because the table can leave blanks behind, and the next step drops a line
        // only if it is empty.
        line = line.trimmed();
    }

    const qsizetype before = lines.size();
    // Must come before the header passes: a blank line between two headers would hide an empty
    // note.
    lines.removeIf([](const QString &line) { return line.isEmpty(); });
    log << QStringLiteral("Blank Lines Deleted: ") + QString::number(before - lines.size());

    // A header followed by another header is an empty note.
    for (qsizetype i = lines.size() - 2; i >= 0; --i) {
        // The loop runs backwards so that a removal doesn't shift lines still to be checked. Of
        // headers A, B, C in a row with text after C, B goes first and then A, which leaves C.
        if (!IsHeader(lines[i]) || !IsHeader(lines[i + 1]))
            continue;
        if (IsVerseZero(lines[i]))
            log << QStringLiteral("Empty Entries: ") + lines[i];
        lines.removeAt(i);
    }

    // Has to come before the psalm step, because IsVerseZero accepts 0:0 as well.
    for (qsizetype i = lines.size() - 2; i >= 0; --i) {
        if (IsBookTitle(lines[i])) {
            log << QStringLiteral("Book Title: ") + lines[i];
            lines.removeAt(i);
        }
    }

    // A psalm's title stands under its own verse-0 header: the next verse's
    // header takes that place, so the title opens the first verse's note.
    for (qsizetype i = lines.size() - 3; i >= 0; --i) {
        if (!IsVerseZero(lines[i]))
            continue;
        // A title may take several lines, so the search runs on to the next header; without one
        // the entry stays as it is.
        qsizetype next = i + 1;
        while (next < lines.size() && !IsHeader(lines[next]))
            ++next;
        if (next >= lines.size())
            continue;
        log << QStringLiteral("Psalm Titles: ") + lines[i];
        // "$$$ Ps 3:0", title, "$$$ Ps 3:1", text becomes "$$$ Ps 3:1", title, text.
        lines[i] = lines[next];
        lines.removeAt(next);
    }

    // Text before the first header belongs to no note. A list without headers ends up empty, which
    // CreateFarsiExpFile reports as nothing converted.
    while (!lines.isEmpty() && !IsHeader(lines.first()))
        lines.removeFirst();
}

bool CreateFarsiExpFile(const QString &folder)
{
    QString work = folder.isEmpty() ? debug::DeveloperWorkPath() : folder;
    // Without a folder there is no place for the log file, so the message goes to the startup log.
    if (work.isEmpty()) {
        WinSys::StartupLog(QStringLiteral("CnvtFarsi2.CreateFarsiExpFile: no developer work folder is set"));
        return false;
    }
    if (!work.endsWith(u'/'))
        work += u'/';
    const QString input = work + InputName;
    QStringList log;
    TStringList source;
    if (!QFileInfo(input).isFile() || !StrngLst::LoadFromFileExtended(source, input)) {
        log << QStringLiteral("Input file not found: <") + input + u'>';
        Save(log, work + LogName);
        return false;
    }
    QStringList lines = source.ToQStringList();
    ConvertLines(lines, log);
    if (lines.isEmpty()) {
        log << QStringLiteral("No note header (\"$$$\") in <") + input + QStringLiteral(">: nothing converted");
        Save(log, work + LogName);
        return false;
    }
    // The compiler's report of the verses the module still lacks.
    QStringList missing;
    // Gets the module's name, not the lines just converted, and runs before they are saved.
    BMChkVrs::CheckForMissingVerses(ModuleName, missing);
    log << missing;
    const bool saved = Save(lines, work + OutputName);
    if (!saved)
        log << QStringLiteral("Unable to save <") + work + OutputName + u'>';
    // Written last so that a failed save of the output is in it too; the return value speaks for
    // the output alone.
    Save(log, work + LogName);
    return saved;
}

void RegisterConverter()
{
    // The result is dropped here, so a failed run shows in the logs and not to the caller.
    ConversionTools::CustomRoutines().CreateFarsiExpFile.Set([] { CreateFarsiExpFile(); });
}

} // namespace CnvtFarsi2
