/*
 * Turns the lines of a desktop file into a TDesktop record and back. ReadDesktop first drops
 * obsolete lines and repairs short colour lists, then a one-use TReader looks each remaining line
 * up, as a whole-line flag or by its keyword, and the handler found fills the record; a damaged
 * value stops it by an exception that ReadDesktop turns into fields of the result. WriteDesktop
 * emits the same texts, so a spelling in the writer and in the reader's tables must change
 * together. The order of lines matters: the saved screen has to come before the sizes scaled by
 * it, and a window joins the record at its end line. LoadDesktopLines and SaveDesktopLines move
 * plain lines to and from disk without interpreting them.
 */
#include "shell/DesktopFile.h"

#include "core/Colours.h"
#include "core/IOLibSignal.h"
#include "core/KeyRtns.h"
#include "core/Msgs.h"
#include "core/StrngLstFiles.h"
#include "platform/StringList.h"
#include "textwin/TileGeometry.h"

#include <QHash>

#include <functional>
#include <limits>

namespace DesktopFile {

// The position of a name is its TNoteType value: NoteTypeToStr indexes with the type and
// StrToNoteType casts the found index back. Moving an entry changes what existing files mean.
const std::array<QString, TNoteTypeCount> NoteTypeNames = {
    QStringLiteral("ntGRK"), QStringLiteral("ntHEB"), QStringLiteral("ntTPC"), QStringLiteral("ntIMG"),
    QStringLiteral("ntNTS"), QStringLiteral("ntVSN"), QStringLiteral("ntMMP"), QStringLiteral("ntSSP"),
    QStringLiteral("ntWWW"), QStringLiteral("ntDoc"), QStringLiteral("ntLAT"), QStringLiteral("ntPPC"),
    QStringLiteral("ntADB"), QStringLiteral("ntWine"), QStringLiteral("ntLCK"), QStringLiteral("nt???")};

namespace {

// Indexed by TChildType in both directions, so the order has to follow that enum.
const std::array<QString, 5> FormIdNames = {QStringLiteral("ctXRF"), QStringLiteral("ctSCH"), QStringLiteral("ctVSN"),
                                            QStringLiteral("ctNTS"), QStringLiteral("ctIMG")};

// The position is the TCustomCascadeCode: the reader casts the index of the matching name and the
// writer indexes with the code.
const std::array<QString, 9> &CascadeNames = TileGeometry::CustomCascadeNames();

const std::array<QString, kDefaultDirectoryCount> DirectoryNames = {
    QStringLiteral("UDPath"), QStringLiteral("BackupRestore"), QStringLiteral("NoteImportExport"),
    QStringLiteral("EditText"), QStringLiteral("EditNote")};

// The keyword of each note type's selected-module lines, in the writer's order.
struct TSelectedKey {
    // Also the index into TDesktop::SelectedModules.
    TNoteType Type;
    // Holds the "=" too, because Dispatch looks keywords up with their "=" and the writer puts the
    // value right behind this text.
    const char *Key;
};
const std::array<TSelectedKey, kSelectedTypes> SelectedKeys = {{{VSN, "Versions="},
                                                                 {NTS, "Notes="},
                                                                 {GRK, "GreekLexicon="},
                                                                 {HEB, "HebrewLexicon="},
                                                                 {TPC, "Topics="},
                                                                 {IMG, "Images="}}};

// The position is the TBackupCompression value, for reading and writing alike.
const std::array<QString, 3> BackupWords = {QStringLiteral("On"), QStringLiteral("Off"), QStringLiteral("Internet")};

const QString KeyBoardHeader = QStringLiteral("[KeyBoard Stack]");
// Opens a window's block, but only ChildEnd adds the window to the record: a block cut off before
// its end line is dropped.
const QString ChildHeader = QStringLiteral("[MdiChild Form]");
const QString ChildEnd = QStringLiteral("[MdiChild End]");
const QString VerseListHeader = QStringLiteral("[Mdi Verse List]");
const QString TopicHeader = QStringLiteral("[Mdi Topic Stack]");

// Strict decimal int32: blanks around the number and one leading sign are accepted. Empty text, a
// sign alone, any other character ("12a", "1 2") and a value out of range give nullopt, so callers
// can tell bad text from a real 0.
std::optional<int32_t> ParseInt(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // The index of the first digit: 1 behind a sign, else 0. Text that ends there is a sign
    // without digits.
    int start = (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) ? 1 : 0;
    if (start == t.size())
        return std::nullopt;
    qint64 value = 0;
    for (int i = start; i < t.size(); ++i) {
        if (t[i] < QLatin1Char('0') || t[i] > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (t[i].unicode() - '0');
        // One more than the maximum passes here because "-2147483648" has the digits 2147483648;
        // the check after the sign is applied refuses the same digits without a minus. Stopping
        // this early also keeps the 64-bit value from overflowing on long digit strings.
        if (value > qint64(std::numeric_limits<int32_t>::max()) + 1)
            return std::nullopt;
    }
    if (t[0] == QLatin1Char('-'))
        value = -value;
    if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min())
        return std::nullopt;
    return int32_t(value);
}

// Turns the SystemError of ImportColour into nullopt, so a bad colour costs only its own line and
// does not end the reading of the desktop.
std::optional<TColor> ParseColour(const QString &text)
{
    try {
        return Colours::ImportColour(text);
    } catch (const SystemError &) {
        return std::nullopt;
    }
}

} // namespace

// ---------------------------------------------------------------- conversions

QString NoteTypeToStr(TNoteType noteType) { return NoteTypeNames[noteType < TNoteTypeCount ? noteType : ntUndefined]; }

// Compares exactly, case included. ntUndefined for an unknown name is what makes
// StrToNoteTypeInternal go on and try the text as a number.
TNoteType StrToNoteType(const QString &name)
{
    for (int i = 0; i < TNoteTypeCount; ++i)
        if (name == NoteTypeNames[i])
            return TNoteType(i);
    return ntUndefined;
}

// Expects a line with its "=", since the value is taken by GetModifier; the reader, which holds
// only the value, passes "=" + value. A type name is tried first, then a number.
TNoteType StrToNoteTypeInternal(const QString &line)
{
    const QString value = GetModifier(line);
    const TNoteType named = StrToNoteType(value);
    if (named != ntUndefined)
        return named;
    const auto number = ParseInt(value);
    if (!number)
        return ntUndefined;
    // 0 to 4 are the enum values themselves, so "NoteType=3" gives the type written as ntIMG.
    if (*number >= 0 && *number <= 4)
        return TNoteType(*number);
    // Three numbers fall together on VSN: 5, 6 and 7 cannot be told apart afterwards and are
    // written back as a name.
    if (*number >= 5 && *number <= 7)
        return VSN;
    return ntUndefined;
}

// A kind beyond ctIMG is written as ctVSN instead of indexing past the table.
QString FormIdToStr(TChildType kind) { return FormIdNames[kind <= ctIMG ? kind : ctVSN]; }

// Like StrToNoteTypeInternal it needs the "=" in its argument. An unknown kind gives nullopt,
// which the reader treats as damage, while an unknown note type merely becomes ntUndefined.
std::optional<TChildType> StrToFormId(const QString &line)
{
    const QString value = GetModifier(line);
    for (int i = 0; i < int(FormIdNames.size()); ++i)
        if (value == FormIdNames[i])
            return TChildType(i);
    // The numbers are not the enum values and need this table: "FormId=5" is ctVSN, "FormId=3" is
    // ctIMG. Text that is no number becomes -1, which has no case and ends in the default.
    switch (ParseInt(value).value_or(-1)) {
    case 3: return ctIMG;
    case 4: return ctNTS;
    case 5: return ctVSN;
    case 6: return ctXRF;
    case 7: return ctSCH;
    default: return std::nullopt;
    }
}

// Only the complete name is replaced, in any case: "greek" becomes "GrkEng", while "Greek2" comes
// back unchanged.
QString RemoveAliasNames(const QString &name)
{
    static const std::array<std::pair<QString, QString>, 3> aliases = {{{QStringLiteral("Greek"), QStringLiteral("GrkEng")},
                                                                        {QStringLiteral("Hebrew"), QStringLiteral("HebEng")},
                                                                        {QStringLiteral("Topics"), QStringLiteral("TpcEng")}}};
    for (const auto &[old, current] : aliases)
        if (name.compare(old, Qt::CaseInsensitive) == 0)
            return current;
    return name;
}

// The elements are written as they stand, the count in element 0 included: {2, 5, 9} gives "2 5
// 9". An empty list is written as "0", a count of nothing, so the line still has a value.
QString VerseListToStr(const TVerseListArray &list)
{
    if (list.isEmpty())
        return QStringLiteral("0");
    QStringList parts;
    parts.reserve(list.size());
    for (int32_t value : list)
        parts << QString::number(value);
    return parts.join(QLatin1Char(' '));
}

// The reverse of VerseListToStr. One bad token refuses the whole list, because a dropped element
// would no longer fit the count in front. Empty text gives {0}; so an empty list comes back with
// one element after a round trip. The count is not compared with the number of elements.
std::optional<TVerseListArray> StrToVerseList(const QString &text)
{
    TVerseListArray list;
    for (const QString &token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const auto value = ParseInt(token);
        if (!value)
            return std::nullopt;
        list.append(*value);
    }
    if (list.isEmpty())
        list.append(0);
    return list;
}

// The position in the line stands for the window type, so the order has to remain that of
// TWindowTypes.
QString EnvPutColours(const TColourTypes &colours)
{
    QStringList parts;
    for (TColor colour : colours)
        parts << Colours::ExportColour(colour);
    return parts.join(QLatin1Char(' '));
}

// Gives nullopt for too few colours or for one that cannot be read; the list is taken whole or not
// at all. Parts beyond TWindowTypesCount are converted too and returned, so the result can be
// longer than the count.
std::optional<QList<TColor>> EnvGetColours(const QString &text)
{
    // Empty parts are kept on purpose: skipping them would move each later colour to the window
    // type before its own. A blank at the front gives an empty first part, which has no colour
    // before it and becomes 0.
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() < TWindowTypesCount)
        return std::nullopt;
    QList<TColor> colours;
    for (const QString &part : parts) {
        if (part.isEmpty()) {
            // A missing colour between two takes the one before it.
            colours.append(colours.isEmpty() ? TColor(0) : colours.last());
            continue;
        }
        const auto colour = ParseColour(part);
        if (!colour)
            return std::nullopt;
        colours.append(*colour);
    }
    return colours;
}

