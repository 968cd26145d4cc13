// The control file of a text note set: reading, writing and defaults.
#include "engine/BibleFilNoteControl.h"

#include "core/CommonNoteSets.h"
#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/SafeSave.h"
#include "core/UniCode.h"
#include "core/StrngLstFiles.h"
#include "core/StrngLstLineFiles.h"
#include "core/WinSysLog.h"
#include "core/WinSysNames.h"
#include "engine/BibleDat.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleFil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace {

// The control keys, in the order their values are applied.
enum TKey : int {
    kModuleAbr, kTitle, kNoteType, kFont, kFontStyle, kFontCharSet, kFixedFont, kRadix, kDosAsciiFormat,
    kTopicBookType, kModuleCode, kModuleNoteIndex, kAssociatedBibleVersion, kCodePage, kStrongsNumbers,
    kFootNotes, kVariants, kLargeDatabase, kCaseSensitive, kReverseDisplay, kBibleSquareBracketsAsBrackets,
    kAuthor, kCopyRightHolder, kCreator, kCreationDatePlace, kCategories, kLanguage, kSmartScrolling,
    kUseModuleFont, kCompileOptions, kNoSpacesBetweenWords, kKeyCount
};

const std::array<const char *, kKeyCount> Keys = {
    "ModuleAbr=", "Title=", "NoteType=", "Font=", "FontStyle=", "FontCharSet=", "FixedFont=", "Radix=",
    "DosAsciiFormat=", "TopicBookType=", "ModuleCode=", "ModuleNoteIndex=", "AssociatedBibleVersion=",
    "CodePage=", "StrongsNumbers=", "FootNotes=", "Variants=", "LargeDatabase=", "CaseSensitive=",
    "ReverseDisplay=", "BibleSquareBracketsAsBrackets=", "Author=", "CopyRightHolder=", "Creator=",
    "CreationDatePlace=", "Categories=", "Language=", "SmartScrolling=", "UseModuleFont=", "CompileOptions=",
    "NoSpacesBetweenWords="};

QString Key(TKey key) { return QString::fromLatin1(Keys[size_t(key)]); }

int KeyIndex(const QString &key)
{
    for (int i = 0; i < kKeyCount; ++i)
        if (key == QLatin1String(Keys[size_t(i)]))
            return i;
    return -1;
}

// Decimal, or Fallback when the text is empty or not a number.
qint32 DecimalOr(const QString &text, qint32 fallback)
{
    bool ok = false;
    const qint32 value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// Category numbers the program does not know are dropped and reported, as
// the module reader drops them: saving writes only known categories, so a
// record kept with them would not be the one its file gives back.
TCategories ParseCategories(const QString &text, const QString &moduleAbr)
{
    TCategories categories;
    bool dropped = false;
    for (int n = 1;; ++n) {
        const QString token = DllMisc::Token(text, n);
        if (token.isEmpty())
            break;
        bool ok = false;
        const int value = token.toInt(&ok);
        if (!ok)
            continue;
        if (BibleDatServices::Hooks().IsValidCategory(value))
            categories.append(value);
        else
            dropped = true;
    }
    if (dropped)
        BibleDatServices::Hooks().SignalContinue("Redefine Categories for Module: " + moduleAbr + " <" + text + ">");
    return categories;
}

TLanguageCode LanguageFromText(const QString &text)
{
    const TLanguageCode code = BibleFil::IsLanguageAbr(text.trimmed());
    return code == lcUndefined ? lcEnglish : code;
}

// The file's key values; false when a key is not a control key.
enum class TReadResult { Complete, Damaged, UnknownKey };

const QByteArray Utf8Mark = "\xEF\xBB\xBF";

// A control file that begins with the UTF-8 mark was written by this
// program as Unicode and is read as it stands (line ends and encodings as
// every text file is read). One without it is in the ANSI code page of old,
// where the typographic rule of such files applies ("--" is a dash).
bool ReadLines(const QString &fileName, TStringList &lines)
{
    QFile file(WinSys::CreateValidFileName(fileName));
    if (file.open(QIODevice::ReadOnly) && file.peek(Utf8Mark.size()) == Utf8Mark) {
        file.close();
        return StrngLst::LoadFromFileExtended(lines, file.fileName());
    }
    file.close();
    StrngLst::TStrngLst *list = nullptr;
    if (!StrngLst::OpenList(fileName, StrngLst::ioInputText, list, StrngLst::kfPermanent))
        return false;
    lines.SetLines(list->GetFileList().ToQStringList());
    StrngLst::CloseList(list);
    return true;
}

TReadResult ReadValues(const QString &fileName, const TStringList &lines, std::array<QString, kKeyCount> &values)
{
    for (int i = 0; i < lines.Count(); ++i) {
        const QString &line = lines[i];
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) {
            IOLib::SignalContinue("Damaged Notes Control File: File: " + fileName + " Line: " + QString::number(i + 1) +
                                  " Line: " + line);
            return TReadResult::Damaged;
        }
        const int key = KeyIndex(line.left(equals + 1));
        if (key < 0)
            return TReadResult::UnknownKey;
        values[size_t(key)] = line.mid(equals + 1);
    }
    return TReadResult::Complete;
}

