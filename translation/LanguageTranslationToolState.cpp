/*
 * Tracks the translator's place in a module: which note holds which item, and the first, current
 * and last item. SetModule comes first, since it fills the note type and pointer that the note
 * reads depend on. FormCreateInitialFormStatus then restores status and index from note 4 or,
 * failing that, derives them from the note files, and saves what it found. FindNoteNmbr and
 * CheckIntegrityOfNoteHeaders rely on the index, which is the global ItemIndex and not a member,
 * so another module needs a fresh load or build.
 */
#include "translation/LanguageTranslationToolState.h"

#include "core/CommonNoteSets.h"
#include "core/DllMisc.h"
#include "core/StrngLstFiles.h"
#include "engine/BibleFil.h"
#include "engine/DLLNotes.h"
#include "translation/GoogleHTMLTranslateFormatter.h"

#include <QFileInfo>

#include <algorithm>

using namespace LanguageTranslationTool;

QStringList LanguageTranslationTool::NewModuleLanguageNames()
{
    TStringList names;
    for (int code = 0; code < TLanguageCodeCount; ++code)
        if (code != lcUndefined)
            names.Add(BibleFil::LanguageName(TLanguageCode(code)));
    // Sorted by name, so a position in the result is not a language code.
    names.Sort();
    return names.ToQStringList();
}
namespace Formatter = GoogleHTMLTranslateFormatter;

