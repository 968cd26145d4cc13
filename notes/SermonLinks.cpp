// Links and cross-references between the sermons of the collection: a sermon
// number under the caret becomes a link to that sermon (found in the sermon
// index "SpIndex.Txt"); a theme code becomes a cross-reference line naming
// the theme (from "ThompsonChainIndex.txt"); 99999 expands into the theme
// cross-references of every verse of the sermon's text.
#include "notes/SermonFormat.h"

#include "core/Common.h"
#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/UniCode.h"
#include "core/WinSysLog.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLCalls.h"
#include "engine/DLLHT.h"
#include "engine/DLLNotes.h"
#include "engine/DLLVTxt.h"
#include "notes/MbCntrl.h"
#include "platform/StringList.h"

#include <QDir>
#include <QFile>

namespace SermonFormat {

namespace {

const QString ThemeCrossReferences = QStringLiteral("See Themes on");
constexpr int ThemeCodeBase = 10000;
constexpr int AllThemesCode = 99999;

QString ControlFile(const QString &name) { return QDir(SermonsControlPath()).filePath(name); }

// The lines of a text file without line ends; false when it cannot be read.
bool ReadIndexFile(const QString &path, QStringList &lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(file.readAll());
    text.remove(u'\r');
    lines = text.split(u'\n');
    // Only the empty piece after a final line end is dropped. Blank lines inside the file stay,
    // because the callers use a line's position as a number.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return true;
}

// A title kept as "Immutability of God, The" reads "The Immutability of God".
QString TitleForLink(QString title)
{
    // Only the last word is tested: in "Immutability of God, The" the last blank is at 20 and the
    // comma at 19, so "The" goes in front of the first 19 characters. A title without a blank
    // gives -1 and stays as it is.
    const qsizetype blank = title.lastIndexOf(u' ');
    if (blank > 0 && title[blank - 1] == u',')
        title = title.mid(blank + 1) + u' ' + title.left(blank - 1);
    return title;
}

} // namespace

// The outputs are written only when the lookup succeeds; on false they keep what the caller put in
// them.
bool FindModule(const QString &abbr, TNoteType &noteType, TNotePtr &notePtr)
{
    const BibleFil::TModuleLookup entry(abbr, BibleFil::TModuleLookup::AnyEntry);
    if (entry) {
        noteType = entry->GetModuleNoteType();
        notePtr = entry->GetModuleNotePtr();
    }
    return entry.Found();
}

QString ExtractSermonNo(const QStringList &Lines)
{
    for (int i = 1; i <= 15 && i < Lines.size(); ++i) {
        if (!Lines[i].contains(QLatin1String("No.")))
            continue;
        QString line = Lines[i];
        line.replace(u'-', u' ');
        QString number = DllMisc::Token(line, 2);
        while (!number.isEmpty() && !number.back().isDigit())
            number.chop(1);
        return number;
    }
    return QString();
}

QString CreateSermonXref(const QStringList &Lines, int ThemeCode, int NoteNmbr, int Row)
{
    // Each failure below returns this line, so the caller can assign the result without testing
    // it. A Row outside Lines gives an empty string.
    const QString result = Lines.value(Row);
    const QString path = ControlFile(QStringLiteral("ThompsonChainIndex.txt"));
    QStringList themes;
    if (!ReadIndexFile(path, themes)) {
        WinSys::StartupLog(QStringLiteral("CreateSermonXref File Not Found <") + path + u'>');
        return result;
    }
    // Code 10005 gives theme 5, which is themes[4]. The range test keeps codes up to 10000, and
    // those past the last theme, from indexing outside the list.
    const int theme = ThemeCode - ThemeCodeBase;
    if (theme < 1 || theme > themes.size()) {
        WinSys::StartupLog(QStringLiteral("CreateSermonXref Topic No. Not Found <") + QString::number(theme) + u'>');
        return result;
    }
    QString title = Lines.value(0);
    title.remove(QStringLiteral("\\$"));
    // The first character of both the theme line and the formatted note number is dropped.
    return QStringLiteral("&&& ") + themes[theme - 1].trimmed().mid(1) + u'-' + DllMisc::FmtDec(NoteNmbr).mid(1) +
           QStringLiteral(" No. ") + ExtractSermonNo(Lines) + QStringLiteral(", ") + title;
}

void CreateSermonXrefs(QStringList &Lines, int NoteNmbr, int Row)
{
    if (Row < 0 || Row >= Lines.size())
        return;
    const QString sermon = ExtractSermonNo(Lines);
    const QString indexPath = ControlFile(QStringLiteral("SpIndex.Txt"));
    QStringList index;
    if (!ReadIndexFile(indexPath, index)) {
        IOLib::SignalContinue(QStringLiteral("Theme Index not found: <") + indexPath + u'>');
        return;
    }
    QString passage;
    // Row i of the index belongs to note i + 2, as the link built in CreateSermonLink shows, so
    // the search starts a little before the expected row: for note 100 that is row 98 and the scan
    // begins at 90. An empty sermon number matches nothing.
    for (int i = std::max(0, NoteNmbr - 10); i < index.size(); ++i)
        if (!sermon.isEmpty() && DllMisc::Token(index[i], 1) == sermon) {
            passage = u'#' + DllMisc::Token(index[i], 6);
            break;
        }
    QList<int> verses;
    // A lone "#" means that no passage was found; verses then stays empty and the check below
    // reports it.
    if (passage.size() > 1) {
        const TNotePtr bible = KyvTypes::CurrentBibleVersion;
        DLLCalls::SetMdsPtr(VSN, bible, {}, 0);
        THT ht;
        if (DLLCalls::HTGet(passage, ht, VSN, bible, 1)) {
            TVerseListArray list;
            Common::HTCOPY(list, ht);
            // Element 0 is skipped, and only values above 0 and below VersionSwitchBase are taken
            // as verses.
            for (int i = 1; i < list.size(); ++i)
                if (list[i] > 0 && list[i] < DLLHT::VersionSwitchBase)
                    verses << list[i];
        }
    }
    if (verses.isEmpty()) {
        IOLib::SignalContinue(QStringLiteral("Invalid passages for sermon: ") + sermon + QStringLiteral(" Passage: ") +
                              passage);
        return;
    }
    TNoteType themeType = NTS;
    TNotePtr themeSet = TNotePtrNone;
    // The second lookup runs only when the first fails, so "_ThemeIndex" wins when both are
    // catalogued.
    if (!FindModule(QStringLiteral("_ThemeIndex"), themeType, themeSet) &&
        !FindModule(QStringLiteral("ThemeIndex"), themeType, themeSet)) {
        WinSys::StartupLog(QStringLiteral("CreateSermonXrefs Modules Not Found <_ThemeIndex> or <ThemeIndex>"));
        return;
    }
    // The new lines are collected apart, because CreateSermonXref still reads the title, the
    // sermon number and the row from Lines.
    QStringList inserted;
    for (int verse : std::as_const(verses)) {
        TStringList note;
        if (!DLLNotes::NoteRead(themeType, themeSet, verse, note))
            continue;
        // The count is of the verses in the text, not of the notes that could be read. The Bible
        // is selected again because NoteRead has worked on the theme set since, and Vrs2Ref is not
        // told which module to use.
        if (verses.size() >= 3) {
            DLLCalls::SetMdsPtr(VSN, KyvTypes::CurrentBibleVersion, {}, 0);
            inserted << u'*' + DLLVTxt::Vrs2Ref(verse, fmXrefStandard);
        }
        for (int k = 0; k < note.Count(); ++k) {
            const QString &line = note[k];
            const qsizetype at = line.indexOf(ThemeCrossReferences);
            if (at < 0)
                continue;
            // One character after the mark is skipped and the text is cut at the next double
            // backslash. What is left must be a whole number, or the line is passed over.
            QString rest = line.mid(at + ThemeCrossReferences.size() + 1);
            const qsizetype end = rest.indexOf(QLatin1String("\\\\"));
            if (end >= 0)
                rest.truncate(end);
            bool isNumber = false;
            const int theme = rest.trimmed().toInt(&isNumber);
            if (isNumber)
                inserted << CreateSermonXref(Lines, theme + ThemeCodeBase, NoteNmbr, Row);
        }
    }
    // Inserting from last to first at one row keeps the order and pushes the old line down: three
    // lines inserted at row 4 take rows 4 to 6, and the old line, now at 7, is removed.
    for (qsizetype i = inserted.size() - 1; i >= 0; --i)
        Lines.insert(Row, inserted[i]);
    Lines.removeAt(Row + int(inserted.size()));
}

void CreateSermonLink(QStringList &Lines, int SelStart, int NoteNmbr)
{
    const QString path = ControlFile(QStringLiteral("SpIndex.Txt"));
    QStringList index;
    if (!ReadIndexFile(path, index)) {
        WinSys::StartupLog(QStringLiteral("CreateSermonLink File Not Found <") + path + u'>');
        return;
    }
    int column = 1, row = 0;
    MbCntrl::MapSelStart2ColumnRow(Lines, SelStart, column, row);
    if (row < 0 || row >= Lines.size())
        return;
    const QString line = Lines[row];
    // The number at the caret, or the one the caret stands just after.
    const auto isToken = [&line](int i) { return i >= 0 && i < line.size() && UniCode::IsTokenCharacter(line[i]); };
    // The column counts from 1, string positions from 0.
    int first = column - 1;
    if (!isToken(first))
        --first;
    if (!isToken(first))
        return;
    while (isToken(first - 1))
        --first;
    int last = first;
    while (isToken(last))
        ++last;
    QString token = line.mid(first, last - first);
    bool isNumber = false;
    int number = token.toInt(&isNumber);
    if (!isNumber) {
        // One trailing character that is not a digit is tolerated. As token itself is shortened,
        // the replacement below leaves that character standing after the link.
        token.chop(1);
        number = token.toInt(&isNumber);
        if (!isNumber)
            return;
    }
    // A number within the index's line count is always read as a sermon number. Above it, one too
    // small to be a theme code comes back from CreateSermonXref as the unchanged line.
    if (number < 1 || number > index.size()) {
        if (number == AllThemesCode)
            CreateSermonXrefs(Lines, NoteNmbr, row);
        else
            Lines[row] = CreateSermonXref(Lines, number, NoteNmbr, row);
        return;
    }
    // A sermon's number only approximates its row, so a window around it is searched: number 100
    // looks at rows 85 to 105, as far as the index reaches.
    const int from = std::max(0, number - 15);
    const int to = std::min(number + 5, int(index.size()) - 1);
    for (int i = from; i <= to; ++i) {
        if (DllMisc::Token(index[i], 1) != token)
            continue;
        const QString link = QStringLiteral("{\\\\See Spurgeon_Sermons No. ") + token + QStringLiteral(", “") +
                             TitleForLink(DllMisc::Token(index[i], 5)) + QStringLiteral("” ") + QString::number(i + 2) +
                             QStringLiteral("\\\\}");
        Lines[row].replace(first, token.size(), link);
        return;
    }
    WinSys::StartupLog(QStringLiteral("CreateSermonLink Sermon No. Not Found <") + QString::number(number) + u'>');
}

} // namespace SermonFormat
