// Reading, writing and moving between the items of the Translate tab.
#include "translation/LanguageTranslationToolState.h"

#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/KeyRtns.h"
#include "core/StrngLstHelpers.h"
#include "core/UniCode.h"
#include "engine/DLLNotes.h"
#include "translation/GoogleHTMLTranslateFormatter.h"
#include "translation/GoogleHtmlTextConversionRtns.h"
#include "translation/GoogleItemCheck.h"
#include "translation/GoogleToolKit.h"
#include "translation/LanguageTranslationMarkers.h"
#include "translation/LanguageTranslationPublisher.h"
#include "translation/LanguageTranslationWrap.h"
#include "translation/PrepareWebArticles.h"

using namespace LanguageTranslationTool;
namespace Formatter = GoogleHTMLTranslateFormatter;

namespace {

const QString FormUnit = QStringLiteral("TLanguageTranslationToolForm.");
// A tab is shown in the memos as this reference; a save is refused when the English and the
// translation hold different numbers of them.
const QString ItemTabReference = QStringLiteral("&#9;");
const QString ItemErrorMarker = QStringLiteral("???");
constexpr int ClosedCaptionWidth = 42;

QStringList ItemMemoLines(const QString &Text)
{
    // Splitting an empty string would give one empty line, and an empty memo would then count as
    // having text lines.
    return Text.isEmpty() ? QStringList() : Text.split(QLatin1Char('\n'));
}

void SetFromMemo(TStringList &Lines, const QString &Text) { Lines.SetLines(ItemMemoLines(Text)); }

QString MemoText(const TStringList &Lines) { return Lines.ToQStringList().join(QLatin1Char('\n')); }

// Compares whole tokens, so the header of item 12 is not taken for that of item 1 or 120.
bool IsHeaderOf(const QString &Line, const QLatin1String &Tag, int ItemNmbr)
{
    return DllMisc::Token(Line, 1) == Tag && DllMisc::Token(Line, 2) == QString::number(ItemNmbr);
}

bool IsSeparatorOf(const QString &Line, int ItemNmbr)
{
    return GoogleToolKit::IsEnglishTargetLanguageTextSeparator(Line) &&
           DllMisc::Token(Line, 2) == QString::number(ItemNmbr);
}

bool HoldsError(const TStringList &Lines)
{
    for (int i = 0; i < Lines.Count(); ++i)
        if (Formatter::IsErrorInText(Lines[i]))
            return true;
    return false;
}

// Takes the brackets off only when both are there: "<2003/05/01 10:20>" gives "2003/05/01 10:20".
QString WithoutDelimiters(QString Stamp)
{
    if (Stamp.startsWith(QLatin1Char('<')) && Stamp.endsWith(QLatin1Char('>')))
        Stamp = Stamp.mid(1, Stamp.size() - 2);
    return Stamp.trimmed();
}

QString Trimmed(const QString &Text) { return Text.trimmed(); }

} // namespace

// ---- small helpers

QString TLanguageTranslationToolState::GetLeadingSpaces(const QString &S)
{
    qsizetype n = 0;
    while (n < S.size() && S.at(n) == QLatin1Char(' '))
        ++n;
    // Text of nothing but spaces gives an empty result here and in GetTrailingSpaces; otherwise
    // the same spaces would count as leading and as trailing, and BuildNote would add them twice.
    return n == S.size() ? QString() : S.left(n);
}

QString TLanguageTranslationToolState::GetTrailingSpaces(const QString &S)
{
    qsizetype n = 0;
    while (n < S.size() && S.at(S.size() - 1 - n) == QLatin1Char(' '))
        ++n;
    return n == S.size() ? QString() : S.right(n);
}

int TLanguageTranslationToolState::CountItems(const QString &Sub, const QString &S)
{
    // An empty search text would match at every position.
    if (Sub.isEmpty())
        return 0;
    int count = 0;
    // The search resumes one character after a match, so overlapping matches count: "aa" is found
    // twice in "aaa". The tab reference cannot overlap itself, so its count is exact.
    for (qsizetype at = S.indexOf(Sub); at >= 0; at = S.indexOf(Sub, at + 1))
        ++count;
    return count;
}

int TLanguageTranslationToolState::ValidateItemNmbr(int ItemNmbr) const
{
    // Brings a number into the current range: with items 1 to 500, 0 becomes 1 and 900 becomes
    // 500. CmdNextClick and CmdPreviousClick can narrow that range.
    return qMax(FormStatus.FirstItemNmbr, qMin(ItemNmbr, FormStatus.LastItemNmbr));
}