// Keeps the "=", so "Left=5" gives "Left=" and "Left" gives "Left"; Dispatch needs the difference.
QString GetKeyWord(const QString &line)
{
    const int eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? line : line.left(eq + 1);
}

// Only the first "=" divides the line, so a value may contain more of them: "SearchText=a=b" gives
// "a=b".
QString GetModifier(const QString &line)
{
    const int eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.mid(eq + 1);
}

// A line without "=" has an empty value and therefore gives nullopt, just like a value that is no
// number.
std::optional<int32_t> EnvNumber(const QString &line) { return ParseInt(GetModifier(line)); }

// A prefix test, case included: pass the keyword with its "=", or "Icon" would be found in
// "IconSize=16".
bool IsKeywordDefined(const TStringList &lines, const QString &keyword)
{
    for (int i = 0; i < lines.Count(); ++i)
        if (lines[i].startsWith(keyword))
            return true;
    return false;
}

// The same prefix test for a QStringList, with the same need for the "=" in the keyword.
bool IsKeywordDefined(const QStringList &lines, const QString &keyword)
{
    for (const QString &line : lines)
        if (line.startsWith(keyword))
            return true;
    return false;
}

// These are prefixes, not whole keywords. "Font" alone removes any line starting with it, whereas
// "BasicEditor=Y" leaves "BasicEditor=N" in place. A new keyword must not begin with an entry of
// this list, or its lines disappear before the reader sees them.
const std::array<QString, 62> ObsoleteKeys = {
    QStringLiteral("BackupRestoreSelectionDate="), QStringLiteral("BackupSelectionDate="), QStringLiteral("BasicEditor=Y"),
    QStringLiteral("CallerForm="), QStringLiteral("EditorAutoMemoryStickSave=T"), QStringLiteral("EditorFont"),
    QStringLiteral("EditorFontCharSet="), QStringLiteral("EditorFontName="), QStringLiteral("EditorFontSize="),
    QStringLiteral("EditorFontBold=T"), QStringLiteral("EditorFontItalic=T"), QStringLiteral("EditorFontStrikeOut=T"),
    QStringLiteral("EditorFontUnderline=T"), QStringLiteral("EditorMaximumMemoLines="), QStringLiteral("EditorRightMargin="),
    QStringLiteral("EditorShowRightMargin=Y"), QStringLiteral("EditorTabSize="), QStringLiteral("FixedFont"),
    QStringLiteral("FixedFontCharSet="), QStringLiteral("FixedFontName="), QStringLiteral("FixedFontSize="),
    QStringLiteral("PrinterFixedFontCharSet="), QStringLiteral("PrinterFixedFontName="),
    QStringLiteral("FloatingWindowFontSize="), QStringLiteral("Font"), QStringLiteral("FontCharSet="),
    QStringLiteral("FontName="), QStringLiteral("FontSize="), QStringLiteral("FontBold=T"), QStringLiteral("FontItalic=T"),
    QStringLiteral("FontStrikeOut=T"), QStringLiteral("FontUnderline=T"), QStringLiteral("ProgramVersion="),
    QStringLiteral("Printer="), QStringLiteral("PrintInColour=T"), QStringLiteral("PrinterFixedFontSize="),
    QStringLiteral("PrinterFontCharSet="), QStringLiteral("PrinterFontName="), QStringLiteral("PrinterFontSize="),
    QStringLiteral("PrinterFontBold=T"), QStringLiteral("PrinterFontItalic=T"), QStringLiteral("PrinterFontStrikeOut=T"),
    QStringLiteral("PrinterFontUnderline=T"), QStringLiteral("PrinterIndex="), QStringLiteral("PrinterLeftMargin="),
    QStringLiteral("PrinterLineSize="), QStringLiteral("PrinterLineSpacing="), QStringLiteral("PrinterModules="),
    QStringLiteral("PrinterOutput="), QStringLiteral("PrinterOutputFile="), QStringLiteral("PrinterPageSize="),
    QStringLiteral("PrinterTopMargin="), QStringLiteral("ScreenReaderMode=Y"), QStringLiteral("Standard="),
    QStringLiteral("StandardFontCharSet="), QStringLiteral("StandardFontName="), QStringLiteral("StandardFontSize="),
    QStringLiteral("StandardFontBold=T"), QStringLiteral("StandardFontItalic=T"), QStringLiteral("StandardFontStrikeOut=T"),
    QStringLiteral("StandardFontUnderline=T"), QStringLiteral("TranslateNotes=F")};

// Tests a trimmed copy, so blanks in front of a keyword do not protect a line. The result tells
// the caller whether the list changed and is worth writing.
bool DeleteObsoleteItems(QStringList &lines)
{
    bool removed = false;
    // Runs from the end, so a removal shifts only lines that were already tested.
    for (int i = lines.size() - 1; i >= 0; --i) {
        const QString line = lines[i].trimmed();
        for (const QString &key : ObsoleteKeys)
            if (line.startsWith(key)) {
                // After the removal the index names another line, so the key loop must end at
                // once; the copy in line belongs to the removed one.
                lines.removeAt(i);
                removed = true;
                break;
            }
    }
    return removed;
}

// Completes colour lists that are exactly one colour short by putting the default tab colour in at
// wcTab. It has to run before the reader, because EnvGetColours refuses a list with fewer than
// TWindowTypesCount colours and the desktop would lose all colours of that line.
void FixDesktop(QStringList &lines)
{
    struct TList {
        const char *Key;
        int Which; // 0 text, 1 highlight, 2 background
    };
    for (const TList &list : {TList{"BackgroundColour=", 2}, TList{"HighlightColour=", 1}, TList{"TextColour=", 0}}) {
        const QString key = QLatin1String(list.Key);
        for (QString &line : lines) {
            if (!line.startsWith(key))
                continue;
            QStringList parts = GetModifier(line).split(QLatin1Char(' '));
            // A list of any other length stays untouched: only with one colour missing is it taken
            // that the tab's is the absent one.
            if (parts.size() == TWindowTypesCount - 1) {
                TColor text = 0, highlight = 0, background = 0;
                Colours::GetDefaultColours(text, highlight, background, wcTab);
                const TColor tab = list.Which == 0 ? text : list.Which == 1 ? highlight : background;
                // Inserting, not appending, puts the colour at the index the reader uses for tabs.
                parts.insert(wcTab, Colours::ExportColour(tab));
                line = key + parts.join(QLatin1Char(' '));
            }
            // Only the first line with this keyword is looked at, whether it was changed or not.
            break;
        }
    }
}

// Gives a new record usable colours for each window type, since a colour line may be absent or
// refused and then leaves these in place. "-1" is also the text the writer puts for an empty
// DefaultNotes entry.
TDesktop::TDesktop()
{
    for (int k = 0; k < TWindowTypesCount; ++k)
        Colours::GetDefaultColours(TextColours[k], HighlightColours[k], BackgroundColours[k], TWindowTypes(k));
    DefaultNotes.fill(QStringLiteral("-1"));
}

// The text for one entry of the reader's Invalid list: "Foo=1" gives Invalid
// KeyWord="Foo="**"Foo=1" (ignored).
QString InvalidKeywordText(const QString &line)
{
    return QStringLiteral("Invalid KeyWord=\"") + GetKeyWord(line) + QStringLiteral("\"**\"") + line +
           QStringLiteral("\" (ignored)");
}

// Looks at the first line only, so a desktop can be ranked without reading it all; the writer must
// therefore keep "RunNumber=" at the top. 10 is the length of that keyword. An empty file, another
// first line or a bad number gives -1.
int32_t RunNumberOf(const QStringList &lines)
{
    if (lines.isEmpty() || !lines[0].startsWith(QLatin1String("RunNumber=")))
        return -1;
    return ParseInt(lines[0].mid(10)).value_or(-1);
}

// Replaces the first such line wherever it stands and adds none when there is none, so a list
// without the line comes back unchanged.
void EnvDeskTopSetRunNumber(QStringList &lines, int32_t runNumber)
{
    for (QString &line : lines)
        if (line.startsWith(QLatin1String("RunNumber="))) {
            line = QStringLiteral("RunNumber=") + QString::number(runNumber);
            return;
        }
}