namespace {

const QString UnitName = QStringLiteral("TLanguageTranslationToolForm.");
// Has the same layout as the stamps made by GetTimeStamp.
const QString DefaultExportDate = QStringLiteral("2024/01/01 00:00");
// The same upper end as in NoteDescription; it bounds the loop in BuildItemIndex.
constexpr int LastItemNote = 99997;

// A decimal value of the Form Values note; Fallback when missing or damaged.
int NumberValue(const TStringList &values, const QString &key, int fallback)
{
    bool ok = false;
    // toInt gives 0 for bad text, so ok is what separates a stored 0 from a damaged value.
    const int value = Keywords::FindKeyWord(values, key, QString()).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

QString FileName(const QString &path) { return QFileInfo(path).fileName(); }

} // namespace

// The members change only after the entry is found, so an unknown abbreviation leaves the former
// module in place. ItemIndex is not touched and still belongs to that former module.
bool TLanguageTranslationToolState::SetModule(const QString &Abbr)
{
    const BibleFil::TModuleLookup entry(Abbr, BibleFil::TModuleLookup::AnyEntry);
    if (!entry)
        return false;
    NoteType = entry->GetModuleNoteType();
    NotePtr = entry->GetModuleNotePtr();
    ModuleAbr = entry->GetModuleAbr();
    return true;
}

bool TLanguageTranslationToolState::ReadNote(int NoteNmbr, TStringList &Lines) const
{
    QString header;
    // Cleared first, so lines of an earlier note do not remain when there is no module and the
    // read is skipped.
    Lines.Clear();
    return NotePtr >= 0 && DLLNotes::NoteTextRead(NoteType, NotePtr, NoteNmbr, header, Lines);
}

// ---- item index

bool TLanguageTranslationToolState::BuildItemIndex()
{
    ItemIndex.clear();
    TStringList lines;
    // Stops at the first note that is missing or empty, so item notes must follow one another from
    // 16 without a gap; LastNote counts on this.
    for (int note = FirstItemNote; note <= LastItemNote; ++note) {
        ShowStatus(QString::number(note));
        if (!ReadNote(note, lines) || lines.Count() == 0)
            break;
        const int end = EndOfText(lines);
        const QString trailer = end >= 0 ? lines[end] : QString();
        // The trailer "</p> 40" gives 40; a note without a trailer gives -1 and ends the build
        // below.
        const int last = end >= 0 ? DllMisc::TokenInt(trailer, 2) : -1;
        ItemIndex.append({note, last});
        if (last < 0) {
            DisplayMessage(UnitName + QStringLiteral("BuildItemIndex Invalid Paragraph Entry: <") + trailer +
                           QLatin1Char('>'));
            // One bad note discards the whole index, since a partial one would find no note for
            // the items behind it.
            ItemIndex.clear();
            break;
        }
    }
    ShowStatus(QString());
    // Fails for an empty index, whether no note was read or a bad one was met.
    return IsFormItemIndexInitialized();
}

bool TLanguageTranslationToolState::LoadItemIndex(const TStringList &Values)
{
    // A failed load leaves ItemIndex as it was, which is why FormCreateInitialFormStatus empties
    // it beforehand.
    return ItemIndexFromText(Keywords::FindKeyWord(Values, QStringLiteral("ItemIndex"), QString()), ItemIndex);
}

QString TLanguageTranslationToolState::SaveItemIndex() const { return ItemIndexToText(ItemIndex); }

// More than a query: when the index cannot be used, because no module is set or the file of note
// 16 is gone, it is emptied too.
bool TLanguageTranslationToolState::IsFormItemIndexInitialized()
{
    if (!ItemIndex.isEmpty() && NotePtr >= 0 && QFileInfo::exists(DLLNotes::NotePth(NoteType, NotePtr, FirstItemNote)))
        return true;
    ItemIndex.clear();
    return false;
}

int TLanguageTranslationToolState::FindNoteNmbr(int ItemNmbr)
{
    // These cases give -1 without a message; an item past the end of the index is reported below.
    if (!IsFormItemIndexInitialized() || ItemNmbr < 1)
        return -1;
    const int note = MapItemNmbrToNoteNmbr(ItemNmbr);
    if (note == -1)
        DisplayMessage(UnitName + QStringLiteral("FindNoteNmbr not found: ") + ErrorLocation(ItemNmbr));
    return note;
}

// Three entries give 3 - 1 + 16 = 18. An empty index gives 15, one below the first item note.
int TLanguageTranslationToolState::LastNote() const { return int(ItemIndex.size()) - 1 + FirstItemNote; }

// Walks the note as a small state machine: begin header, English lines, separator, translated
// lines, end header, then the next item. Returns empty text when all is in order, else the first
// error; ItemNmbr then names the item reached, unless the opening line or the bounds already
// failed.
QString TLanguageTranslationToolState::CheckItemNoteLines(const TStringList &Lines, int NoteNmbr, int &ItemNmbr)
{
    const QString first = Lines.Count() > 0 ? Lines[0] : QString();
    if (first != QLatin1String("\\="))
        return QStringLiteral("Invalid Initial Header \"\\=\" <") + first + QStringLiteral("> for note number: ") +
               QString::number(NoteNmbr);
    int start = -1;
    int end = -1;
    const QString bounds = GetHtmlTextBounds(Lines, start, end, NoteNmbr);
    if (!bounds.isEmpty())
        return bounds;
    // The first header sets the starting number; from there on items must count up by one.
    int k = DllMisc::TokenInt(Lines[start], 2);
    ItemNmbr = k;
    bool expectBegin = true;
    bool inItem = false;
    bool inEnglish = false;
    bool inTranslation = false;
    for (int i = start; i <= end; ++i) {
        const QString &line = Lines[i];
        ItemNmbr = k;
        if (line == Formatter::BuildBeginTextTranslate(k)) {
            if (!expectBegin || inItem)
                return QStringLiteral("Begin Header out of sequence <") + line + QLatin1Char('>');
            expectBegin = false;
            inItem = inEnglish = true;
        } else if (line.startsWith(Formatter::BuildEnglishTargetLanguageTextSeparator(k))) {
            // The separator is compared by its beginning, because a time stamp and more follow the
            // item number; the other two headers must match the whole line.
            if (!inItem || !inEnglish)
                return QStringLiteral("Separator Header out of sequence <") + line + QLatin1Char('>');
            inEnglish = false;
            inTranslation = true;
        } else if (line == Formatter::BuildEndTextTranslate(k)) {
            if (!inItem || !inTranslation)
                return QStringLiteral("End Header out of sequence <") + line + QLatin1Char('>');
            inItem = inTranslation = false;
            expectBegin = true;
            // After item 12 only "<p> 13" is accepted. A "<p> 14" matches no header while no item
            // is open and ends as "Missing text".
            ++k;
        } else if (!inItem) {
            // Between two items no other line is allowed, not even a blank one.
            return QStringLiteral("Missing text");
        }
    }
    // Reached when the last trailer has the wrong number: with item 5 open, "</p> 6" passes as
    // plain text and the item stays open.
    if (inItem)
        return QStringLiteral("Missing End Header out of sequence");
    return QString();
}

bool TLanguageTranslationToolState::CheckIntegrityOfNoteHeaders(const QString &Sender, int ItemNmbr)
{
    const int note = FindNoteNmbr(ItemNmbr);
    TStringList lines;
    // Starts as the item asked for, so the message has a sensible place even if the check fails
    // before it sets a number.
    int item = ItemNmbr;
    QString error;
    // The tests run in this order so that no note is read without a valid number. The check then
    // covers the whole note, not just the item asked for.
    if (note < 0 || !ReadNote(note, lines) || lines.Count() < 2)
        error = QStringLiteral("Error reading noteset: ") + ErrorLocation(ItemNmbr);
    else
        error = CheckItemNoteLines(lines, note, item);
    if (error.isEmpty())
        return true;
    DisplayMessage(UnitName + QStringLiteral("CheckIntegrityOfNote ") + error + QLatin1Char(' ') + ErrorLocation(item) +
                   QStringLiteral(" Sender(") + Sender + QLatin1Char(')'));
    return false;
}

// ---- progress

bool TLanguageTranslationToolState::FormCreateInitialFormStatus()
{
    // Leave this method by its end only, as an early return would skip the matching
    // BusyCursor(false).
    BusyCursor(true);
    // The index may still be that of another module.
    ItemIndex.clear();
    SetDefaultFileNames();
    bool result = false;
    TStringList values;
    if (ReadNote(FormValuesNote, values) && values.Count() > 0) {
        FormStatus.FirstItemNmbr = NumberValue(values, QStringLiteral("FirstItemNmbr"), FirstItemNote);
        // Must be read before the last item, which falls back on this value.
        FormStatus.CurrentItemNmbr = NumberValue(values, QStringLiteral("CurrentItemNmbr"), FirstItemNote);
        FormStatus.LastItemNmbr = NumberValue(values, QStringLiteral("LastItemNumbr"), FormStatus.CurrentItemNmbr);
        SelectFromDate = Keywords::FindKeyWord(values, QStringLiteral("SelectFromdate"), SelectFromDate);
        // A missing or damaged index, or a negative item number, rejects note 4 as a whole and
        // leads to the note files.
        result = LoadItemIndex(values) && FormStatus.CurrentItemNmbr >= 0 && FormStatus.LastItemNmbr >= 0;
    }
    if (!result)
        result = DeriveFormStatusFromNoteFiles();
    if (result) {
        // Builds the index if it was not loaded, or if the file of note 16 no longer exists.
        if (!IsFormItemIndexInitialized())
            result = BuildItemIndex();
        // Saved even when the build failed; the index is then empty, and LoadItemIndex does not
        // accept empty text.
        FormCloseSaveFormStatus();
    }
    FormInitializedFlg = result;
    BusyCursor(false);
    return result;
}

// Without a usable note 4 the first and last items come from the first and
// last note files.
bool TLanguageTranslationToolState::DeriveFormStatusFromNoteFiles()
{
    SelectFromDate = DefaultExportDate;
    FormStatus.FirstItemNmbr = 1;
    FormStatus.CurrentItemNmbr = 0;
    FormStatus.LastItemNmbr = 1;
    QStringList files = Common::GetNoteFileNames(ModuleAbr);
    // The first name is set aside and not searched for items; without it, or with no others left,
    // there is nothing to derive from.
    const QString control = files.isEmpty() ? QString() : files.takeFirst();
    files.erase(std::remove_if(files.begin(), files.end(),
                               [](const QString &path) {
                                   const QString name = FileName(path);
                                   // Comparing as text works because the numbers have a fixed
                                   // width: "t00004" sorts before "t00016" and is removed.
                                   return name.compare(QLatin1String("Articles.Txt"), Qt::CaseInsensitive) == 0 ||
                                          name.compare(QLatin1String("t00016"), Qt::CaseInsensitive) < 0;
                               }),
                files.end());
    // Compares names without folder or case, so that the last element is the note with the highest
    // number.
    std::sort(files.begin(), files.end(), [](const QString &a, const QString &b) {
        return FileName(a).compare(FileName(b), Qt::CaseInsensitive) < 0;
    });
    if (control.isEmpty() || files.isEmpty())
        return false;
    bool result = false;
    TStringList lines;
    const QString &lastFile = files.last();
    if (!StrngLst::LoadFromFile(lines, lastFile)) {
        DisplayMessage(UnitName + QStringLiteral("FormCreateInitialFormStatus Unable to load file: <") + lastFile +
                       QLatin1Char('>'));
    } else if (lines.Count() > 3) {
        const int end = EndOfText(lines);
        if (end >= 0) {
            // The last trailer of the last note holds the module's highest item number: "</p> 85"
            // gives 85.
            FormStatus.LastItemNmbr = DllMisc::TokenInt(lines[end], 2);
            result = true;
        } else {
            DisplayMessage(UnitName +
                           QStringLiteral("FormCreateInitialFormStatus[EndOfText] Missing Paragraph Trailer \"</p>\" "
                                          "for note: ") +
                           lastFile);
        }
    }
    QString firstFile;
    // Takes the first note that loads and has both a header and a trailer, passing over those that
    // do not.
    for (const QString &file : files) {
        if (!StrngLst::LoadFromFile(lines, file))
            continue;
        const int start = StartOfText(lines);
        if (start >= 0 && EndOfText(lines) >= 0 && DllMisc::TokenInt(lines[start], 2) >= 0) {
            firstFile = file;
            break;
        }
    }
    if (firstFile.isEmpty() || !StrngLst::LoadFromFile(lines, firstFile)) {
        DisplayMessage(UnitName + QStringLiteral("FormCreateInitialFormStatus Unable to load file: <") +
                       files.first() + QLatin1Char('>'));
        result = false;
    } else if (lines.Count() > 1) {
        // StartOfText finds a line here, because the loop chose this file for having one.
        FormStatus.FirstItemNmbr = DllMisc::TokenInt(lines[StartOfText(lines)], 2);
        result = true;
    }
    // Work begins at the first item, as the former position is not known.
    FormStatus.CurrentItemNmbr = FormStatus.FirstItemNmbr;
    return result;
}

bool TLanguageTranslationToolState::FormCloseSaveFormStatus()
{
    // Starts empty, so the five keys below are all that is written.
    TStringList values;
    // The keys must be spelled exactly as FormCreateInitialFormStatus reads them, "LastItemNumbr"
    // included, or saved values are not found again.
    Parms.SetKeyWordValue(values, QStringLiteral("LastItemNumbr"), FormStatus.LastItemNmbr);
    Parms.SetKeyWordValue(values, QStringLiteral("FirstItemNmbr"), FormStatus.FirstItemNmbr);
    Parms.SetKeyWordValue(values, QStringLiteral("CurrentItemNmbr"), FormStatus.CurrentItemNmbr);
    Parms.SetKeyWordValue(values, QStringLiteral("SelectFromdate"), SelectFromDate);
    Parms.SetKeyWordValue(values, QStringLiteral("ItemIndex"), SaveItemIndex());
    values.Sort();
    if (NotePtr >= 0 && DLLNotes::NoteTextWrite(NoteType, NotePtr, FormValuesNote, values, QString(), false, true))
        return true;
    DisplayMessage(UnitName + QStringLiteral("FormCloseSaveFormStatus NoteTextWrite failed"));
    return false;
}

// Clears the progress in memory and in note 4. With no lines in that note, the next
// FormCreateInitialFormStatus derives everything from the note files.
bool TLanguageTranslationToolState::FormReset()
{
    ItemIndex.clear();
    FormStatus = TFormStatus();
    TStringList none;
    // An empty list is written in place of the values; without a module nothing is written and the
    // result is false.
    const bool deleted =
        NotePtr >= 0 && DLLNotes::NoteTextWrite(NoteType, NotePtr, FormValuesNote, none, QString(), false, true);
    if (!deleted)
        DisplayMessage(UnitName + QStringLiteral("FormReset Unable to delete note: ") +
                       NoteDescription(FormValuesNote));
    // The remaining resets run even if the write failed, so the form is cleared either way and the
    // result alone tells the difference.
    TranslateTextReset();
    SetGoToItemText(QStringLiteral("0"));
    LogFileClear();
    FormResetControls();
    return deleted;
}