bool TLanguageTranslationToolState::IsTranslatedTextChanged() const
{
    // Spaces and line ends around the text do not count as an edit, but a changed line break
    // inside it does.
    return Trimmed(TranslatedMemo()) != Trimmed(TextToTranslate);
}

bool TLanguageTranslationToolState::IsEnglishTextChanged() const
{
    return Trimmed(EnglishMemo()) != Trimmed(EnglishTextForTranslation);
}

// Only the text is filled in, and RestoreCheckPoint uses only the text, so an undo does not bring
// back a cursor position.
TCheckPoint TLanguageTranslationToolState::MemoCheckPoint() const { return {QString(), TranslatedMemo(), 0, 0, 0}; }

void TLanguageTranslationToolState::RestoreCheckPoint(const TCheckPoint &Entry) { SetTranslatedMemo(Entry.Text); }

void TLanguageTranslationToolState::CheckPointPush() { CheckPointMemo.Push(MemoCheckPoint()); }

// ---- finding the parts of an item

int TLanguageTranslationToolState::FindItemInNote(const TStringList &NoteLines, int ItemNmbr)
{
    for (int i = 0; i < NoteLines.Count(); ++i)
        if (IsHeaderOf(NoteLines[i], QLatin1String("<p>"), ItemNmbr))
            return i;
    return -1;
}

// Also leaves the index of the closing line in NoteLine, which StatusUpdate shows; when the item
// is not found NoteLine keeps its former value.
int TLanguageTranslationToolState::FindEndOfItemInNote(const TStringList &NoteLines, int ItemNmbr)
{
    for (int i = 0; i < NoteLines.Count(); ++i)
        if (IsHeaderOf(NoteLines[i], QLatin1String("</p>"), ItemNmbr)) {
            NoteLine = i;
            return i;
        }
    return -1;
}

int TLanguageTranslationToolState::FindStartOfTranslatedText(const TStringList &ItemLines, int ItemNmbr)
{
    for (int i = 0; i < ItemLines.Count(); ++i)
        if (IsSeparatorOf(ItemLines[i], ItemNmbr))
            return i + 1;
    return -1;
}

// ---- reading

bool TLanguageTranslationToolState::GetNote(TStringList &Lines, int ItemNmbr, QString &TimeStamp)
{
    Lines.Clear();
    TimeStamp.clear();
    // Stays -1 unless the read succeeds. PutNote refuses an item whose number is not here, so a
    // failed read also blocks a later write to that item.
    FormStatus.LastReadItemNmbr = -1;
    if (ItemNmbr < FormStatus.FirstItemNmbr || ItemNmbr > FormStatus.LastItemNmbr) {
        DisplayMessage(FormUnit + QStringLiteral("GetNote Invalid ItemNmbr: ") + QString::number(ItemNmbr));
        return false;
    }
    if (!CheckIntegrityOfNoteHeaders(QStringLiteral("GetNote"), ItemNmbr))
        return false;
    NoteNmbr = FindNoteNmbr(ItemNmbr);
    if (NoteNmbr == -1)
        return false;
    TStringList note;
    QString header;
    if (NotePtr >= 0 && DLLNotes::NoteTextRead(NoteType, NotePtr, NoteNmbr, header, note))
        TimeStamp = WithoutDelimiters(header);
    const int begin = FindItemInNote(note, ItemNmbr);
    const int end = FindEndOfItemInNote(note, ItemNmbr);
    // The range takes in both tag lines, which is why readers of the item start at index 1. If
    // either tag is missing the loop adds nothing, and the empty list is reported below as not
    // found.
    for (int i = begin; begin >= 0 && i <= end; ++i)
        Lines.Add(note[i]);
    if (Lines.Count() == 0) {
        DisplayMessage(FormUnit + QStringLiteral("GetNote not found: ") + ErrorLocation(ItemNmbr));
        return false;
    }
    // CmdFindTextClick makes the same three conversions in the same order, so a search sees the
    // text as the memo shows it. Change both together.
    MapHTMLToText(Lines);
    UniCode::ExtendedAnsiToUnicode(Lines);
    MapTabToHTML(Lines);
    FormStatus.LastReadItemNmbr = ItemNmbr;
    return true;
}