// ------------------------------------------------------------------- reading

namespace {

// Thrown inside the reader only, caught by ReadDesktop: the line is damaged.
struct TDamage {
    // Becomes TReadResult::Error.
    QString Error;
};

// Reads one desktop and is then used up, as its counters and flags are not reset. The handlers
// hold this object's address and those of its members, so it must not be copied or moved once
// Build has run. Context and result are kept by reference and have to outlive it.
class TReader {
public:
    // d_ is the record inside the result, so what was read before a damage stays there.
    TReader(const TReadContext &context, TReadResult &result) : context_(context), result_(result), d_(result.Desktop) {}

    // Takes empty lines, section headers and keyword lines in that order. Section may move index_
    // forward over lines it has used up, which is why the loop runs on the member.
    void Read(const QStringList &lines)
    {
        for (index_ = 0; index_ < lines.size(); ++index_) {
            const QString &line = lines[index_];
            // Kept for handlers, which receive only the value but may have to report the whole
            // line.
            line_ = line;
            if (line.isEmpty())
                continue;
            if (line.startsWith(QLatin1Char('['))) {
                Section(lines);
                continue;
            }
            // An unknown line is noted and passed over, so one foreign line does not cost the
            // desktop; only a bad value of a known keyword ends the reading.
            if (!Dispatch(line))
                result_.Invalid.append({index_ + 1, line});
            // Set by the "HighlightColour=" handler when the main window is not loaded yet. The
            // rest of the lines, windows included, stays unread, and StoppedAtHighlight tells the
            // caller so.
            if (stop_) {
                result_.StoppedAtHighlight = true;
                return;
            }
        }
        // The size counts only together with the line that sets IconSizeSet: "IconSize=32" alone
        // ends up as 16.
        if (!d_.IconSizeSet)
            d_.IconSize = 16;
    }

    // Counted from 1 in the list given to Read. It still names the failing line after a damage,
    // because the exception leaves index_ where it was.
    int Line() const { return index_ + 1; }

private:
    using THandler = std::function<void(const QString &value)>;

    const TReadContext &context_;
    TScreenArea now_;   // the monitor the desktop is placed on, once "ScreenWidth=" is read
    TReadResult &result_;
    TDesktop &d_;
    int index_ = 0;
    QString line_;
    bool stop_ = false;
    // True from the "ScreenWidth=" line on; before it Place has no monitor to move an edge to.
    bool screenFixed_ = false;
    bool vlStarted_ = false; // the first "VL=" of a block replaces the empty list
    // The number of "DefaultNotes=" lines met so far, which is the index for the next one.
    int defaultNotes_ = 0;
    // The description being filled. It is copied into the record at the end line and then reset,
    // but stays the same object because the handlers point into it.
    TDesktopWindow window_;
    // The entry that topic lines go to, or null. It points into topicsRead_, so it must be taken
    // again after each append, which may move the elements.
    TDesktopTopic *topic_ = nullptr;
    QList<TDesktopTopic> topicsRead_; // newest first, as written
    // Keyed by the complete line, value included.
    QHash<QString, std::function<void()>> flags_;
    // Keyed by the keyword with its "=".
    QHash<QString, THandler> keys_;

    [[noreturn]] void Damage(const QString &what) { throw TDamage{what}; }

    // The strict way to a number: text that ParseInt refuses damages the desktop instead of
    // counting as 0.
    int32_t Number(const QString &value)
    {
        const auto number = ParseInt(value);
        if (!number)
            Damage(QStringLiteral("not a number: ") + value);
        return *number;
    }

