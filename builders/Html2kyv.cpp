/*
 * Runs the whole conversion of one HTML or XML source into note text. ConvertHtml2Kyv takes the
 * paths from the open runner, loads the source, repairs its encoding if needed, settles the
 * associated Bible and hands the lines to ConvertHtml2KyvRoutine, then formats, saves and logs.
 * The routine changes the lines in place: preparation, the substitution lists from the source's
 * folder, tag interpretation, then line breaks and leftovers. Messages gather in one error list,
 * and an empty list at the end is what counts as success.
 */
#include "builders/Html2kyv.h"

#include "builders/BMBldNts.h"
#include "builders/Html2kyvEntities.h"
#include "builders/Html2kyvPrepare.h"
#include "builders/Html2kyvProcess.h"
#include "compiler/SysTool.h"
#include "compiler/SysToolActions.h"
#include "core/CommonMarkup.h"
#include "core/CodePages.h"
#include "core/DllMisc.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"
#include "engine/BibleFil.h"
#include "notes/AutoFmtChars.h"
#include "notes/AutoFmtHooks.h"
#include "notes/AutoFmtRefs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace Html2kyv {

namespace {

constexpr int kConversionLineWidth = 90;
constexpr QChar kStyleDel(0x7F);

void log(const QString &text, TToolsMessageType kind) { SysTool::SysLog(text, kind); }

// The note line width paragraph wrapping uses, 90 while a conversion runs
// and as it was afterwards, however the conversion ends.
class TConversionLineWidth {
public:
    TConversionLineWidth() : saved_(KyvTypes::Opt.EditorRightMargin)
    {
        KyvTypes::Opt.EditorRightMargin = kConversionLineWidth;
    }
    ~TConversionLineWidth() { KyvTypes::Opt.EditorRightMargin = saved_; }
    TConversionLineWidth(const TConversionLineWidth &) = delete;
    TConversionLineWidth &operator=(const TConversionLineWidth &) = delete;

private:
    int32_t saved_;
};

// The path a file name stands for, with links resolved where the file
// exists, for comparing two names.
QString resolved(const QString &path)
{
    const QFileInfo info(path);
    // Just the folder has its links resolved, so the file itself need not exist yet, as with an
    // output. A folder that does not exist gives an empty path, and the plain absolute path is
    // used.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return QDir::cleanPath(info.absoluteFilePath());
    return QDir(folder).filePath(info.fileName());
}

// Bytes above 127 that are not UTF-8, in a file without the UTF-8
// byte-order mark: the loaders took it for ANSI text.
bool improperlyEncoded(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (UniCode::IsUnicodeUTF8File(bytes))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoding runs when its result becomes a string.
    const QString decoded = decoder.decode(bytes);
    Q_UNUSED(decoded);
    return decoder.hasError();
}

// Bytes read as UTF-8 where they form it and as ANSI text where they do
// not, as a word processor's mixed export needs.
QString mixedText(const QByteArray &bytes)
{
    QString text;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const uint8_t b = uint8_t(bytes[i]);
        const int length = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        if (length > 1 && i + length <= bytes.size()) {
            // A new decoder for each try keeps the error of one sequence from the next. C3 A9 is
            // read as one character; E9 20 74 fails, so E9 alone is read as ANSI text and the scan
            // goes on at 20.
            QStringDecoder decoder(QStringDecoder::Utf8);
            const QString part = decoder.decode(bytes.mid(i, length));
            if (!decoder.hasError()) {
                text += part;
                i += length;
                continue;
            }
        }
        text += length == 1 ? QString(QChar(b)) : CodePages::Decode(bytes.mid(i, 1), CodePages::kSystemAnsi);
        ++i;
    }
    return text;
}

// An empty folder gives an empty path, which both list readers take as no list; QDir would
// otherwise mean the current folder.
QString listPath(const QString &folder, const char *name)
{
    if (folder.isEmpty())
        return QString();
    return QDir(folder).filePath(QString::fromLatin1(name));
}

} // namespace

void StatusLog(const QString &text)
{
    if (IsSysTools())
        SysTool::SysStatus(text);
}

namespace {

// Status texts go through the shared status hook, which the builders'
// installation points at StatusLog, so the editor's Auto Format and the
// tool show them the same way.
void status(const QString &text) { AutoFmt::AutoFmtHooks.StatusLog(text); }

} // namespace

QString OutputFileName(const QString &source)
{
    const QFileInfo info(source);
    QString name = info.fileName();
    // "a.b.html" gives "a.b.Txt". A dot in first place is part of the name: ".notes" gives
    // ".notes.Txt".
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0)
        name.truncate(dot);
    return QDir(info.path()).filePath(name + QStringLiteral(".Txt"));
}