bool TLanguageTranslationToolState::GetEnglishFromNote(const TStringList &ItemLines, TStringList &English, int ItemNmbr)
{
    English.Clear();
    for (int i = 1; i < ItemLines.Count(); ++i) {
        // Everything between the opening line and the separator is English. The separator also
        // supplies the stamp shown in the status line.
        if (GoogleToolKit::IsEnglishTargetLanguageTextSeparator(ItemLines[i])) {
            NoteTimeStamp = GetTimeStampFromLanguageTextSeparator(ItemLines[i]);
            break;
        }
        English.Add(ItemLines[i]);
    }
    if (English.Count() == 0) {
        DisplayMessage(FormUnit + QStringLiteral("GetEnglishFromNote not found: ") + ErrorLocation(ItemNmbr));
        return false;
    }
    WrapText(English, LanguageTranslationLineSize);
    return true;
}

bool TLanguageTranslationToolState::GetTranslationFromNote(const TStringList &ItemLines, TStringList &Translation,
                                                           int ItemNmbr, const TStringList &English)
{
    Translation.Clear();
    const int start = FindStartOfTranslatedText(ItemLines, ItemNmbr);
    if (start < 0) {
        DisplayMessage(FormUnit + QStringLiteral("FindStartOfTranslatedText not found: ") + ErrorLocation(ItemNmbr));
        return false;
    }
    for (int i = start; i < ItemLines.Count() && !IsHeaderOf(ItemLines[i], QLatin1String("</p>"), ItemNmbr); ++i)
        Translation.Add(ItemLines[i]);
    if (Translation.Count() > 0) {
        // Taken before the wrap and kept in the state for BuildNote, which puts them back around
        // the saved translation. They belong to the item extracted last.
        TranslationLeadingSpaces = GetLeadingSpaces(Translation[0]);
        TranslationTrailingSpaces = GetTrailingSpaces(Translation[Translation.Count() - 1]);
        WrapText(Translation, LanguageTranslationLineSize);
        return true;
    }
    // An empty translation is accepted when the English has nothing to check either; otherwise it
    // is reported as missing.
    if (!Formatter::IsTextToCheck(English.ToQStringList().join(QLatin1Char(' '))))
        return true;
    DisplayMessage(FormUnit + QStringLiteral("GetTranslationFromNote not found: ") + ErrorLocation(ItemNmbr));
    return false;
}

bool TLanguageTranslationToolState::IsTextToTranslate(const TStringList &ItemLines, int ItemNmbr)
{
    // With Shift held each item counts as having text, so moving through the items passes none
    // over.
    if (IsShiftHeld())
        return true;
    QString english;
    // Lines are joined with a space so that the last word of one does not run into the first of
    // the next.
    for (int i = 1; i < ItemLines.Count() && !IsSeparatorOf(ItemLines[i], ItemNmbr); ++i)
        english += ItemLines[i] + QLatin1Char(' ');
    return Formatter::IsTextToCheck(english);
}

bool TLanguageTranslationToolState::LoadTextForTranslation(const TStringList &ItemLines, int ItemNmbr)
{
    TStringList english;
    TStringList translation;
    if (!GetEnglishFromNote(ItemLines, english, ItemNmbr))
        return false;
    SetEnglishMemo(MemoText(english));
    // Read back from the memo rather than from the list, so that later comparisons set like
    // against like and a change made by the memo itself does not look like an edit.
    EnglishTextForTranslation = EnglishMemo();
    if (!GetTranslationFromNote(ItemLines, translation, ItemNmbr, english))
        return false;
    SetTranslatedMemo(MemoText(translation));
    TextToTranslate = TranslatedMemo();
    // The loaded text becomes the first checkpoint, and an undo cannot reach back into the item
    // shown before.
    CheckPointMemo.CheckPointsClear();
    CheckPointPush();
    // Set only after both texts were loaded. After a failure the tag left by TranslateTextReset is
    // still -1, and PutNote then has nothing to write.
    TranslatedTag = ItemNmbr;
    TranslatedMemoShown();
    return true;
}

void TLanguageTranslationToolState::TranslateTextReset()
{
    SetEnglishMemo(QString());
    SetTranslatedMemo(QString());
    EnglishTextForTranslation.clear();
    TextToTranslate.clear();
    CheckPointMemo.CheckPointsClear();
    // -1 stands for no item shown; PutNote answers success for it without writing, so an empty tab
    // does not stop a move.
    TranslatedTag = -1;
    SmartMouseClear();
}