    // Factor is a percentage: 800 at 150 gives 1200, and 333 at 50 gives 166, as the fraction is
    // cut off. The product is formed in 64 bits and has to fit 32 before the division, so at 100 a
    // value above 21474836 already counts as damage.
    int32_t Scale(int32_t value, int32_t factor)
    {
        const qint64 product = qint64(value) * factor;
        if (product > std::numeric_limits<int32_t>::max() || product < std::numeric_limits<int32_t>::min())
            Damage(QStringLiteral("value out of range: ") + QString::number(value));
        return int32_t(product / 100);
    }
    // ReSizeX and ReSizeY get new values only in FixScreen, so lines before "ScreenWidth=" are
    // scaled with the factors the result started with.
    int32_t ScaleX(int32_t value) { return Scale(value, result_.ReSizeX); }
    int32_t ScaleY(int32_t value) { return Scale(value, result_.ReSizeY); }
    // The main window's edge, saved at Value on a monitor whose work area
    // starts at SavedOrigin, on the monitor now_ (starting at NowOrigin):
    // kept inside it and scaled from its start, so a window of a monitor
    // to the right or below lands on the one it goes to.
    int32_t Place(int32_t value, int32_t savedOrigin, int32_t nowOrigin, int32_t (TReader::*scale)(int32_t))
    {
        // Without a monitor to place on, the value is only scaled, with no shift of its origin.
        if (!screenFixed_ || now_.Width <= 0)
            return (this->*scale)(value);
        // With no usable saved area there is no start to measure from; the edge is only kept from
        // lying before the start of the monitor.
        if (d_.Screen.Width <= 0 || d_.Screen.Height <= 0)
            return (this->*scale)(std::max(value, nowOrigin));
        // The distance from the saved monitor's start, with an edge outside it counted as 0.
        // Example: 2020 saved on a monitor starting at 1920 is 100; at 50 percent on a monitor
        // starting at 0 it lands at 50.
        const qint64 offset = std::clamp<qint64>(qint64(value) - savedOrigin, 0, std::numeric_limits<int32_t>::max());
        const qint64 placed = qint64(nowOrigin) + (this->*scale)(int32_t(offset));
        // The sum of origin and offset may leave the 32-bit range, so it is limited before the
        // cast.
        return int32_t(std::clamp<qint64>(placed, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    }

    // Handles a header line and leaves index_ on the last line it used, from which the loop in
    // Read goes on. Headers are compared whole, so one with a blank behind it is not recognised.
    void Section(const QStringList &lines)
    {
        const QString &line = lines[index_];
        if (line == KeyBoardHeader) {
            // The line after the header is skipped unread; the section ends
            // at the first empty line after it.
            int i = index_ + 2;
            // The three characters behind "KeyEntry=" name the key; an entry whose key is unknown
            // is dropped without being listed as invalid. Lines are stored complete, keyword
            // included, so the writer can put them out unchanged.
            for (; i < lines.size() && !lines[i].isEmpty(); ++i)
                if (lines[i].startsWith(QLatin1String("KeyEntry=")) &&
                    KeyRtns::StrToKeyType(lines[i].mid(9, 3)) != ksNil)
                    d_.KeyEntries.append(lines[i]);
            // This is the empty line that ends the section, or a place past the last line, which
            // ends the loop in Read.
            index_ = i;
        } else if (line == ChildHeader) {
            StartWindow();
        } else if (line == ChildEnd) {
            if (!d_.IconSizeSet)
                d_.IconSize = 16;
            // The file has the newest topic first and the record the oldest first: C, B, A in the
            // file become A, B, C here. WriteWindow turns them round again.
            for (auto it = topicsRead_.rbegin(); it != topicsRead_.rend(); ++it)
                window_.Topics.append(*it);
            d_.Windows.append(window_);
            StartWindow();
        }
        // "[Mdi Verse List]", "[Mdi Topic Stack]" and any other section
        // header: their lines are told apart by their own keywords.
    }

    // A new description keeps only the kind of the one before.
    void StartWindow()
    {
        TDesktopWindow fresh;
        fresh.FormId = window_.FormId;
        // Assigned, not created anew, because the handlers built once refer to the members of this
        // very object.
        window_ = fresh;
        topicsRead_.clear();
        // The pointer went stale when topicsRead_ was cleared.
        topic_ = nullptr;
        vlStarted_ = false;
    }

    // Tries the line as a flag first, then its keyword. A flag is known only with the value
    // registered for it: "ShowHints=F" is found, while "ShowHints=T" matches neither table,
    // returns false and is listed as invalid.
    bool Dispatch(const QString &line)
    {
        // The tables are filled at the first line that needs them, once for each reader.
        if (flags_.isEmpty())
            Build();
        if (const auto flag = flags_.constFind(line); flag != flags_.constEnd()) {
            (*flag)();
            return true;
        }
        const QString keyword = GetKeyWord(line);
        // GetKeyWord returns the whole line both when it has no "=" and when "=" is its last
        // character. The second case, such as "SearchModules=", must go on to its handler with an
        // empty value.
        if (keyword.size() == line.size() && !line.endsWith(QLatin1Char('=')))
            return false; // no "=": only whole-line flags
        const auto key = keys_.constFind(keyword);
        if (key == keys_.constEnd())
            return false;
        (*key)(GetModifier(line));
        return true;
    }

    // Creates an entry when a topic line comes before any "TopicLang=", so its value is kept
    // rather than written through a null pointer.
    TDesktopTopic &Topic()
    {
        if (!topic_) {
            topicsRead_.append(TDesktopTopic{});
            topic_ = &topicsRead_.last();
        }
        return *topic_;
    }

    // Picks the monitor and works out the scale factors. It runs at "ScreenWidth=", so the height,
    // left and top of the saved screen must have been read by then, and lines with sizes must
    // follow; the writer keeps that order.
    void FixScreen()
    {
        screenFixed_ = true;
        now_ = PlacementScreen(d_.Screen, context_);
        const TScreenArea &now = now_;
        if (now.Width <= 0 || now.Height <= 0 || d_.Screen == now)
            return;
        // Also keeps the divisions below from dividing by zero.
        if (d_.Screen.Width <= 0 || d_.Screen.Height <= 0)
            return; // a saved area of nothing cannot give a factor
        // For a maximized main window the factors stay as they are, though now_ is set and Place
        // still moves edges to that monitor.
        if (context_.MainWindowMaximized)
            return;
        // Whole percent, cut off: 1280 now against 1600 saved gives 80, and 1366 against 1920
        // gives 71. The 64-bit product avoids an overflow.
        result_.ReSizeX = int32_t(qint64(now.Width) * 100 / d_.Screen.Width);
        result_.ReSizeY = int32_t(qint64(now.Height) * 100 / d_.Screen.Height);
    }

    // A refused list is no damage: the colours already in the record stay, by default those from
    // the TDesktop constructor. Colours beyond wcTab are ignored.
    void Colours(TColourTypes &target, const QString &value)
    {
        const auto colours = EnvGetColours(value);
        if (!colours)
            return;
        for (int k = 0; k <= wcTab; ++k)
            target[k] = (*colours)[k];
    }

    // Fills both tables. The handlers run after this method has ended, so they may refer to
    // members, also through d and w, but must copy plain locals such as type and field. The table
    // is one hash per kind, so registering a text twice silently replaces the first handler.
    void Build()
    {
        auto flag = [this](const char *line, std::function<void()> set) { flags_.insert(QLatin1String(line), std::move(set)); };
        auto key = [this](const char *keyword, THandler handler) { keys_.insert(QLatin1String(keyword), std::move(handler)); };
        auto number = [this](int32_t &target) { return [this, &target](const QString &v) { target = Number(v); }; };
        auto text = [](QString &target) { return [&target](const QString &v) { target = v; }; };
        TDesktop &d = d_;
        TDesktopWindow &w = window_;

        key("RunNumber=", number(d.RunNumber));
        key("DeskTop=", text(d.Title));
        key("ClientOriginYNonMidFormAdjust=", number(d.ClientOriginYNonMidFormAdjust));
        flag("MdiSyncFlg=T", [&] { d.MdiSyncFlg = true; });
        flag("PowerUser=Y", [&] { d.PowerUser = true; });
        flag("Sockets=Y", [&] { d.Sockets = true; });
        flag("Windows=Cascade", [&] { d.WinState = wsCascade; });
        flag("Windows=Horizontal", [&] { d.WinState = wsHorizontal; });
        flag("Windows=Vertical", [&] { d.WinState = wsVertical; });
        // The keyword here is "Window=", unlike its neighbours. WinStateLine writes the same
        // spelling, and the two have to agree.
        flag("Window=VerticalHorizontal", [&] { d.WinState = wsVerticalHorizontal; });
        flag("Windows=KYVStyle", [&] { d.WinState = wsKyvStyle; });
        flag("Windows=SingleWindow", [&] { d.WinState = wsSingleWindow; });
        flag("Windows=CustomCascade", [&] { d.WinState = wsCustomCascade; });
        flag("Windows=Default", [&] { d.WinState = wsDefault; });
        key("ScreenHeight=", number(d.Screen.Height));
        key("ScreenLeft=", number(d.Screen.Left));
        key("ScreenTop=", number(d.Screen.Top));
        key("ScreenWidth=", [&](const QString &v) {
            d.Screen.Width = Number(v);
            FixScreen();
        });
        flag("DeskTopWindowState=Maximized", [&] { d.MainMaximized = true; });
        flag("DeskTopWindowState=Normal", [&] { d.MainMaximized = false; });
        // Both edges of the main window go through Place, since they depend on where the monitor
        // lies; widths and heights need only the factor.
        key("MdiTop=", [&](const QString &v) { d.MdiTop = Place(Number(v), d.Screen.Top, now_.Top, &TReader::ScaleY); });
        key("MdiLeft=", [&](const QString &v) { d.MdiLeft = Place(Number(v), d.Screen.Left, now_.Left, &TReader::ScaleX); });
        key("MdiWidth=", [&](const QString &v) {
            d.MdiWidth = ScaleX(Number(v));
            // Lets others tell a file that gives a width from one that has no such line.
            d.HasMdiWidth = true;
        });
        key("MdiHeight=", [&](const QString &v) { d.MdiHeight = ScaleY(Number(v)); });
        key("DefaultHeight=", [&](const QString &v) { d.DefaultHeight = ScaleY(Number(v)); });
        key("KyvStyleHeight=", [&](const QString &v) { d.KyvStyleHeight = ScaleY(Number(v)); });
        key("KyvStyleWidth=", [&](const QString &v) { d.KyvStyleWidth = ScaleX(Number(v)); });
        key("KyvStyleNoteWidth=", [&](const QString &v) { d.KyvStyleNoteWidth = ScaleX(Number(v)); });
        key("DefaultDirectory=", [&](const QString &v) {
            // Two quoted folders split into empty, first, blank, second, empty: folder 0 is part 1
            // and folder 1 is part 3. Folders missing at the end become empty.
            const QStringList parts = v.split(QLatin1Char('"'));
            // Quoted tokens sit at the odd places of the split.
            for (int i = 0; i < kDefaultDirectoryCount; ++i)
                d.DefaultDirectories[i] = 2 * i + 1 < parts.size() ? parts[2 * i + 1] : QString();
        });
        key("WindowTabModule=", [&](const QString &v) { d.WindowTabModules.append(v); });
        flag("MultiLineTabs=T", [&] { d.MultiLineTabs = true; });
        flag("ReverseHebrewText=T", [&] { d.ReverseHebrewText = true; });
        flag("ShowHints=F", [&] { d.ShowHints = false; });
        flag("ShowToolBar=F", [&] { d.ShowToolBar = false; });
        flag("ShowWindowsToolBar=F", [&] { d.ShowWindowsToolBar = false; });
        flag("ShowStatusLine=F", [&] { d.ShowStatusLine = false; });
        flag("WordWrap=F", [&] { d.WordWrap = false; });
        flag("AutomaticPasteIntoWordProcessor=F", [&] { d.AutomaticPasteIntoWordProcessor = false; });
        flag("FloatingWindowWordLookup=F", [&] { d.FloatingWindowWordLookup = false; });
        key("DictionaryWidth=", number(d.DictionaryWidth));
        flag("ShowTabs=F", [&] { d.ShowTabs = false; });
        flag("CopyIncludeVerseNumbers=Y", [&] { d.CopyIncludeVerseNumbers = true; });
        flag("CopyRTFMode=N", [&] { d.CopyRTFMode = false; });
        flag("NewWindowFlg=T", [&] { d.NewWindowFlg = true; });
        flag("OpenAssociatedResources=T", [&] { d.OpenAssociatedResources = true; });
        key("IconSize=", [&](const QString &v) {
            d.IconSize = Number(v);
            if (d.IconSize == 24)
                d.IconSize = 16;
        });
        // Without this line the size read is replaced by 16, at the end of a window or of the
        // file; the writer always adds it.
        flag("InitializeToolBarInconSize=T", [&] { d.IconSizeSet = true; });
        flag("ProjectorMode=T", [&] { d.ProjectorMode = true; });
        flag("IconToolBar=T", [&] { d.IconToolBar = true; });
        flag("SearchForWords=T", [&] { d.SearchForWords = true; });
        flag("SearchShowBiblesOnly=T", [&] { d.SearchShowBiblesOnly = true; });
        key("SearchModules=", [&](const QString &v) {
            // Splitting empty text would give one empty item instead of none.
            d.SearchModules = v.isEmpty() ? QStringList() : v.split(QLatin1Char('\\'));
        });
        flag("ShowAlternateVersions=F", [&] { d.ShowAlternateVersions = false; });
        // Element 0 holds the count and is renewed with each line: "UL=5" and "UL=9" build {2, 5,
        // 9}. The count itself has no line in the file.
        key("UL=", [&](const QString &v) {
            if (d.UserVerseList.isEmpty())
                d.UserVerseList.append(0);
            d.UserVerseList.append(Number(v));
            d.UserVerseList[0] = int32_t(d.UserVerseList.size() - 1);
        });
        // Starts a new button; the other "Function..." lines fill the last one started, so they
        // have to follow it.
        key("FunctionKey=", [&](const QString &v) { d.Buttons.append(TDesktopButton{v, {}, {}, {}, {}}); });
        // Makes the handler for one text field of the last button. A line before any
        // "FunctionKey=" is listed as invalid, because last() needs a button to exist.
        auto button = [&](QString TDesktopButton::*field) {
            // field is copied, as it would be gone when the handler runs.
            return [&, field](const QString &v) {
                if (d.Buttons.isEmpty())
                    result_.Invalid.append({index_ + 1, line_}); // no button to belong to
                else
                    d.Buttons.last().*field = v;
            };
        };
        key("FunctionShortCut=", button(&TDesktopButton::ShortCut));
        key("FunctionIcon=", button(&TDesktopButton::Icon));
        key("FunctionHypertext=", button(&TDesktopButton::Hypertext));
        key("FunctionHint=", button(&TDesktopButton::Hint));
        key("DefaultVersion=", text(d.DefaultVersion));
        key("DefaultAltVersion=", [&](const QString &v) { d.DefaultAltVersions.append(v); });
        key("DefaultDictionary=", text(d.DefaultDictionary));
        key("DefaultLibrary=", text(d.DefaultLibrary));
        flag("DefaultStrongs=T", [&] { d.DefaultOptions.Include(dbStrongs); });
        flag("DefaultFootNotes=T", [&] { d.DefaultOptions.Include(dbFootNotes); });
        flag("DefaultGrammarSymbols=T", [&] { d.DefaultOptions.Include(dbGrammarSymbols); });
        flag("DefaultVariants=T", [&] { d.DefaultOptions.Include(dbVariants); });
        flag("DefaultParagraphMode=T", [&] { d.DefaultParagraphMode = true; });
        flag("AdvancedShowPassageStyle=T", [&] { d.AdvancedShowPassageStyle = true; });
        flag("FloatingWindowLookup=F", [&] { d.FloatingWindowLookup = false; });
        key("SourcePath=", text(d.SourcePath));
        key("DestinationPath=", text(d.DestinationPath));
        key("WorkingPath=", text(d.WorkingPath));
        key("ControlPath=", text(d.ControlPath));
        key("ControlParm=", text(d.ControlParm));
        flag("UseUSSpellings=T", [&] { d.UseUSSpellings = true; });
        flag("SmartMouseMove=F", [&] { d.SmartMouseMove = false; });
        flag("FrenchVerseStyle=T", [&] { d.VerseStyle = vsFrench; });
        flag("GermanVerseStyle=T", [&] { d.VerseStyle = vsGerman; });
        flag("StandardMenuCaptions=XrefLong", [&] { d.MenuCaptions = fmXrefLong; });
        flag("StandardMenuCaptions=Y", [&] { d.MenuCaptions = fmXrefStandard; });
        flag("ShortBookNames=Y", [&] { d.MenuBookNames = fmXref; });
        flag("IgnoreNumbersFilenamesInternetAddresses=N", [&] { d.IgnoreNumbersFilenamesInternetAddresses = false; });
        // An unknown word changes nothing and is not reported.
        key("BackupCompression=", [&](const QString &v) {
            for (int i = 0; i < int(BackupWords.size()); ++i)
                if (v == BackupWords[i])
                    d.BackupCompression = TBackupCompression(i);
        });
        key("DefaultRange=", text(d.DefaultRange));
        key("TextColour=", [&](const QString &v) { Colours(d.TextColours, v); });
        key("BackgroundColour=", [&](const QString &v) { Colours(d.BackgroundColours, v); });
        key("HighlightColour=", [&](const QString &v) {
            Colours(d.HighlightColours, v);
            // This is the last of the three colour lines as the writer orders them, so an early
            // reading has all colours but none of the cascades, editor settings, bookmarks and
            // windows that come later.
            if (!context_.MainWindowLoaded)
                stop_ = true;
        });
        // The value is a cascade, then top, left, height and width. With both factors at 80, the
        // numbers 10 20 300 400 become 8, 16, 240 and 320. Tokens after the fifth are ignored.
        key("CustomCascadeDefault=", [&](const QString &v) {
            const QStringList tokens = v.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (tokens.size() < 5)
                Damage(QStringLiteral("custom cascade needs five values"));
            TDesktopCascade cascade;
            int code = -1;
            for (int i = 0; i < int(CascadeNames.size()); ++i)
                if (tokens[0] == CascadeNames[i])
                    code = i;
            // A word that is no known name has to be the code as a number; Number reports anything
            // else as damage. The range test that follows protects the cast to the enum and the
            // writer's table access.
            if (code < 0)
                code = Number(tokens[0]);
            if (code < 0 || code >= int(CascadeNames.size()))
                Damage(QStringLiteral("unknown custom cascade: ") + tokens[0]);
            cascade.Code = TCustomCascadeCode(code);
            cascade.Top = ScaleY(Number(tokens[1]));
            cascade.Left = ScaleX(Number(tokens[2]));
            cascade.Height = ScaleY(Number(tokens[3]));
            cascade.Width = ScaleX(Number(tokens[4]));
            d.CustomCascades.append(cascade);
        });
        flag("EditorWrapEditorText=F", [&] { d.EditorWrapEditorTextOff = true; });
        flag("EditorWindowMaximized=Y", [&] { d.EditorWindowMaximized = true; });
        flag("DoubleClick=Y", [&] { d.DoubleClick = true; });
        flag("DoubleClick=N", [&] { d.DoubleClick = false; });
        flag("EditorEnglishGrammarCheck=T", [&] { d.EditorEnglishGrammarCheck = true; });
        flag("EditorSearchOT=T", [&] { d.EditorSearchOT = true; });
        flag("EditorSearchNT=T", [&] { d.EditorSearchNT = true; });
        key("AstroCalendarSettings=", text(d.AstroCalendarSettings));
        key("PersonalNotesFontName=", text(d.PersonalNotesFontName));
        key("SystemSpellingDictionary=", text(d.SystemSpellingDictionary));
        key("UserSpellingDictionary=", text(d.UserSpellingDictionary));
        flag("ShowTextModulesOnly=T", [&] { d.ShowTextModulesOnly = true; });
        key("LanguageTranslateValues=", text(d.LanguageTranslateValues));
        key("VersesToClipboardSettings=", text(d.VersesToClipboardSettings));
        // The position counts: the second line fills entry 1, whatever the first one held. Lines
        // beyond kDefaultNotesCount are counted but not stored.
        key("DefaultNotes=", [&](const QString &v) {
            if (defaultNotes_ < kDefaultNotesCount)
                d.DefaultNotes[defaultNotes_] = v;
            ++defaultNotes_;
        });
        key("EditorTop=", [&](const QString &v) { d.EditorTop = ScaleY(Number(v)); });
        key("EditorLeft=", [&](const QString &v) { d.EditorLeft = ScaleX(Number(v)); });
        key("EditorWidth=", [&](const QString &v) { d.EditorWidth = ScaleX(Number(v)); });
        key("EditorHeight=", [&](const QString &v) { d.EditorHeight = ScaleY(Number(v)); });
        for (const TSelectedKey &selected : SelectedKeys) {
            const TNoteType type = selected.Type;
            // type is captured by value because each pass of the loop has its own, which ends with
            // the pass.
            key(selected.Key, [&, type](const QString &v) {
                d.SelectedModules[type].append(v);
                // Types after IMG in the enum fill their list without marking the selection as
                // explicit.
                if (type <= IMG)
                    d.ExplicitSelection = true;
            });
        }
        key("BookMark=", [&](const QString &v) { d.BookMarks.append(v); });

        // Lines of templates and older versions.
        flag("FirstTime=Y", [&] { d.FirstTime = true; });
        key("StandardFixedFont=", text(d.StandardFixedFont));
        key("DefaultDrivePath=", text(d.DefaultDrivePath));
        // These lines carry one plain number for the floating window only, not a list. They
        // overwrite that single entry, so a colour list read later replaces it again.
        auto floating = [&](TColourTypes &target) {
            return [&](const QString &v) { target[wcFloatingWindow] = TColor(Number(v)); };
        };
        key("FloatingBackgroundColour=", floating(d.BackgroundColours));
        key("FloatingTextColour=", floating(d.TextColours));
        key("FloatingHighlightColour=", floating(d.HighlightColours));
        // Registered with empty handlers so that they count as known and stay out of the Invalid
        // list.
        for (const char *ignored : {"MdiCustomCascadeLeft=", "MdiCustomCascadeWidth=", "HelpId=", "FileName=", "ScalingFactor="})
            key(ignored, [](const QString &) {});
        for (const char *ignored : {"WindowState=Maximized", "WindowState=Minimized"})
            flag(ignored, [] {});

        // Window keys: they fill the description that "[MdiChild End]" adds.
        key("FormId=", [&](const QString &v) {
            // The "=" is put back because StrToFormId takes a line, not a value.
            const auto kind = StrToFormId(QStringLiteral("=") + v);
            if (!kind)
                Damage(QStringLiteral("unknown window kind: ") + v);
            w.FormId = *kind;
        });
        key("NoteLang=", text(w.NoteLang));
        key("NoteType=", [&](const QString &v) { w.NoteType = StrToNoteTypeInternal(QStringLiteral("=") + v); });
        key("NotePtr=", text(w.NotePtr));
        key("NoteNmbr=", [&](const QString &v) {
            // "$" stands for today's reading: the number becomes -1 and the flag is set, from
            // which the writer makes "$" again.
            w.TodaysReading = v == QLatin1String("$");
            w.NoteNmbr = w.TodaysReading ? -1 : Number(v);
        });
        key("NoteLine=", number(w.NoteLine));
        key("NoteChar=", number(w.NoteChar));
        // Only checked for being a number. The depth of the stack follows from the topic lines
        // themselves, so the value is not kept.
        key("NoteStack=", [&](const QString &v) { Number(v); });
        key("VersionId=", text(w.VersionId));
        key("ChildZOrder=", number(w.ChildZOrder));
        key("AltVersionId=", [&](const QString &v) { w.AltVersionIds.append(v); });
        key("NoteTypeImage=", [&](const QString &v) { w.NoteTypeImage = StrToNoteTypeInternal(QStringLiteral("=") + v); });
        key("NotePtrImage=", text(w.NotePtrImage));
        flag("ShowHint=F", [&] { w.ShowHint = false; });
        flag("StrongsFlg=T", [&] { w.Options.Include(dbStrongs); });
        flag("VariantsFlg=T", [&] { w.Options.Include(dbVariants); });
        flag("FootNotesFlg=T", [&] { w.Options.Include(dbFootNotes); });
        flag("GrammarSymbols=T", [&] { w.Options.Include(dbGrammarSymbols); });
        flag("ChildWordWrap=F", [&] { w.WordWrap = false; });
        flag("DebugFlg=T", [] {}); // a window's debug flag never comes back on
        flag("SyncScroll=F", [&] { w.SyncScroll = false; });
        key("VertPosn=", [&](const QString &v) { w.VertPosn = Number(v); });
        flag("WindowMaximized=Y", [&] { w.Maximized = true; });
        // A window's position and its Normal values are taken as saved; only its height and width
        // go through the scale factors.
        key("Top=", number(w.Top));
        key("Left=", number(w.Left));
        key("Height=", [&](const QString &v) { w.Height = ScaleY(Number(v)); });
        key("Width=", [&](const QString &v) { w.Width = ScaleX(Number(v)); });
        key("NormalTop=", number(w.NormalTop));
        key("NormalLeft=", number(w.NormalLeft));
        key("NormalHeight=", number(w.NormalHeight));
        key("NormalWidth=", number(w.NormalWidth));
        key("ChildCallerZOrder=", number(w.CallerZOrder));
        key("ChildFontSize=", number(w.FontSize));
        flag("LockedWindow=Y", [&] { w.Locked = true; });
        flag("ParagraphMode=T", [&] { w.ParagraphMode = true; });
        flag("TSKXrefs=Y", [&] { w.TSKXrefs = true; });
        key("VerseListTitle=", text(w.VerseListTitle));
        key("SearchPtr=", number(w.SearchPtr));
        key("SearchText=", text(w.SearchText));
        key("IndexPtr=", number(w.IndexPtr));
        key("XrefVerseNo=", number(w.XrefVerseNo));
        key("VL=", [&](const QString &v) {
            if (!vlStarted_) {
                w.VerseList.clear();
                vlStarted_ = true;
            }
            w.VerseList.append(Number(v));
        });
        // Topic groups: "TopicLang=" starts a new entry.
        key("TopicLang=", [&](const QString &v) {
            topicsRead_.append(TDesktopTopic{});
            topic_ = &topicsRead_.last();
            topic_->Lang = v;
        });
        key("TopicType=", [&](const QString &v) { Topic().Type = StrToNoteTypeInternal(QStringLiteral("=") + v); });
        key("TopicPtr=", [&](const QString &v) { Topic().Ptr = v; });
        key("TopicNmbr=", [&](const QString &v) { Topic().Nmbr = Number(v); });
        key("TopicLine=", [&](const QString &v) { Topic().Line = Number(v); });
        key("TopicCaption=", [&](const QString &v) { Topic().Caption = v; });
        key("TopicFormId=", [&](const QString &v) {
            const auto kind = StrToFormId(QStringLiteral("=") + v);
            if (!kind)
                Damage(QStringLiteral("unknown window kind: ") + v);
            Topic().FormId = *kind;
        });
        // The list is taken as a whole, and one bad element damages the desktop.
        key("SrchVerseList=", [&](const QString &v) {
            const auto list = StrToVerseList(v);
            if (!list)
                Damage(QStringLiteral("not a verse list: ") + v);
            Topic().VerseList = *list;
        });
        key("SrchSearchText=", [&](const QString &v) { Topic().SearchText = v; });
        key("SrchIndexLow=", [&](const QString &v) { Topic().IndexLow = Number(v); });
        key("SrchIndexHigh=", [&](const QString &v) { Topic().IndexHigh = Number(v); });
        key("SrchIndexPtr=", [&](const QString &v) { Topic().IndexPtr = Number(v); });
        key("AltVersions=", [&](const QString &v) { Topic().AltVersions = v.split(QLatin1Char(' '), Qt::SkipEmptyParts); });
    }

};

} // namespace

// Chooses the monitor for a saved screen: the identical one, else the one holding its top left
// corner, else the first in the list. Without a list the current screen is used.
TScreenArea PlacementScreen(const TScreenArea &saved, const TReadContext &context)
{
    if (context.Screens.isEmpty())
        return context.CurrentScreen;
    for (const TScreenArea &screen : context.Screens)
        if (screen == saved)
            return screen;
    // Right and bottom edges are exclusive: with monitors from 0 and from 1920, each 1920 wide, a
    // saved Left of 1920 belongs to the second only.
    for (const TScreenArea &screen : context.Screens)
        if (saved.Left >= screen.Left && saved.Left < screen.Left + screen.Width && saved.Top >= screen.Top &&
            saved.Top < screen.Top + screen.Height)
            return screen;
    return context.Screens.first();
}

// Works on its own copy of the lines, so the caller's list stays as it was. A damage does not
// escape as an exception: the result then has Damaged set and holds only what was read up to that
// point, without the window in progress. Callers must test Damaged before using the record.
TReadResult ReadDesktop(QStringList lines, const TReadContext &context)
{
    // Has to come before the reader, which does not know these keywords and would list each of
    // them as invalid.
    DeleteObsoleteItems(lines);
    FixDesktop(lines);
    TReadResult result;
    TReader reader(context, result);
    try {
        reader.Read(lines);
    } catch (const TDamage &damage) {
        result.Damaged = true;
        result.ErrorLine = reader.Line();
        result.Error = damage.Error;
    }
    return result;
}

// ------------------------------------------------------------------- writing

namespace {

// The keyword is passed with its "=", since nothing is put between it and the value.
void Put(QStringList &out, const QString &keyword, const QString &value) { out << keyword + value; }
void Put(QStringList &out, const QString &keyword, int32_t value) { out << keyword + QString::number(value); }
// Many flags have a line only for the value that differs from a new record's, and a missing line
// means the default. Changing such a default in TDesktop therefore changes the meaning of files
// already written.
void PutFlag(QStringList &out, bool write, const char *line)
{
    if (write)
        out << QLatin1String(line);
}

// The texts must equal the flags registered in Build. A state without a text gives nullptr, and
// WriteGlobals then leaves the line out.
const char *WinStateLine(TWinState state)
{
    switch (state) {
    case wsCascade: return "Windows=Cascade";
    case wsHorizontal: return "Windows=Horizontal";
    case wsVertical: return "Windows=Vertical";
    case wsVerticalHorizontal: return "Window=VerticalHorizontal";
    case wsKyvStyle: return "Windows=KYVStyle";
    case wsSingleWindow: return "Windows=SingleWindow";
    case wsCustomCascade: return "Windows=CustomCascade";
    case wsDefault: return "Windows=Default";
    default: return nullptr;
    }
}

void WriteGlobals(QStringList &out, const TDesktop &d)
{
    Put(out, QStringLiteral("RunNumber="), d.RunNumber);
    Put(out, QStringLiteral("DeskTop="), d.Title);
    Put(out, QStringLiteral("ClientOriginYNonMidFormAdjust="), d.ClientOriginYNonMidFormAdjust);
    PutFlag(out, d.MdiSyncFlg, "MdiSyncFlg=T");
    PutFlag(out, d.PowerUser, "PowerUser=Y");
    PutFlag(out, d.Sockets, "Sockets=Y");
    if (const char *line = WinStateLine(d.WinState))
        out << QLatin1String(line);
    Put(out, QStringLiteral("ScreenHeight="), d.Screen.Height);
    Put(out, QStringLiteral("ScreenLeft="), d.Screen.Left);
    Put(out, QStringLiteral("ScreenTop="), d.Screen.Top);
    // Must stay behind the other three screen lines and before "MdiTop=": the reader fixes monitor
    // and scale factors when it meets this line.
    Put(out, QStringLiteral("ScreenWidth="), d.Screen.Width);
    out << (d.MainMaximized ? QStringLiteral("DeskTopWindowState=Maximized") : QStringLiteral("DeskTopWindowState=Normal"));
    Put(out, QStringLiteral("MdiTop="), d.MdiTop);
    Put(out, QStringLiteral("MdiLeft="), d.MdiLeft);
    Put(out, QStringLiteral("MdiWidth="), d.MdiWidth);
    Put(out, QStringLiteral("MdiHeight="), d.MdiHeight);
    Put(out, QStringLiteral("DefaultHeight="), d.DefaultHeight);
    Put(out, QStringLiteral("KyvStyleHeight="), d.KyvStyleHeight);
    Put(out, QStringLiteral("KyvStyleWidth="), d.KyvStyleWidth);
    Put(out, QStringLiteral("KyvStyleNoteWidth="), d.KyvStyleNoteWidth);
    QString directories;
    // Quotes keep folders with blanks whole, and an empty folder is written as "" so that those
    // after it keep their places.
    for (const QString &folder : d.DefaultDirectories)
        directories += QStringLiteral(" \"") + folder + QLatin1Char('"');
    Put(out, QStringLiteral("DefaultDirectory="), directories.trimmed());
    // A copy is sorted, so the record keeps its own order while the file does not depend on it.
    QStringList tabs = d.WindowTabModules;
    tabs.sort(Qt::CaseSensitive);
    for (const QString &tab : tabs)
        Put(out, QStringLiteral("WindowTabModule="), tab);
    PutFlag(out, d.MultiLineTabs, "MultiLineTabs=T");
    PutFlag(out, d.ReverseHebrewText, "ReverseHebrewText=T");
    PutFlag(out, !d.ShowHints, "ShowHints=F");
    PutFlag(out, !d.ShowToolBar, "ShowToolBar=F");
    PutFlag(out, !d.ShowWindowsToolBar, "ShowWindowsToolBar=F");
    PutFlag(out, !d.ShowStatusLine, "ShowStatusLine=F");
    PutFlag(out, !d.WordWrap, "WordWrap=F");
    PutFlag(out, !d.AutomaticPasteIntoWordProcessor, "AutomaticPasteIntoWordProcessor=F");
    PutFlag(out, !d.FloatingWindowWordLookup, "FloatingWindowWordLookup=F");
    Put(out, QStringLiteral("DictionaryWidth="), d.DictionaryWidth);
    PutFlag(out, !d.ShowTabs, "ShowTabs=F");
    PutFlag(out, d.CopyIncludeVerseNumbers, "CopyIncludeVerseNumbers=Y");
    PutFlag(out, !d.CopyRTFMode, "CopyRTFMode=N");
    PutFlag(out, d.NewWindowFlg, "NewWindowFlg=T");
    PutFlag(out, d.OpenAssociatedResources, "OpenAssociatedResources=T");
    Put(out, QStringLiteral("IconSize="), d.IconSize);
    // Written every time, because the reader would otherwise discard the "IconSize=" value above.
    out << QStringLiteral("InitializeToolBarInconSize=T");
    PutFlag(out, d.ProjectorMode, "ProjectorMode=T");
    out << QStringLiteral("IconToolBar=T");
    PutFlag(out, d.SearchForWords, "SearchForWords=T");
    PutFlag(out, d.SearchShowBiblesOnly, "SearchShowBiblesOnly=T");
    // "\\" joins the items, so one inside an item is written "/"; items are
    // right-trimmed only (a leading blank belongs to the item).
    QStringList modules;
    for (QString item : d.SearchModules) {
        item.replace(QLatin1Char('\\'), QLatin1Char('/'));
        while (item.endsWith(QLatin1Char(' ')))
            item.chop(1);
        modules << item;
    }
    Put(out, QStringLiteral("SearchModules="), modules.join(QLatin1Char('\\')));
    PutFlag(out, !d.ShowAlternateVersions, "ShowAlternateVersions=F");
    // Starts at 1, as element 0 is the count the reader rebuilds. The loop is held by both the
    // list's size and that count, so a count that is too high cannot lead past the end.
    for (int i = 1; i < d.UserVerseList.size() && i <= d.UserVerseList[0]; ++i)
        Put(out, QStringLiteral("UL="), d.UserVerseList[i]);
    for (const TDesktopButton &b : d.Buttons) {
        Put(out, QStringLiteral("FunctionKey="), b.Key);
        Put(out, QStringLiteral("FunctionShortCut="), b.ShortCut);
        Put(out, QStringLiteral("FunctionIcon="), b.Icon);
        Put(out, QStringLiteral("FunctionHypertext="), b.Hypertext.trimmed());
        Put(out, QStringLiteral("FunctionHint="), b.Hint);
    }
    // The empty line after the header is the one the reader skips unread; without it the first key
    // entry would be lost.
    out << QString() << KeyBoardHeader << QString();
    out << d.KeyEntries;
    // Ends the section: without this empty line the reader would run through the settings below as
    // if they were key entries, and drop them.
    out << QString();
    Put(out, QStringLiteral("DefaultVersion="), d.DefaultVersion);
    for (const QString &alt : d.DefaultAltVersions)
        Put(out, QStringLiteral("DefaultAltVersion="), alt);
    // Left out when empty, which reads back as the same empty text a new record has.
    if (!d.DefaultDictionary.isEmpty())
        Put(out, QStringLiteral("DefaultDictionary="), d.DefaultDictionary);
    if (!d.DefaultLibrary.isEmpty())
        Put(out, QStringLiteral("DefaultLibrary="), d.DefaultLibrary);
    PutFlag(out, d.DefaultOptions.Contains(dbStrongs), "DefaultStrongs=T");
    PutFlag(out, d.DefaultOptions.Contains(dbFootNotes), "DefaultFootNotes=T");
    PutFlag(out, d.DefaultOptions.Contains(dbGrammarSymbols), "DefaultGrammarSymbols=T");
    PutFlag(out, d.DefaultOptions.Contains(dbVariants), "DefaultVariants=T");
    PutFlag(out, d.DefaultParagraphMode, "DefaultParagraphMode=T");
    PutFlag(out, d.AdvancedShowPassageStyle, "AdvancedShowPassageStyle=T");
    PutFlag(out, !d.FloatingWindowLookup, "FloatingWindowLookup=F");
    const std::pair<const char *, const QString *> paths[] = {{"SourcePath=", &d.SourcePath},
                                                               {"DestinationPath=", &d.DestinationPath},
                                                               {"WorkingPath=", &d.WorkingPath},
                                                               {"ControlPath=", &d.ControlPath},
                                                               {"ControlParm=", &d.ControlParm}};
    for (const auto &[key, value] : paths)
        if (!value->isEmpty())
            Put(out, QLatin1String(key), *value);
    PutFlag(out, d.UseUSSpellings, "UseUSSpellings=T");
    PutFlag(out, !d.SmartMouseMove, "SmartMouseMove=F");
    PutFlag(out, d.VerseStyle == vsFrench, "FrenchVerseStyle=T");
    PutFlag(out, d.VerseStyle == vsGerman, "GermanVerseStyle=T");
    PutFlag(out, d.MenuCaptions == fmXrefLong, "StandardMenuCaptions=XrefLong");
    PutFlag(out, d.MenuCaptions == fmXrefStandard, "StandardMenuCaptions=Y");
    PutFlag(out, d.MenuBookNames == fmXref, "ShortBookNames=Y");
    PutFlag(out, !d.IgnoreNumbersFilenamesInternetAddresses, "IgnoreNumbersFilenamesInternetAddresses=N");
    // A value outside the enum is written with the word of bcOn instead of indexing past the
    // table.
    Put(out, QStringLiteral("BackupCompression="), BackupWords[d.BackupCompression <= bcInternet ? d.BackupCompression : bcOn]);
    Put(out, QStringLiteral("DefaultRange="), d.DefaultRange);
    Put(out, QStringLiteral("TextColour="), EnvPutColours(d.TextColours));
    Put(out, QStringLiteral("BackgroundColour="), EnvPutColours(d.BackgroundColours));
    // Must remain the last of the colour lines, and settings needed before the main window is
    // loaded must stand above it, since an early reading stops here.
    Put(out, QStringLiteral("HighlightColour="), EnvPutColours(d.HighlightColours));
    // Same order as the reader expects: name, top, left, height, width. A code beyond ccDct is
    // written with the name of ccNone.
    for (const TDesktopCascade &c : d.CustomCascades)
        Put(out, QStringLiteral("CustomCascadeDefault="),
            CascadeNames[c.Code <= ccDct ? c.Code : ccNone] + QStringLiteral(" %1 %2 %3 %4").arg(c.Top).arg(c.Left).arg(c.Height).arg(c.Width));
    PutFlag(out, d.EditorWrapEditorTextOff, "EditorWrapEditorText=F");
    PutFlag(out, d.EditorWindowMaximized, "EditorWindowMaximized=Y");
    // Written for both values, unlike most flags here; a record with no choice is saved as Y, so
    // the choice is explicit after the first save.
    out << (d.DoubleClick.value_or(true) ? QStringLiteral("DoubleClick=Y") : QStringLiteral("DoubleClick=N"));
    PutFlag(out, d.EditorEnglishGrammarCheck, "EditorEnglishGrammarCheck=T");
    PutFlag(out, d.EditorSearchOT, "EditorSearchOT=T");
    PutFlag(out, d.EditorSearchNT, "EditorSearchNT=T");
    if (!d.AstroCalendarSettings.isEmpty())
        Put(out, QStringLiteral("AstroCalendarSettings="), d.AstroCalendarSettings);
    Put(out, QStringLiteral("PersonalNotesFontName="), d.PersonalNotesFontName);
    Put(out, QStringLiteral("SystemSpellingDictionary="), d.SystemSpellingDictionary);
    Put(out, QStringLiteral("UserSpellingDictionary="), d.UserSpellingDictionary);
    PutFlag(out, d.ShowTextModulesOnly, "ShowTextModulesOnly=T");
    Put(out, QStringLiteral("LanguageTranslateValues="), d.LanguageTranslateValues);
    Put(out, QStringLiteral("VersesToClipboardSettings="), d.VersesToClipboardSettings);
    // Each entry gets a line, the empty ones "-1", because the reader assigns them by position and
    // a skipped line would move the rest forward.
    for (const QString &notes : d.DefaultNotes)
        Put(out, QStringLiteral("DefaultNotes="), notes.isEmpty() ? QStringLiteral("-1") : notes);
    Put(out, QStringLiteral("EditorTop="), d.EditorTop);
    Put(out, QStringLiteral("EditorLeft="), d.EditorLeft);
    Put(out, QStringLiteral("EditorWidth="), d.EditorWidth);
    Put(out, QStringLiteral("EditorHeight="), d.EditorHeight);
    for (const TSelectedKey &selected : SelectedKeys)
        for (const QString &module : d.SelectedModules[selected.Type])
            Put(out, QLatin1String(selected.Key), module);
    for (const QString &mark : d.BookMarks)
        Put(out, QStringLiteral("BookMark="), mark);
}

// "TopicLang=" has to come first: the reader starts a new entry at it, and anything before it
// would go to the previous topic.
void WriteTopic(QStringList &out, const TDesktopTopic &t)
{
    Put(out, QStringLiteral("TopicLang="), t.Lang);
    Put(out, QStringLiteral("TopicType="), NoteTypeToStr(t.Type));
    Put(out, QStringLiteral("TopicPtr="), t.Ptr);
    Put(out, QStringLiteral("TopicNmbr="), t.Nmbr);
    Put(out, QStringLiteral("TopicLine="), t.Line);
    Put(out, QStringLiteral("TopicCaption="), t.Caption);
    Put(out, QStringLiteral("TopicFormId="), FormIdToStr(t.FormId));
    Put(out, QStringLiteral("SrchVerseList="), VerseListToStr(t.VerseList));
    Put(out, QStringLiteral("SrchSearchText="), t.SearchText);
    Put(out, QStringLiteral("SrchIndexLow="), t.IndexLow);
    Put(out, QStringLiteral("SrchIndexHigh="), t.IndexHigh);
    Put(out, QStringLiteral("SrchIndexPtr="), t.IndexPtr);
    Put(out, QStringLiteral("AltVersions="), t.AltVersions.join(QLatin1Char(' ')));
}

// Writes one block from header to end line. The empty lines in it are only for the eye, as the
// reader passes over them outside the keyboard section.
void WriteWindow(QStringList &out, const TDesktopWindow &w)
{
    out << ChildHeader << QString();
    Put(out, QStringLiteral("FormId="), FormIdToStr(w.FormId));
    Put(out, QStringLiteral("NoteLang="), w.NoteLang);
    Put(out, QStringLiteral("NoteType="), NoteTypeToStr(w.NoteType));
    Put(out, QStringLiteral("NotePtr="), w.NotePtr);
    Put(out, QStringLiteral("NoteNmbr="), w.TodaysReading ? QStringLiteral("$") : QString::number(w.NoteNmbr));
    Put(out, QStringLiteral("NoteLine="), w.NoteLine);
    Put(out, QStringLiteral("NoteChar="), w.NoteChar);
    // The index of the top entry, not the count: three topics give 2 and none gives -1.
    Put(out, QStringLiteral("NoteStack="), int32_t(w.Topics.size()) - 1);
    Put(out, QStringLiteral("VersionId="), w.VersionId);
    Put(out, QStringLiteral("ChildZOrder="), w.ChildZOrder);
    for (const QString &alt : w.AltVersionIds)
        Put(out, QStringLiteral("AltVersionId="), alt);
    Put(out, QStringLiteral("NoteTypeImage="), NoteTypeToStr(w.NoteTypeImage));
    Put(out, QStringLiteral("NotePtrImage="), w.NotePtrImage);
    PutFlag(out, !w.ShowHint, "ShowHint=F");
    PutFlag(out, w.Options.Contains(dbStrongs), "StrongsFlg=T");
    PutFlag(out, w.Options.Contains(dbVariants), "VariantsFlg=T");
    PutFlag(out, w.Options.Contains(dbFootNotes), "FootNotesFlg=T");
    PutFlag(out, w.Options.Contains(dbGrammarSymbols), "GrammarSymbols=T");
    PutFlag(out, !w.WordWrap, "ChildWordWrap=F");
    PutFlag(out, !w.SyncScroll, "SyncScroll=F");
    // Only note windows keep a vertical position, and only when one was set, so a missing line
    // reads back as no value.
    if (w.FormId == ctNTS && w.VertPosn)
        Put(out, QStringLiteral("VertPosn="), *w.VertPosn);
    PutFlag(out, w.Maximized, "WindowMaximized=Y");
    Put(out, QStringLiteral("Top="), w.Top);
    Put(out, QStringLiteral("Left="), w.Left);
    Put(out, QStringLiteral("Height="), w.Height);
    Put(out, QStringLiteral("Width="), w.Width);
    Put(out, QStringLiteral("NormalTop="), w.NormalTop);
    Put(out, QStringLiteral("NormalLeft="), w.NormalLeft);
    Put(out, QStringLiteral("NormalHeight="), w.NormalHeight);
    Put(out, QStringLiteral("NormalWidth="), w.NormalWidth);
    Put(out, QStringLiteral("ChildCallerZOrder="), w.CallerZOrder);
    Put(out, QStringLiteral("ChildFontSize="), w.FontSize);
    PutFlag(out, w.Locked, "LockedWindow=Y");
    PutFlag(out, w.ParagraphMode, "ParagraphMode=T");
    PutFlag(out, w.TSKXrefs, "TSKXrefs=Y");
    out << QString();
    Put(out, QStringLiteral("VerseListTitle="), w.VerseListTitle);
    // Element 0 is read below without a further test, so HasVerseList has to imply a list that is
    // not empty.
    if (w.HasVerseList()) {
        Put(out, QStringLiteral("SearchPtr="), w.SearchPtr);
        Put(out, QStringLiteral("SearchText="), w.SearchText);
        Put(out, QStringLiteral("IndexPtr="), w.IndexPtr);
        Put(out, QStringLiteral("XrefVerseNo="), w.XrefVerseNo);
        out << VerseListHeader << QString();
        // Element 0 is the count; a search-hits list also carries the word
        // description after its verses (its own count, then its elements).
        // Every bound is checked against the list itself.
        const int size = int(w.VerseList.size());
        // Index of the last verse, limited by the list: {3, a, b, c} gives 3, and a count of 9 in
        // the same list gives 3 as well.
        int last = std::min<qint64>(w.VerseList[0], size - 1);
        if (w.FormId == ctSCH && last + 1 < size) {
            const qint64 extra = w.VerseList[last + 1];
            // Example {2, 7, 9, 1, 44}: last is 2, the second count at index 3 is 1, so last
            // becomes 4 and all five elements are written. A negative second count is taken as 0,
            // and one too large ends at the list's last element.
            last = int(std::clamp<qint64>(last + 1 + std::max<qint64>(extra, 0), last + 1, size - 1));
        }
        for (int i = 0; i <= last; ++i)
            Put(out, QStringLiteral("VL="), w.VerseList[i]);
        out << QString();
    }
    if (!w.Topics.isEmpty()) {
        out << TopicHeader;
        // Backwards, so the newest topic comes first in the file, as the reader expects it.
        for (auto it = w.Topics.crbegin(); it != w.Topics.crend(); ++it)
            WriteTopic(out, *it);
    }
    // Without this line the reader would not add the window at all.
    out << ChildEnd;
}

} // namespace

// The steps joined in order, so a save made step by step writes the same text.
QStringList WriteDesktop(const TDesktop &desktop)
{
    QStringList out;
    for (const TWriteStep &step : WriteDesktopSteps(desktop))
        out << step.Lines;
    return out;
}

// Splits the text into numbered pieces, so that a failed write can name the place: 1 the settings,
// 3 windows before the active one, 4 the active window, 5 those after it. Windows a, b, c with b
// active give the steps 1, 3, 4, 5; without an active window all of them are in step 3.
QList<TWriteStep> WriteDesktopSteps(const TDesktop &desktop)
{
    QList<TWriteStep> steps{{1, {}}};
    WriteGlobals(steps[0].Lines, desktop);
    bool afterActive = false;
    for (const TDesktopWindow &window : desktop.Windows) {
        const int step = window.Active ? 4 : afterActive ? 5 : 3;
        afterActive = afterActive || window.Active;
        // Neighbouring windows with the same number share one piece. The first window always opens
        // a new one, as its number is never 1.
        if (steps.constLast().Step != step)
            steps.append(TWriteStep{step, {}});
        WriteWindow(steps.last().Lines, window);
    }
    return steps;
}

// --------------------------------------------------------------------- files

bool LoadDesktopLines(const QString &path, QStringList &lines, bool stripComments)
{
    TStringList list;
    // On a failed load the caller's list is left as it was.
    if (!StrngLst::LoadFromFileExtended(list, path))
        return false;
    lines = list.ToQStringList();
    if (stripComments) {
        // Comments go first, as blanks that stood before one would be left at the end of the line.
        // A flag must match to the last character, so "WordWrap=F " with a blank would be unknown
        // to the reader. Leading blanks stay.
        Msgs::StripComments(lines);
        for (QString &line : lines)
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
    }
    return true;
}

// Writes the lines as they are. A caller that loads, edits and saves lines keeps those the reader
// does not know, whereas the way through TDesktop drops them, because the writer knows only the
// record.
bool SaveDesktopLines(const QString &path, const QStringList &lines)
{
    TStringList list;
    list.AddStrings(lines);
    return StrngLst::SaveToFile(list, path, false);
}

} // namespace DesktopFile