// Fills the record from the values in key order; false at the first value
// that cannot be converted.
bool ApplyValues(const std::array<QString, kKeyCount> &v, TNoteControl &c)
{
    using namespace BibleFil;
    BibleFil::InitNotesCtl(c);
    c.ModuleAbr = v[kModuleAbr];
    c.Title = v[kTitle];
    c.NoteType = Services::ShellQueries.StrToNoteType(v[kNoteType]);
    c.FontName = v[kFont];
    c.FontStyle = StrToFontStyle(v[kFontStyle]);
    c.FixedFontName = v[kFixedFont];
    c.Radix = DecimalOr(v[kRadix], 50);
    if (!v[kModuleCode].isEmpty())
        c.ModuleCode = ConvertToModuleCode(v[kModuleCode]);
    c.ModuleNoteIndex = DecimalOr(v[kModuleNoteIndex], 0);
    c.AssociatedBibleVersion = v[kAssociatedBibleVersion];
    c.CodePage = v[kCodePage].isEmpty() ? CDPG_English : ConvertToCodePage(v[kCodePage]);
    c.StrongsNumbers = StrToBool(v[kStrongsNumbers]);
    c.FootNotes = StrToBool(v[kFootNotes]);
    c.Variants = StrToBool(v[kVariants]);
    c.LargeDatabase = StrToBool(v[kLargeDatabase]);
    c.CaseSensitive = StrToBool(v[kCaseSensitive]);
    c.ReverseDisplay = StrToBool(v[kReverseDisplay]);
    c.BibleSquareBracketsAsBrackets = StrToBool(v[kBibleSquareBracketsAsBrackets]);
    c.Author = v[kAuthor];
    c.CopyrightHolder = v[kCopyRightHolder];
    c.Creator = v[kCreator];
    c.CreationDatePlace = v[kCreationDatePlace];
    c.Categories = ParseCategories(v[kCategories], c.ModuleAbr);
    c.Language = LanguageFromText(v[kLanguage]);
    c.SmartScrolling = StrToBool(v[kSmartScrolling]);
    c.UseModuleFont = StrToBool(v[kUseModuleFont]);
    c.CompileOptions = v[kCompileOptions];
    c.NoSpacesBetweenWords = StrToBool(v[kNoSpacesBetweenWords]);
    if (c.NoteType == TPC) {
        // Topic sets of old kept their kind in TopicBookType; any value there means a book.
        if (v[kTopicBookType].isEmpty()) {
            c.ModuleCode = ConvertToModuleCode(v[kModuleCode]);
        } else {
            (void)StrToBool(v[kTopicBookType]); // reports a bad text
            c.ModuleCode = mcBook;
        }
    }
    return true;
}

} // namespace