// Compares numbers only, not positions: two references in the English and one in the translation
// give the "Missing Tabs" message and false.
bool TLanguageTranslationToolState::CheckTabCount()
{
    const int english = CountItems(ItemTabReference, EnglishMemo());
    const int translated = CountItems(ItemTabReference, TranslatedMemo());
    if (translated > english)
        DisplayMessage(FormUnit + QStringLiteral("CheckTabCount Too many Tabs in Translated Text."));
    else if (translated < english)
        DisplayMessage(FormUnit + QStringLiteral("CheckTabCount Missing Tabs in Translated Text. Amend the English "
                                                 "translation if necessary and report the error."));
    return english == translated;
}

bool TLanguageTranslationToolState::CheckClosedCaptionTextLength(bool Ask)
{
    if (!IsClosedCaption())
        return true;
    QString message;
    if (!GoogleHtmlTextConversionRtns::IsClosedCaptionTextTooLong(TranslatedMemo(), message))
        return true;
    // With Ask the answer to the question is the result, and LeaveCurrentItem stays on the item
    // when it is false. The callers that pass false ignore the result and only want the message
    // shown.
    if (Ask)
        return DisplayMessage(message + QStringLiteral(" OK Too Ignore?"), true);
    return DisplayMessage(message);
}

void TLanguageTranslationToolState::StatusUpdate()
{
    // Gives, after the article name, a text such as "12/500 [3:57] <2003/05/01 10:20>": item and
    // last item, then the note and the index of the item's closing line, then the stamp.
    QString text = PrepareWebPagesForTranslation::GetArticleNameForItemNumber(FormStatus.CurrentItemNmbr,
                                                                              FormStatus.LastItemNmbr) +
                   QString::number(FormStatus.CurrentItemNmbr) + QLatin1Char('/') +
                   QString::number(FormStatus.LastItemNmbr) + QStringLiteral(" [") + QString::number(NoteNmbr) +
                   QLatin1Char(':') + QString::number(NoteLine) + QLatin1Char(']');
    if (!NoteTimeStamp.isEmpty())
        text += QStringLiteral(" <") + NoteTimeStamp + QLatin1Char('>');
    ShowStatus(text);
}

// ---- writing

void TLanguageTranslationToolState::BuildNote(const QString &Sender, TStringList &Lines, const TStringList &English,
                                              const TStringList &Translated, int ItemNmbr, const QString &TimeStamp)
{
    // The order written here is what the readers rely on: opening tag, English, separator with
    // stamp and operation, translation, closing tag. Each of the three marker lines carries the
    // item number.
    Lines.Clear();
    Lines.Add(Formatter::BuildBeginTextTranslate(ItemNmbr));
    // WrapText changes its list in place, so both texts are copied and the caller's lists stay as
    // they were.
    TStringList english;
    english.AddStrings(English);
    WrapText(english, LanguageTranslationLineSize);
    Lines.AddStrings(english);
    QString operation = Sender;
    // Underscores keep the operation a single token on the separator line.
    operation.replace(QLatin1Char(' '), QLatin1Char('_'));
    Lines.Add(Formatter::BuildEnglishTargetLanguageTextSeparator(ItemNmbr) + QLatin1Char(' ') +
              GetTimeStamp(TimeStamp) + QLatin1Char(' ') + operation);
    TStringList translated;
    translated.AddStrings(Translated);
    WrapText(translated, LanguageTranslationLineSize);
    if (translated.Count() > 0) {
        const int last = translated.Count() - 1;
        // The order matters when there is only one line: the tail is read after the leading spaces
        // were put in, so they are kept. With two leading spaces and one trailing space on record,
        // "Hallo" followed by two spaces is stored with two spaces before it and one after.
        translated.Put(0, TranslationLeadingSpaces + translated[0]);
        QString tail = translated[last];
        // The old trailing spaces go before the recorded ones are added, so that they do not pile
        // up with each save.
        while (tail.endsWith(QLatin1Char(' ')))
            tail.chop(1);
        translated.Put(last, tail + TranslationTrailingSpaces);
    }
    Lines.AddStrings(translated);
    Lines.Add(Formatter::BuildEndTextTranslate(ItemNmbr));
}

bool TLanguageTranslationToolState::PutNote(const QString &Sender, int ItemNmbr)
{
    TStringList english;
    TStringList translated;
    SetFromMemo(english, EnglishMemo());
    SetFromMemo(translated, TranslatedMemo());
    return PutNote(Sender, ItemNmbr, english, translated, QString());
}