bool ReplaceStrings(TStringList &lines, const QString &folder)
{
    const QString path = listPath(folder, "Replace.Lst");
    TStringList reps;
    if (path.isEmpty() || !QFileInfo::exists(path) || !StrngLst::LoadFromFile(reps, path))
        return false;
    status(QStringLiteral("Replacing Strings"));
    // Each list line goes over the whole text before the next one, so a later entry also meets
    // what earlier ones put in.
    for (int r = 0; r < reps.Count(); ++r) {
        const QString find = DllMisc::Token(reps[r], 1);
        if (find.isEmpty())
            continue;
        const QString replacement = DllMisc::Token(reps[r], 2);
        for (int i = 0; i < lines.Count(); ++i)
            if (lines[i].contains(find))
                lines.Put(i, QString(lines[i]).replace(find, replacement));
    }
    return true;
}

// Each map line holds a start prefix, an end prefix and the two lines that take their place. A tag
// is met only at the beginning of a line, and the whole line is overwritten, with whatever follows
// the tag.
bool ReplaceXMLCodesWithHTMLCodes(TStringList &lines, const QString &folder)
{
    const QString path = listPath(folder, "XML2HTML.Txt");
    TStringList map;
    if (path.isEmpty() || !QFileInfo::exists(path) || !StrngLst::LoadFromFile(map, path))
        return false;
    log("XML to HTML file loaded: <" + path + ">", miStatus);
    int total = 0;
    for (int m = 0; m < map.Count(); ++m) {
        const QString startPrefix = DllMisc::Token(map[m], 1);
        const QString endPrefix = DllMisc::Token(map[m], 2);
        if (startPrefix.isEmpty() || endPrefix.isEmpty())
            continue;
        const QString startLine = DllMisc::Token(map[m], 3);
        const QString endLine = DllMisc::Token(map[m], 4);
        int count = 0;
        for (int j = 0; j < lines.Count(); ++j) {
            if (!lines[j].startsWith(startPrefix))
                continue;
            int k = j + 1;
            while (k < lines.Count() && !lines[k].startsWith(endPrefix))
                ++k;
            if (k >= lines.Count()) {
                // The start line stays, and the message goes to the log alone, not into the error
                // list of the conversion.
                log("   *** Missing ending code for " + startPrefix + " at line" + QString::number(j), miError);
                continue;
            }
            lines.Put(j, startLine);
            lines.Put(k, endLine);
            ++count;
        }
        if (count > 0)
            log("   Replacement count for \"" + startPrefix + "\" " + QString::number(count), miStatus);
        total += count;
    }
    if (total > 0)
        log("   Total replaces " + QString::number(total), miStatus);
    return total > 0;
}

// Works on the whole text as one string, so that a poetry block stays open across lines. With
// [DEL] for the style mark, "\-a[DEL]b\+c[DEL]d" gives the lines "\-a" and "b\+cd".
void FixFormatStyles(TStringList &lines)
{
    status(QStringLiteral("Preparing HTML/XML"));
    const QString source = lines.Text();
    QString text;
    text.reserve(source.size());
    bool poetry = false;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source[i];
        if (c == kStyleDel) {
            if (poetry)
                text += QStringLiteral("\r\n");
            continue;
        }
        text += c;
        if (c == u'\\' && i + 1 < source.size()) {
            const QChar next = source[i + 1];
            if (next == u'+')
                poetry = false;
            else if (next == u'-' || next == u'=')
                poetry = true;
        }
    }
    lines.SetText(text);
    // From the bottom up, so deletions do not shift lines still to be visited. Deleting the line
    // above moves the flow-control line to i - 1, where the next step meets it again; a run of
    // blank lines above it thus goes one by one.
    for (int i = lines.Count() - 2; i >= 1; --i) {
        // With both neighbours deleted the next i can be the last line: five lines and i = 3 leave
        // three lines, and i = 2 is passed over.
        if (i >= lines.Count() - 1 || !Common::IsDocumentFlowControl(lines[i]))
            continue;
        if (i + 1 < lines.Count() && IsLineBlank(lines, i + 1))
            lines.Delete(i + 1);
        if (IsLineBlank(lines, i - 1))
            lines.Delete(i - 1);
    }
}

bool ConvertHtml2KyvRoutine(TStringList &lines, QStringList &errors, TNotePtr associatedBible, const QString &listFolder)
{
    // The working lists are this frame's, so they go however the
    // conversion ends; so does the line width.
    const TConversionLineWidth width;
    errors.clear();
    QStringList undefinedMetaCodes;
    TConversionLists lists;
    lists.associatedBible = associatedBible >= 0 ? associatedBible : KyvTypes::CurrentBibleVersion;
    lists.loebCounter = 0;

    status(QStringLiteral("Preparing HTML/XML"));
    FormatCommands(lines);
    ReplaceStrings(lines, listFolder);
    // Mapped lines bring in new text, so the string list runs again, and then over all lines: a
    // replacement that contains its own search text is applied twice.
    if (ReplaceXMLCodesWithHTMLCodes(lines, listFolder))
        ReplaceStrings(lines, listFolder);
    {
        TUndefinedMetaCodes collector(undefinedMetaCodes);
        ProcessHtml(lines, errors, lists);
    }
    FixFormatStyles(lines);

    undefinedMetaCodes.sort();
    for (const QString &code : std::as_const(undefinedMetaCodes))
        errors << QStringLiteral("Undefined MetaCode - ") + code;
    lists.undefinedCommands.sort();
    for (const QString &name : std::as_const(lists.undefinedCommands))
        errors << QStringLiteral("Undefined Command - ") + name;
    if (!lists.bookIndex.isEmpty()) {
        QStringList front{QStringLiteral("$$$ 0"), QStringLiteral("$Index")};
        front += lists.bookIndex;
        // Inserting at 0 from the last line to the first leaves "$$$ 0" on top.
        for (int i = front.size() - 1; i >= 0; --i)
            lines.Insert(0, front[i]);
    }
    // Done after the index is in place, so its lines are covered too.
    for (int i = 0; i < lines.Count(); ++i)
        if (lines[i].contains(QLatin1String("\\@\\@")))
            lines.Put(i, QString(lines[i]).remove(QStringLiteral("\\@\\@")));
    return undefinedMetaCodes.isEmpty() && lists.undefinedCommands.isEmpty();
}

