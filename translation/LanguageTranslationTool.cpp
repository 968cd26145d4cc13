/*
 * Holds the state shared by the workbenches of one run, with the helpers that read and write it.
 * GetLanguageFormValues and SetLanguageFormValues turn the settings into one line of tokens and
 * back, and the item index makes a similar round trip through fixed-width text. Messages take two
 * paths: DisplayMessage and DisplayInformation write to the start-up log and open a box, while
 * LogMessage fills the list that SetLogList has registered. ResetUnitState also resets the
 * publisher's state.
 */
#include "translation/LanguageTranslationTool.h"

#include "core/DllMisc.h"
#include "core/FormScaling.h"
#include "core/MDialog.h"
#include "core/VB.h"
#include "core/WinSysLog.h"
#include "engine/BibleFil.h"
#include "translation/GoogleToolKit.h"
#include "translation/LanguageTranslationPublisher.h"

namespace LanguageTranslationTool {

TComputerStatus ComputerStatus;
QString ModuleToTranslateValue;
int FormHeightValue = 0;
int FormWidthValue = 0;
int FontSizeValue = 0;
bool IncludeEnglishTextValue = false;
QString HTMLPrepareOptionsValue;
QString LanguagePathValue;
bool DeleteStartupLogFlg = true;
bool CalledFromMainWindowFlg = false;
// Entries must stand in rising order of items, as MapItemNmbrToNoteNmbr stops at the first that
// fits.
TItemIndices ItemIndex;
TEditorState EditorState;
int LogFileCount = 0;

namespace {

const QString DefaultCaption = QStringLiteral("Language Translation Tool");

// LogList is borrowed, not owned: whoever registers a list has to call SetLogList with null before
// the list is destroyed.
struct TChannels {
    QString Caption;
    TStringList *LogList = nullptr;
    std::function<void()> LogChanged;
};

TChannels &Channels()
{
    static TChannels channels;
    return channels;
}

// Quotes keep a text with spaces, or an empty one, together as one token.
QString Quoted(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

bool IsNumber(const QString &text)
{
    bool ok = false;
    text.toInt(&ok);
    return ok;
}

// Catalogue lookups end their access whatever they find.
bool IsTranslationEntry(TBibleCtl &catalogue, bool found)
{
    // The module code is read before EndAccess, and not at all when the lookup found nothing.
    const bool result = found && catalogue.GetModuleCode() == mcLanguageTranslation;
    catalogue.EndAccess();
    return result;
}

} // namespace

// Touches just the three ComputerStatus fields; the other globals keep the values of their
// definitions.
void InitializationLanguageTranslationTool()
{
    ComputerStatus.MemoryStickDirectoryValue.clear();
    ComputerStatus.WorkingDirectoryValue.clear();
    ComputerStatus.EnglishWordLimit = DefaultEnglishWordLimit;
}

// A global added to this unit needs a line here too, or its value carries over into the next run.
void ResetUnitState()
{
    ComputerStatus = TComputerStatus();
    ModuleToTranslateValue.clear();
    FormHeightValue = FormWidthValue = FontSizeValue = 0;
    IncludeEnglishTextValue = false;
    HTMLPrepareOptionsValue.clear();
    LanguagePathValue.clear();
    DeleteStartupLogFlg = true;
    CalledFromMainWindowFlg = false;
    ItemIndex.clear();
    EditorState = TEditorState();
    LogFileCount = 0;
    // Drops the caption, the list pointer and the callback together.
    Channels() = TChannels();
    ResetPublisherState();
}

// ---- desktop value

int GetValidFontSize(int Size)
{
    // The upper bound is applied last and wins if the two cross. With a menu size of 9 and a limit
    // of 40, a size of 5 becomes 9 and 60 becomes 40.
    return qMin(qMax(Size, int(KyvTypes::Opt.FStandardMenuFontSize)), int(FormScaling::UnscaleForMonitor(100)));
}

QString GetLanguageFormValues()
{
    // Corrects the shared value as well, not just the text written.
    FontSizeValue = GetValidFontSize(FontSizeValue);
    // The order here fixes the token numbers that SetLanguageFormValues reads, so both have to
    // change together.
    const QStringList tokens = {Quoted(ModuleToTranslateValue),
                                QString::number(FormHeightValue),
                                QString::number(FormWidthValue),
                                Quoted(ComputerStatus.WorkingDirectoryValue),
                                Quoted(ComputerStatus.MemoryStickDirectoryValue),
                                QString::number(FontSizeValue),
                                IncludeEnglishTextValue ? QStringLiteral("1") : QStringLiteral("0"),
                                Quoted(HTMLPrepareOptionsValue),
                                ComputerStatus.EnglishWordLimit,
                                Quoted(LanguagePathValue)};
    return tokens.join(QLatin1Char(' '));
}

void SetLanguageFormValues(const QString &Text)
{
    QString text = Text;
    // An older desktop wrote the value without the module token.
    if (IsNumber(DllMisc::Token(text, 1)))
        text.prepend(QStringLiteral("\"\" "));
    // Reads the text after the repair above, so one set of numbers serves both layouts. Without
    // the added empty token an old value would give its height as the module name.
    auto token = [&text](int n) { return DllMisc::Token(text, n); };
    ComputerStatus.WorkingDirectoryValue = token(4);
    ComputerStatus.MemoryStickDirectoryValue = token(5);
    ModuleToTranslateValue = token(1);
    // The name is kept only if the catalogue has an entry for it; otherwise it is cleared and is
    // not written back later.
    if (const BibleFil::TModuleLookup entry(ModuleToTranslateValue, BibleFil::TModuleLookup::AnyEntry); entry)
        entry->SetModuleSelected(true);
    else
        ModuleToTranslateValue.clear();
    IncludeEnglishTextValue = BibleFil::StrToBool(token(7));
    bool ok = false;
    const int size = token(6).toInt(&ok);
    // A failed conversion yields 0, which would pass for a real size and be raised to the lower
    // bound; ok tells the two apart and brings in the general font size.
    FontSizeValue = GetValidFontSize(ok ? size : int(KyvTypes::Opt.FFontSize));
    HTMLPrepareOptionsValue = token(8);
    // Other text is stored unchecked, as GetWordLimit replaces whatever is not a positive number
    // when the limit is read.
    ComputerStatus.EnglishWordLimit = token(9).isEmpty() ? DefaultEnglishWordLimit : token(9);
    LanguagePathValue = token(10);
}

// ---- recognisers

bool IsLanguageTranslationModule(const QString &ModuleAbr)
{
    const BibleFil::TModuleLookup entry(ModuleAbr, BibleFil::TModuleLookup::AnyEntry);
    return entry && entry->GetModuleCode() == mcLanguageTranslation;
}

bool IsLanguageTranslationModule(TNoteType NoteType, TNotePtr NotePtr)
{
    // There may be no catalogue yet, in which case no note can belong to a translation module.
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return false;
    return IsTranslationEntry(*catalogue, catalogue->FindModuleType(NoteType, NotePtr));
}

bool IsDebugMode()
{
    return !HTMLPrepareOptionsValue.trimmed().isEmpty() &&
           BibleFil::StrToBoolEx(DllMisc::Token(HTMLPrepareOptionsValue, 1));
}

bool IsTranslationModuleName(const QString &ModuleAbr)
{
    // Four characters are enough here, so ".Esp" passes, while IsValidTranslationModuleAbr asks
    // for at least one character of stem.
    return ModuleAbr.size() >= 4 && ModuleAbr.at(ModuleAbr.size() - 4) == QLatin1Char('.');
}

// ---- item text

QString GetTimeStamp(const QString &TimeStamp)
{
    // In Qt's format "MM" is the month and "mm" the minutes, and "hh" without an AM/PM mark runs
    // from 00 to 23.
    return TimeStamp.isEmpty() ? WinSys::Now().toString(QStringLiteral("yyyy/MM/dd hh:mm")) : TimeStamp;
}

QString GetTimeStampFromLanguageTextSeparator(const QString &Line)
{
    // In a separator line token 2 is the item number, 3 the date and 4 the time. Trimming makes a
    // line without either give empty text, which GetTimeStamp replaces with the present time.
    return (DllMisc::Token(Line, 3) + QLatin1Char(' ') + DllMisc::Token(Line, 4)).trimmed();
}

int StartOfText(const TStringList &Lines)
{
    for (int i = 0; i < Lines.Count(); ++i)
        if (GoogleToolKit::IsItemBegin(Lines[i]))
            return i;
    return -1;
}

int EndOfText(const TStringList &Lines)
{
    // Searching from the end finds the trailer of the note's last item, whose number
    // BuildItemIndex records.
    for (int i = Lines.Count() - 1; i >= 0; --i)
        if (DllMisc::Token(Lines[i], 1) == QLatin1String("</p>"))
            return i;
    return -1;
}

QString GetHtmlTextBounds(const TStringList &Lines, int &Start, int &End, int NoteNmbr)
{
    // Both bounds are set before the tests, so the caller has them even when a message is
    // returned.
    Start = StartOfText(Lines);
    End = EndOfText(Lines);
    if (End == -1)
        return QStringLiteral("Missing Paragraph Trailer \"</p>\" for note number: ") + QString::number(NoteNmbr);
    if (Start == -1)
        return QStringLiteral("Missing Paragraph Header \"<p>\" for note number: ") + QString::number(NoteNmbr);
    return QString();
}

QString NoteDescription(int NoteNmbr)
{
    static const char *const reserved[] = {"UserTimeSheet", "Questions", "Answers", "Reserved", "Form Values",
                                           "Publisher Time Sheet", "Publisher's Questions",
                                           "Article Names And Index", "Startup.Log"};
    QString description = QStringLiteral("Unknown");
    // The table has one entry for each note from 0 to StartupLogNote, so a change to either needs
    // the other. Notes 9 to 15 and those above 99997 stay "Unknown".
    if (NoteNmbr >= 0 && NoteNmbr <= StartupLogNote)
        description = QLatin1String(reserved[NoteNmbr]);
    else if (NoteNmbr == FirstItemNote)
        description = QStringLiteral("First Entry");
    else if (NoteNmbr > FirstItemNote && NoteNmbr <= 99997)
        description = QStringLiteral("Translated Text");
    return description + QStringLiteral(" \u00AB") + QString::number(NoteNmbr) + QStringLiteral("\u00BB");
}

bool IsSkipNote(int NoteNmbr) { return NoteNmbr == 3 || NoteNmbr == 4 || (NoteNmbr >= 7 && NoteNmbr <= 15); }

// ---- item index

int MapItemNmbrToNoteNmbr(int ItemNmbr)
{
    // With the entries {16, 40} and {17, 85}, item 41 passes over the first and gives note 17, and
    // item 86 gives -1. Item 0 would give note 16, so callers must rule out numbers below 1.
    for (const TItemIndex &entry : ItemIndex)
        if (entry.ItemLastEntry >= ItemNmbr)
            return entry.ItemNoteNmbr;
    return -1;
}

QString ErrorLocation(int ItemNmbr)
{
    const int note = MapItemNmbrToNoteNmbr(ItemNmbr);
    QString location = QString::number(ItemNmbr);
    if (note != -1)
        location += QStringLiteral(" in Note: ") + QString::number(note);
    return location;
}

QString ItemIndexToText(const TItemIndices &Index)
{
    QString text;
    text.reserve(Index.size() * ItemIndexEntryLength);
    // {16, 40} becomes " 00016 00040", twelve characters. Both numbers must fit five digits,
    // because the reader cuts at fixed places.
    for (const TItemIndex &entry : Index)
        text += QLatin1Char(' ') + DllMisc::FmtDec(entry.ItemNoteNmbr) + QLatin1Char(' ') +
                DllMisc::FmtDec(entry.ItemLastEntry);
    return text;
}

bool ItemIndexFromText(const QString &Text, TItemIndices &Index)
{
    // Empty text counts as failure, which tells the caller to get the index another way.
    if (Text.isEmpty() || Text.size() % ItemIndexEntryLength != 0)
        return false;
    TItemIndices read;
    read.reserve(Text.size() / ItemIndexEntryLength);
    for (qsizetype at = 0; at < Text.size(); at += ItemIndexEntryLength) {
        bool noteOk = false;
        bool lastOk = false;
        // The note number takes places 1 to 5 of an entry and the last item places 7 to 11; places
        // 0 and 6 are the blanks.
        const int note = Text.mid(at + 1, 5).toInt(&noteOk);
        const int last = Text.mid(at + 7, 5).toInt(&lastOk);
        // A damaged value is rebuilt from the notes rather than trusted; note
        // numbers and entry counts are never below zero (nor could their
        // five places hold a sign).
        if (!noteOk || !lastOk || note < 0 || last < 0)
            return false;
        read.append({note, last});
    }
    // Filled only once all entries have been read, so a damaged text cannot leave half an index
    // behind.
    Index = std::move(read);
    return true;
}

// ---- message channels

QString MessageCaption() { return Channels().Caption.isEmpty() ? DefaultCaption : Channels().Caption; }

void SetMessageCaption(const QString &Caption) { Channels().Caption = Caption; }

bool DisplayMessage(const QString &Text, bool Question)
{
    // Logged before the box opens, so the text is on record while the box waits for an answer.
    WinSys::StartupLog(Text);
    if (!Question) {
        MDialog::MessageDialogRtn(Text, MessageCaption(), 0, MDialog::mtError, {MDialog::mbOK});
        return false;
    }
    return MDialog::MessageDialogRtn(Text, MessageCaption(), 0, MDialog::mtConfirmation,
                                     {MDialog::mbYes, MDialog::mbNo}) == MDialog::mrYes;
}

void DisplayInformation(const QString &Text)
{
    WinSys::StartupLog(Text);
    MDialog::MessageDialogRtn(Text, MessageCaption(), 0, MDialog::mtInformation, {MDialog::mbOK});
}

void AppendLogLine(TStringList &List, const QString &Text)
{
    // "=10" followed by "=20" leaves one line, and a second "=20" changes nothing. Ordinary text
    // is appended even when it repeats the last line.
    const bool progress = Text.startsWith(QLatin1Char('='));
    if (progress && List.Count() > 0 && List[List.Count() - 1] != Text)
        List.Put(List.Count() - 1, Text);
    else if (!progress || List.Count() == 0)
        List.Add(Text);
}

void LogMessage(const QString &Text)
{
    TChannels &channels = Channels();
    // With no list registered the text is dropped, but window messages are still handled. Their
    // handlers can run in the middle of a caller's loop.
    if (channels.LogList) {
        AppendLogLine(*channels.LogList, Text);
        if (channels.LogChanged)
            channels.LogChanged();
    }
    VB::Doevents();
}

void LogFileClear()
{
    TChannels &channels = Channels();
    if (channels.LogList) {
        channels.LogList->Clear();
        if (channels.LogChanged)
            channels.LogChanged();
    }
    VB::Doevents();
}

void SetLogList(TStringList *List, std::function<void()> Changed)
{
    Channels().LogList = List;
    // Calling with null and no second argument also drops the old callback, and with it whatever
    // it captured.
    Channels().LogChanged = std::move(Changed);
}

} // namespace LanguageTranslationTool