bool TLanguageTranslationToolState::PutNote(const QString &Sender, int ItemNmbr, const TStringList &English,
                                            const TStringList &Translated, const QString &TimeStamp)
{
    if (TranslatedTag == -1)
        return true;
    // Guards against writing the memo of one item over another when the current number has moved
    // on without a load.
    if (TranslatedTag != ItemNmbr) {
        DisplayMessage(QStringLiteral("Sender(") + Sender +
                       QStringLiteral(".PutNote Attempt to update item not read. Incorrect Number: ") +
                       QString::number(ItemNmbr) + QStringLiteral(" Correct Number: ") +
                       QString::number(TranslatedTag) + QStringLiteral(" Item not updated."));
        return false;
    }
    const QString englishText = MemoText(English);
    const QString translatedText = MemoText(Translated);
    // Unchanged text is a success without a write, so the item keeps its stamp and operation.
    if (Trimmed(translatedText) == Trimmed(TextToTranslate) && Trimmed(englishText) == Trimmed(EnglishTextForTranslation))
        return true;
    // Counted in the texts passed in, not in the memos, because AppendToTranslatedText saves an
    // item that is not shown.
    const int englishTabs = CountItems(ItemTabReference, englishText);
    const int translatedTabs = CountItems(ItemTabReference, translatedText);
    if (englishTabs != translatedTabs) {
        DisplayMessage(FormUnit + (translatedTabs > englishTabs
                                       ? QStringLiteral("CheckTabCount Too many Tabs in Translated Text.")
                                       : QStringLiteral("CheckTabCount Missing Tabs in Translated Text. Amend the "
                                                        "English translation if necessary and report the error.")));
        return false;
    }
    // Without the item index there is no note to write to; an answer of
    // success would let the caller move on and drop the edit.
    if (!IsFormItemIndexInitialized()) {
        DisplayMessage(QStringLiteral("Sender(") + Sender +
                       QStringLiteral(".PutNote Item index not initialised. Item not updated: ") +
                       QString::number(ItemNmbr));
        return false;
    }
    if (!CheckIntegrityOfNoteHeaders(QStringLiteral("PutNote-1"), ItemNmbr))
        return false;
    // A second guard beside the tag: the item must also be the one GetNote last read successfully.
    if (ItemNmbr != FormStatus.LastReadItemNmbr || FormStatus.LastReadItemNmbr == -1) {
        DisplayMessage(QStringLiteral("Sender(") + Sender + QStringLiteral(".PutNote Attempt to update item not read: ") +
                       QString::number(ItemNmbr) + QStringLiteral(" FormStatus.CurrentItemNmbr: ") +
                       QString::number(FormStatus.CurrentItemNmbr) + QStringLiteral(" FormStatus.LastReadItemNmbr: ") +
                       QString::number(FormStatus.LastReadItemNmbr));
        return false;
    }
    // The conversion to HTML works on copies; the unconverted texts are needed at the end as the
    // new base for finding edits.
    TStringList english;
    TStringList translated;
    english.AddStrings(English);
    translated.AddStrings(Translated);
    MapTextToHTML(english);
    MapTextToHTML(translated);
    if (ItemNmbr < FirstItemNote)
        StrngLst::DeleteExtraneousLines(translated);
    TStringList item;
    BuildNote(Sender, item, english, translated, ItemNmbr, TimeStamp);

    const int note = FindNoteNmbr(ItemNmbr);
    TStringList lines;
    bool written = false;
    // The note is read afresh and only the lines of this item are exchanged, so the other items in
    // the same note are written back as they stand.
    if (note >= 0 && ReadNote(note, lines)) {
        const int begin = FindItemInNote(lines, ItemNmbr);
        if (begin < 0) {
            DisplayMessage(FormUnit + QStringLiteral("PutNote not found: ") + ErrorLocation(ItemNmbr));
            return false;
        }
        const int end = FindEndOfItemInNote(lines, ItemNmbr);
        // A missing or misplaced closing tag leaves written false, and the save ends in the
        // message at the bottom.
        if (begin < end) {
            // Deleting from the end keeps the lower indexes valid. With begin 4 and end 9 six
            // lines go, and a new item of eight lines then fills 4 to 11.
            for (int i = end; i >= begin; --i)
                lines.Delete(i);
            for (int i = 0; i < item.Count(); ++i)
                lines.Insert(begin + i, item[i]);
            written = DLLNotes::NoteTextWrite(NoteType, NotePtr, note, lines, GetTimeStamp(QString()), false, false);
            ChangeFlg = ChangeFlg || written;
        }
    }
    // A saved item goes to the disk at once: a kill then loses at most the
    // item being typed. When the file cannot be written the buffer keeps the
    // item, the flush has said why, and the item stays shown so the save can
    // be tried again.
    if (written && !DLLNotes::NoteTextFlushNoteBuffer())
        return false;
    if (written && CheckIntegrityOfNoteHeaders(QStringLiteral("PutNote-2"), ItemNmbr)) {
        // From here on the saved text is the base, so a second save without further typing writes
        // nothing. After a failure the old base stays and the next attempt still sees the edit.
        TextToTranslate = translatedText;
        EnglishTextForTranslation = englishText;
        return true;
    }
    DisplayMessage(FormUnit + QStringLiteral("PutNote not found: ") + ErrorLocation(ItemNmbr));
    return false;
}