namespace BibleFil {

QString GetModuleSuffix(TNoteType noteType) { return Common::NoteFileLetter(noteType); }

void InitNotesCtl(TNoteControl &c)
{
    c.NoteType = NTS;
    c.FontName = KyvTypes::Opt.PersonalNotesFontName;
    c.FontStyle = 0;
    c.FixedFontName = KyvTypes::Opt.FixedFontName;
    c.Radix = 50;
    c.ModuleCode = mcNotes;
    c.ModuleNoteIndex = 0;
    c.AssociatedBibleVersion.clear();
    c.Title.clear();
    c.Author.clear();
    c.CopyrightHolder.clear();
    c.Creator.clear();
    c.CreationDatePlace.clear();
    c.CodePage = CDPG_English;
    c.StrongsNumbers = c.FootNotes = c.Variants = c.LargeDatabase = false;
    c.ReverseDisplay = c.CaseSensitive = c.SmartScrolling = c.UseModuleFont = false;
    c.BibleSquareBracketsAsBrackets = false;
    c.Language = lcEnglish;
    c.Categories.clear();
}

bool LoadNotesCtl(const QString &fileName, TNoteControl &control)
{
    TStringList lines;
    if (!ReadLines(fileName, lines))
        return false;
    std::array<QString, kKeyCount> values;
    const TReadResult read = ReadValues(fileName, lines, values);
    if (read == TReadResult::UnknownKey)
        return false;
    bool converted = false;
    try {
        converted = ApplyValues(values, control);
    } catch (const SystemError &) {
        converted = false;
    }
    if (!converted) {
        Msgs::ErrMsgRtn(Msgs::ErrorInvalidNoteControlRecord, fileName);
        WinSys::StartupLog("BibleCtl: Invalid Note Control Record :" + fileName);
    }
    return converted;
}

QStringList NotesCtlLines(const TNoteControl &c)
{
    QStringList lines;
    const auto put = [&lines](TKey key, const QString &value) { lines << Key(key) + value; };
    put(kModuleAbr, c.ModuleAbr);
    put(kTitle, c.Title);
    put(kNoteType, Services::ShellQueries.NoteTypeToStr(c.NoteType));
    put(kFont, c.FontName);
    put(kFontStyle, FontStyleToStr(c.FontStyle));
    put(kFixedFont, c.FixedFontName);
    put(kRadix, QString::number(c.Radix));
    put(kModuleCode, ConvertFromModuleCode(c.ModuleCode));
    put(kModuleNoteIndex, QString::number(c.ModuleNoteIndex));
    put(kAssociatedBibleVersion, c.AssociatedBibleVersion);
    put(kCodePage, ConvertFromCodePage(c.CodePage));
    put(kStrongsNumbers, BoolToStr(c.StrongsNumbers));
    put(kVariants, BoolToStr(c.Variants));
    put(kLargeDatabase, BoolToStr(c.LargeDatabase));
    put(kFootNotes, BoolToStr(c.FootNotes));
    put(kCaseSensitive, BoolToStr(c.CaseSensitive));
    put(kSmartScrolling, BoolToStr(c.SmartScrolling));
    put(kReverseDisplay, BoolToStr(c.ReverseDisplay));
    if (c.BibleSquareBracketsAsBrackets)
        put(kBibleSquareBracketsAsBrackets, QStringLiteral("1"));
    put(kLanguage, LanguageAbr(c.Language));
    put(kUseModuleFont, BoolToStr(c.UseModuleFont));
    put(kAuthor, c.Author);
    put(kCopyRightHolder, c.CopyrightHolder);
    put(kCreator, c.Creator);
    put(kCreationDatePlace, c.CreationDatePlace);
    put(kCategories, BibleDat::ConvertToExternalCategories(c.Categories, c.ModuleAbr));
    put(kCompileOptions, c.CompileOptions);
    put(kNoSpacesBetweenWords, BoolToStr(c.NoSpacesBetweenWords));
    return lines;
}

// A record of plain ASCII that the ANSI rule leaves alone is written as
// before; any other (a dash written "--", a letter beyond ASCII, a control
// character) is written in UTF-8 with its mark, so that what is saved reads
// back the same.
namespace {

// A record of plain ASCII text goes as plain lines; any other character makes
// the file UTF-8 with its byte-order mark.
bool IsPlainRecord(const TStringList &lines)
{
    for (int i = 0; i < lines.Count(); ++i) {
        const QString &line = lines[i];
        if (!std::all_of(line.cbegin(), line.cend(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; }) ||
            UniCode::ExtendedAnsiToUnicode(line) != line)
            return false;
    }
    return true;
}

} // namespace

QByteArray NotesCtlBytes(const TNoteControl &control)
{
    TStringList lines;
    lines.SetLines(NotesCtlLines(control));
    return IsPlainRecord(lines) ? StrngLst::EncodeLines(lines) : Utf8Mark + lines.Text().toUtf8();
}

bool SaveNotesCtl(const QString &fileName, const TNoteControl &control)
{
    TStringList lines;
    lines.SetLines(NotesCtlLines(control));
    if (!IsPlainRecord(lines)) {
        const QString path = WinSys::CreateValidFileName(fileName);
        if (QDir().mkpath(QFileInfo(path).absolutePath()) && SafeSave::ReplaceFile(path, NotesCtlBytes(control)))
            return true;
    } else if (StrngLst::SaveToFile(lines, fileName, false)) {
        return true;
    }
    IOLib::SignalContinue("BibleCtl.SaveNotesCtl: Cannot write the note control file <" + fileName + ">");
    return false;
}

} // namespace BibleFil