bool ConvertHtml2Kyv()
{
    log(QStringLiteral("Convert Html/Xml to Kyv - Starting"), miStatus);
    if (!IsSysTools())
        return false;
    TSystemTools &runner = *SystemTools;
    // The missing apocrypha is told of where a passage may need it (a
    // passage that names no verse), not for every file.

    const QString source = SysTool::UnMakePath(runner.Source.trimmed());
    const QString destination = OutputFileName(source);
    runner.Destination = destination;
    // A source already named like its output would be overwritten by it.
    if (resolved(source).compare(resolved(destination), Qt::CaseInsensitive) == 0) {
        log("Source file would be replaced by its own output, rename it first: " + source, miError);
        return false;
    }

    TStringList lines;
    lines.SetCapacity(100000);
    bool loaded = QFileInfo(source).isFile() && StrngLst::LoadFromFile(lines, source);
    if (loaded
        && (!StrngLst::LoadFromFileCheckForValidUnicodeFormat(lines, source, false) || improperlyEncoded(source))) {
        QString corrected;
        if (UniCode::AddUnicodeUTF8HeaderToFile(source, corrected) && !corrected.isEmpty()) {
            QFile copy(corrected);
            const bool read = copy.open(QIODevice::ReadOnly);
            // The three bytes of the UTF-8 mark are dropped; the rest may mix both encodings.
            const QByteArray bytes = read ? copy.readAll().mid(3) : QByteArray();
            copy.close();
            if (read)
                lines.SetText(mixedText(bytes));
            // A copy that cannot be read or gives no lines sends the run back to the source as it
            // is, with a log message but no entry in errors.
            if (!read || lines.IsEmpty()) {
                loaded = StrngLst::LoadFromFile(lines, source);
                log("File contains improperly encoded unicode characters and may be corrupted " + source, miError);
            } else if (StrngLst::SaveToFile(lines, corrected, false)) {
                log("***Check carefully***! Corrected file saved as " + corrected, miError);
            } else {
                // The copy could not be rewritten, so it is removed; the conversion goes on with
                // the repaired lines in memory.
                QFile::remove(corrected);
            }
        }
    }
    if (!loaded) {
        log("Unable to open file " + source, miError);
        return false;
    }

    QStringList errors;
    TNotePtr bible = KyvTypes::CurrentBibleVersion;
    QString controlError;
    QString control = runner.Control.trimmed();
    // Conversion Tools passes its working folder as the control path; a
    // folder names no Bible, so the default one is meant.
    if (QFileInfo(control).isAbsolute() && QFileInfo(control).isDir())
        control.clear();
    // An unknown Bible does not stop the run: the default stays in force, and the message makes
    // the result false at the end.
    if (!control.isEmpty()) {
        if (const BibleFil::TModuleLookup found(control); found)
            bible = found->GetModuleNotePtr();
        else
            controlError = "Associated Bible Version does not exist <" + control + ">";
    }
    runner.AssociatedBibleVersion = bible;

    ConvertHtml2KyvRoutine(lines, errors, bible, QFileInfo(source).path());
    // The routine starts its own error list; the Control Bible's error
    // stays part of this run's result.
    if (!controlError.isEmpty())
        errors << controlError;
    AutoFmt::FormatGreekHebrewLookups(lines);
    lines.SetText(AutoFmt::FormatOrphans(lines.Text()));

    if (!StrngLst::SaveToFile(lines, destination, false))
        errors << "Unable to write " + destination;
    else
        BMBldNts::LettersFrequencyCountList(lines.ToQStringList(), QFileInfo(destination).path() + u'/');

    errors.sort();
    errors.removeDuplicates();
    for (const QString &error : std::as_const(errors))
        log(error, miBoth);
    log(QStringLiteral("Convert Html/Xml to Kyv Finished"), miStatus);
    return errors.isEmpty();
}

void RegisterBuilder()
{
    // A message left over marks the tool as failed, even when the output file was written.
    SysTool::RegisterBuilder(TProgram::pgConvertHtml2Kyv, [](TSystemTools &t) {
        if (!ConvertHtml2Kyv())
            t.CriticalError = true;
    });
}

} // namespace Html2kyv