bool TLanguageTranslationToolState::DeleteNote(int Note)
{
    TStringList none;
    return NotePtr >= 0 && DLLNotes::NoteTextWrite(NoteType, NotePtr, Note, none, GetTimeStamp(QString()), false, true);
}

bool TLanguageTranslationToolState::AppendToTranslatedText(int ItemNmbr, const TStringList &Errors)
{
    const QString where = QStringLiteral(" Item No: ") + QString::number(ItemNmbr);
    TStringList item;
    TStringList english;
    TStringList translation;
    QString stamp;
    QString error;
    if (!GetNote(item, ItemNmbr, stamp))
        error = FormUnit + QStringLiteral("AppendToTranslatedText.GetNote Error reading Note: ");
    else if (!GetEnglishFromNote(item, english, ItemNmbr))
        error = FormUnit + QStringLiteral("AppendToTranslatedText.GetEnglishFromNote Error extracting English text "
                                          "from Note: ");
    else if (!GetTranslationFromNote(item, translation, ItemNmbr, english))
        error = QLatin1Char('*') + FormUnit +
                QStringLiteral("AppendToTranslatedText.GetTranslationFromNote Error extracting Translation text from "
                               "Note: ");
    // An item that already holds an error line is left alone and counts as done, so repeated
    // checks do not add their reports again.
    if (error.isEmpty() && !HoldsError(translation)) {
        for (int i = 0; i < Errors.Count(); ++i)
            translation.Add(ItemErrorMarker + QLatin1Char(' ') + Errors[i]);
        // The item shown stays what it was; only this item is written.
        const int shown = TranslatedTag;
        const QString shownText = TextToTranslate;
        const QString shownEnglish = EnglishTextForTranslation;
        // PutNote writes only the item named in TranslatedTag and skips text equal to the base, so
        // both are changed for this one call. A successful save also sets the base texts to this
        // item's, which is why all three values are put back afterwards, whether the save worked
        // or not.
        ForceUpdate();
        TranslatedTag = ItemNmbr;
        const bool saved = PutNote(QStringLiteral("AppendToTranslatedText"), ItemNmbr, english, translation, stamp);
        TranslatedTag = shown;
        TextToTranslate = shownText;
        EnglishTextForTranslation = shownEnglish;
        if (!saved)
            error = FormUnit + QStringLiteral("AppendToTranslatedText.PutNote Error writing Note: ");
    }
    if (error.isEmpty())
        return true;
    error += QString::number(NoteNmbr) + where;
    IOLib::SignalContinue(error);
    LogMessage(error);
    return false;
}

// ---- moving between items

bool TLanguageTranslationToolState::LeaveCurrentItem(const QString &Command)
{
    HideCharacterGrid();
    // With nothing loaded there is nothing to check or save, and the move goes ahead.
    if (IsTranslatedTextLoaded()) {
        if (!CheckClosedCaptionTextLength(true))
            return false;
        // The command name with "Click" becomes the operation recorded in the separator line. On
        // failure the function returns before the reset, so the typed text stays on the screen.
        if (!PutNote(Command + QStringLiteral("Click"), FormStatus.CurrentItemNmbr)) {
            DisplayMessage(FormUnit + Command + QStringLiteral(" Item Number Not Updated: ") +
                           QString::number(FormStatus.CurrentItemNmbr));
            return false;
        }
    }
    if (BackupReminderIntervalFlg)
        BackupReminder();
    // Must come after the save, since it empties the memos the save reads.
    TranslateTextReset();
    return true;
}

bool TLanguageTranslationToolState::CmdNextClick(bool FromControl)
{
    if (!LeaveCurrentItem(QStringLiteral("CmdNext")))
        return false;
    int tried = FormStatus.CurrentItemNmbr;
    while (tried < FormStatus.LastItemNmbr) {
        ++tried;
        TStringList lines;
        QString stamp;
        if (!GetNote(lines, tried, stamp))
            break;
        // From the control, items without text are passed over unless they hold an error line;
        // other callers get the very next item.
        if (FromControl && !IsTextToTranslate(lines, tried) && !HoldsError(lines))
            continue;
        // Moves only to an item that was accepted. When a read fails or the items run out, the
        // current number stays where it was.
        FormStatus.CurrentItemNmbr = tried;
        LoadTextForTranslation(lines, tried);
        TStringList translated;
        SetFromMemo(translated, TranslatedMemo());
        // The base text was set by the load, so removing markers here counts as an edit and is
        // saved when the item is left.
        if (TranslatedMemo().contains(MarkerSign)) {
            MarkerDelForTranslation(translated);
            SetTranslatedMemo(MemoText(translated));
        }
        break;
    }
    NextEnabled = tried < FormStatus.LastItemNmbr;
    // Draws the end of the range in to the item reached. With 500 as the last item, 498 current
    // and no text in 499 and 500, tried ends at 500 and the last item becomes 498.
    if (!NextEnabled)
        FormStatus.LastItemNmbr = FormStatus.CurrentItemNmbr;
    PreviousEnabled = true;
    NavigationChanged();
    StatusUpdate();
    SmartMouseClear();
    CheckClosedCaptionTextLength(false);
    return true;
}

bool TLanguageTranslationToolState::CmdPreviousClick()
{
    if (!LeaveCurrentItem(QStringLiteral("CmdPrevious")))
        return false;
    int tried = FormStatus.CurrentItemNmbr;
    while (tried > FormStatus.FirstItemNmbr) {
        --tried;
        TStringList lines;
        QString stamp;
        if (!GetNote(lines, tried, stamp))
            break;
        // Unlike CmdNextClick this has no way to stop at items without text except Shift, which
        // IsTextToTranslate checks.
        if (!IsTextToTranslate(lines, tried) && !HoldsError(lines))
            continue;
        FormStatus.CurrentItemNmbr = tried;
        LoadTextForTranslation(lines, tried);
        break;
    }
    PreviousEnabled = tried > FormStatus.FirstItemNmbr;
    // The mirror of the step in CmdNextClick: leading items without text drop out of the range.
    if (!PreviousEnabled)
        FormStatus.FirstItemNmbr = FormStatus.CurrentItemNmbr;
    NextEnabled = true;
    NavigationChanged();
    StatusUpdate();
    SmartMouseClear();
    CheckClosedCaptionTextLength(false);
    return true;
}

bool TLanguageTranslationToolState::CmdGoToItemClick(const QString &GoToText)
{
    if (!PutNote(QStringLiteral("CmdGoToItemClick"), FormStatus.CurrentItemNmbr))
        DisplayMessage(FormUnit + QStringLiteral("CmdGoToItemClick Item Number Not Updated: ") +
                       QString::number(FormStatus.CurrentItemNmbr));
    bool number = false;
    const int item = GoToText.trimmed().toInt(&number);
    if (!number) {
        DisplayMessage(FormUnit + QStringLiteral("CmdGoToItemClick Item Number Invalid: ") + GoToText);
        return false;
    }
    KeyRtns::KeyPush(GoToText, ksTopics);
    // One less than the item wanted, because CmdNextClick starts with the next number: 120 is
    // stored as 119 and tried first as 120. If 120 has no text, the search goes on upwards.
    FormStatus.CurrentItemNmbr = ValidateItemNmbr(item) - 1;
    FormStatus.LastReadItemNmbr = -1;
    // Must precede CmdNextClick: the current number no longer matches the tag, and PutNote would
    // refuse the save and stop the move. With the tag at -1 it has nothing to do.
    TranslateTextReset();
    CmdNextClick(true);
    ShowTranslateTab();
    // Shows the item actually reached, which may differ from the number typed.
    SetGoToItemText(QString::number(FormStatus.CurrentItemNmbr));
    return true;
}

bool TLanguageTranslationToolState::CmdFindTextClick(const QString &SearchText)
{
    const QString goTo = GoToItemText();
    bool number = false;
    const int from = goTo.trimmed().toInt(&number);
    // The search starts from the number in the go-to box, or from the first item when the box
    // holds no number.
    const int start = number ? ValidateItemNmbr(from) : FormStatus.FirstItemNmbr;
    const int startNote = FindNoteNmbr(start);
    QString search = UniCode::ExtendedAnsiToUnicode(SearchText);
    // Lets the plus-minus sign be typed as "+-".
    search.replace(QStringLiteral("+-"), QStringLiteral("\u00B1"));
    KeyRtns::KeyPush(goTo, ksTopics);
    KeyRtns::KeyPush(search, ksFindPattern);
    if (search.isEmpty() || startNote < 0) {
        SetGoToItemText(QString());
        return false;
    }
    // There is no upper bound; the search ends at the first note that cannot be read or is empty.
    for (int note = startNote;; ++note) {
        ShowStatus(QString::number(note));
        TStringList lines;
        if (!ReadNote(note, lines) || lines.Count() == 0)
            break;
        MapHTMLToText(lines);
        UniCode::ExtendedAnsiToUnicode(lines);
        MapTabToHTML(lines);
        int item = start;
        for (int i = 0; i < lines.Count(); ++i) {
            const QString &line = lines[i];
            // Separator lines hold stamps and operation names, which are not text to be found.
            if (GoogleToolKit::IsEnglishTargetLanguageTextSeparator(line))
                continue;
            if (GoogleToolKit::IsItemBegin(line)) {
                item = DllMisc::TokenInt(line, 2);
                continue;
            }
            // Matches up to and including the start item are passed over, which lets a repeated
            // search move on: from 120, hits in 118 to 120 are ignored and the first in 121 or
            // later is taken. The search is case-sensitive and looks at one line at a time, so a
            // phrase broken across two lines is not found.
            if (item > start && line.contains(search)) {
                CmdGoToItemClick(QString::number(item));
                HighLightTranslated(search);
                return true;
            }
        }
    }
    SetGoToItemText(QString());
    // Replaces the note numbers that the search left in the status line.
    StatusUpdate();
    return false;
}

void TLanguageTranslationToolState::CmdFindNextClick(const QString &SearchText)
{
    if (!CheckClosedCaptionTextLength(true))
        return;
    HideCharacterGrid();
    // Puts the current item in the go-to box, where CmdFindTextClick takes its start, so the
    // search continues after this item.
    SetGoToItemText(QString::number(FormStatus.CurrentItemNmbr));
    CmdFindTextClick(SearchText);
}

// ---- editing the translation

void TLanguageTranslationToolState::CmdFormatClick()
{
    if (EnglishMemo().isEmpty())
        return;
    HideCharacterGrid();
    // Pushed before the change so that UnDo can return to it. The checkpoint holds the translation
    // only; the rewrapped English is not undone.
    CheckPointPush();
    const int width = IsClosedCaption() ? ClosedCaptionWidth : LanguageTranslationLineSize;
    TStringList lines;
    SetFromMemo(lines, UniCode::ExtendedAnsiToUnicode(TranslatedMemo()));
    WrapText(lines, width);
    SetTranslatedMemo(MemoText(lines));
    SetFromMemo(lines, EnglishMemo());
    WrapText(lines, width);
    SetEnglishMemo(MemoText(lines));
    CheckClosedCaptionTextLength(false);
    TranslatedMemoShown();
    SmartMouseClear();
}

void TLanguageTranslationToolState::CmdDeleteErrorsClick()
{
    HideCharacterGrid();
    CheckPointPush();
    TStringList lines;
    SetFromMemo(lines, UniCode::ExtendedAnsiToUnicode(TranslatedMemo()));
    // Runs downwards so that a deletion does not shift lines still to be checked. The first line
    // is kept whatever it holds.
    for (int i = lines.Count() - 1; i >= 1; --i)
        if (Formatter::IsErrorInText(lines[i]))
            lines.Delete(i);
    // The checks framed the marks they reported ("*:*"); with their reports
    // gone the frames would reach the published page.
    for (int i = 0; i < lines.Count(); ++i)
        lines.Put(i, Formatter::UnframeMarks(lines[i]));
    SetTranslatedMemo(MemoText(lines));
    SmartMouseClear();
    CmdFormatClick();
    // Saves the cleaned item on the way out through LeaveCurrentItem; if that save fails the item
    // stays shown.
    CmdNextClick(true);
}

void TLanguageTranslationToolState::UnDo()
{
    TCheckPoint entry;
    if (CheckPointMemo.Pop(entry)) {
        RestoreCheckPoint(entry);
        return;
    }
    // With no checkpoint left the memo goes back to the text last loaded or saved.
    RestoreCheckPoint({QString(), TextToTranslate, 0, 0, 0});
}
