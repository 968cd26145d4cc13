/*
 * Reads the control file of a text note set, lines of the form "Key=value", and writes its
 * settings into a version record. LoadTextNoteSetVersionFile leads the way: it finds the file,
 * lets LoadNotesCt fill a TNoteControl and then copies that into the record's extension and its
 * numbered byte fields. The small converters turn words into numbers by their position in a list,
 * so the order of those lists is part of the stored data and must not change.
 */
#include "lite/data/db/DBVersionText.h"

#include "lite/data/core/Common.h"
#include "lite/data/core/Debug.h"
#include "lite/data/core/Global.h"
#include "lite/data/core/IOLib.h"
#include "lite/data/db/DBVersion.h"

#include <QHash>

namespace DBVersionText {

namespace {

// The keys keep their "=", because LoadNotesCt compares the text up to and including that sign,
// upper and lower case as written. A new setting has to be entered here as well as read there, or
// its value stays empty.
const QStringList &Keys()
{
    static const QStringList keys = {
        "ModuleAbr=",     "Title=",          "NoteType=",       "Font=",           "FontStyle=",
        "FontCharSet=",   "FixedFont=",      "Radix=",          "DosAsciiFormat=", "TopicBookType=",
        "ModuleCode=",    "ModuleNoteIndex=", "AssociatedBibleVersion=", "CodePage=", "StrongsNumbers=",
        "FootNotes=",     "Variants=",       "LargeDatabase=",  "CaseSensitive=",  "ReverseDisplay=",
        "BibleSquareBracketsAsBrackets=", "Author=", "CopyRightHolder=", "Creator=", "CreationDatePlace=",
        "Categories=",    "Language=",       "SmartScrolling=", "UseModuleFont=",  "CompileOptions="};
    return keys;
}

// An empty text, letters or a number too large for an int all give the fallback.
int IntOr(const QString &text, int fallback)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

// "Notes" gives "Notes00", and "Notes00" stays as it is, so the result can be passed in again
// without harm.
QString ControlDirectory(const QString &modulePath)
{
    const QString bare = Common::PathUnMake(modulePath);
    return bare.endsWith(QLatin1String("00")) ? bare : bare + QStringLiteral("00");
}

// An empty result means no control folder or no matching file in it. When several files match, the
// first that DirectoryFilenames lists is taken.
QString FindNotesControlFile(const QString &modulePath)
{
    const QString folder = ControlDirectory(modulePath);
    if (!IOLib::DirectoryExists(folder))
        return QString();
    const QStringList files = IOLib::DirectoryFilenames(folder, QStringLiteral("?03000"));
    return files.isEmpty() ? QString() : files.first();
}

void InitNotesCtl(TNoteControl &control) { control = TNoteControl(); }

// Collects all the values first and converts them afterwards, so the order of the lines in the
// file does not matter. When the file cannot be read, the control passed in is left as it was.
bool LoadNotesCt(const QString &path, TNoteControl &control)
{
    Global::TRoutine trace("DBVersionText.LoadNotesCt");
    QStringList lines;
    if (!IOLib::LoadFromFile(lines, path))
        return false;
    QHash<QString, QString> values;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        // The first "=" divides the line, so a value may hold further ones. The value is taken as
        // it stands, blanks included.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // A line without "=", a blank one too, ends the reading. What was read before it still
        // counts and the function returns true. The number in the message counts from 0.
        if (equals < 0) {
            Debug::ShowSystemError(QStringLiteral("Damaged Notes Control File: ") + QString::number(i) +
                                   QStringLiteral(" Line: ") + line);
            break;
        }
        // Keys this reader does not know (newer versions of Kyv write more,
        // such as "NoSpacesBetweenWords=") are passed over.
        const QString key = line.left(equals + 1);
        // When a key comes twice, the later line replaces the earlier one.
        if (Keys().contains(key))
            values.insert(key, line.mid(equals + 1));
    }
    // Kyv writes its flags as "1" and "0"; older files hold "T" and "F".
    auto flag = [&values](const char *key) {
        // A missing key gives an empty text here and so counts as false.
        const QString value = values.value(QLatin1String(key));
        return value == QLatin1String("T") || value == QLatin1String("1");
    };
    // Puts the defaults back first, so that nothing remains from a set loaded earlier and the keys
    // that are only taken when present keep their default.
    InitNotesCtl(control);
    control.ModuleAbr = values.value("ModuleAbr=");
    control.Title = values.value("Title=");
    control.Author = values.value("Author=");
    control.CopyrightHolder = values.value("CopyRightHolder=");
    control.Creator = values.value("Creator=");
    control.CreationDatePlace = values.value("CreationDatePlace=");
    control.AssociatedBibleVersion = values.value("AssociatedBibleVersion=");
    control.CompileOptions = values.value("CompileOptions=");
    control.FontName = values.value("Font=");
    control.FixedFontName = values.value("FixedFont=");
    // A missing key gives ntUndefined here and not the default of the struct.
    control.NoteType = StrToNoteType(values.value("NoteType="));
    control.FontStyle = StrToFontStyle(values.value("FontStyle="));
    control.Radix = IntOr(values.value("Radix="), 50);
    if (!values.value("ModuleCode=").isEmpty())
        control.ModuleCode = ConvertToModuleCode(values.value("ModuleCode="));
    // In a topic set any TopicBookType makes the module code 5. Without one the ModuleCode text is
    // converted even if it is empty, so the default of 6 does not hold for topics.
    if (control.NoteType == ntTPC)
        control.ModuleCode = !values.value("TopicBookType=").isEmpty() ? 5 : ConvertToModuleCode(values.value("ModuleCode="));
    control.ModuleNoteIndex = IntOr(values.value("ModuleNoteIndex="), 0);
    if (!values.value("CodePage=").isEmpty())
        control.CodePage = ConvertToCodePage(values.value("CodePage="));
    control.StrongsNumbers = flag("StrongsNumbers=");
    control.FootNotes = flag("FootNotes=");
    control.Variants = flag("Variants=");
    control.LargeDatabase = flag("LargeDatabase=");
    control.CaseSensitive = flag("CaseSensitive=");
    control.ReverseDisplay = flag("ReverseDisplay=");
    control.SmartScrolling = flag("SmartScrolling=");
    control.UseModuleFont = flag("UseModuleFont=");
    control.BibleSquareBracketsAsBrackets = flag("BibleSquareBracketsAsBrackets=");
    // An empty or unknown language comes back as lcUndefined and is read as English.
    control.Language = GetLanguageCode(values.value("Language="));
    if (control.Language == lcUndefined)
        control.Language = lcEnglish;
    for (const QString &token : values.value("Categories=").split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // -1 marks a piece that is no number: "3 x 7" gives 3 and 7.
        const int value = IntOr(token, -1);
        if (value != -1)
            control.Categories << value;
    }
    return true;
}

// Nothing in the version record is touched until the control file has been read, so a false result
// leaves it unchanged.
bool LoadTextNoteSetVersionFile(const QString &modulePath, DBVersion::TDBVersion &version)
{
    Global::TRoutine trace("DBVersionText.LoadTextNoteSetVersionFile");
    using namespace DBVersion;
    const QString file = FindNotesControlFile(modulePath);
    TNoteControl control;
    if (file.isEmpty() || !LoadNotesCt(file, control))
        return false;
    TVersionExt &ext = version.MutableVersionExt();
    ext.ModuleAbr = control.ModuleAbr;
    ext.FontFamily = control.FontName;
    ext.FixedFontFamily = control.FixedFontName;
    ext.AssociatedBibleVersion = control.AssociatedBibleVersion;
    ext.Author = control.Author;
    ext.ModuleTitle = control.Title;
    ext.Creator = control.Creator;
    ext.CreationDatePlace = control.CreationDatePlace;
    ext.Categories = control.Categories;
    // The radix has two bytes in the record, low byte first: 300 is stored as 44 and 1. The limit
    // keeps a larger number from losing its upper bits; 70000 is stored as 65535.
    const int radix = std::clamp(control.Radix, 0, 65535);
    version.SetByte(Offset::ModuleNoteRadix, radix & 0xFF);
    version.SetByte(Offset::ModuleNoteRadix + 1, radix >> 8);
    version.SetModuleCode(control.ModuleCode);
    version.SetInt32(Offset::ModuleNoteIndex, control.ModuleNoteIndex);
    version.SetByte(Offset::CodePage, control.CodePage);
    version.SetByte(Offset::StrongsNumbersFlg, control.StrongsNumbers);
    version.SetByte(Offset::FootNotesFlg, control.FootNotes);
    version.SetByte(Offset::AlternateReadingsFlg, control.Variants);
    version.SetByte(Offset::LargeDatabaseFlg, control.LargeDatabase);
    version.SetByte(Offset::ReverseTextFlg, control.ReverseDisplay);
    version.SetByte(Offset::CaseSensitiveSearchesFlg, control.CaseSensitive);
    version.SetByte(Offset::SmartScrollingFlg, control.SmartScrolling);
    // The module code decides here, not the NoteType of the file. Notes on Bible verses get the
    // verse count of the built-in Bible table and the number of Matthew 1:1; the other kinds get a
    // fixed upper limit for their entries.
    if (ModuleCodeToNoteType(control.ModuleCode) == ntNTS) {
        version.SetInt32(Offset::TotalVerses, 31102);
        version.SetInt32(Offset::FirstNTVerseBase, 23146);
    } else {
        version.SetInt32(Offset::TotalVerses, 99997);
    }
    return true;
}

// The position is the code page, and the asterisk belongs to the name: "*Hebrew" gives 5, "Hebrew"
// gives 0 like any unknown name. TDataBase converts words for code pages 4 and 5, so these two
// places must stay.
int ConvertToCodePage(const QString &text)
{
    static const QStringList names = {"English", "*Arabic", "*", "*Chinese", "Greek", "*Hebrew", "*Viet",
                                      "*Special", "*", "*", "*Korean", "*Thai", "*Koran"};
    const qsizetype index = names.indexOf(text);
    return index < 0 ? 0 : int(index);
}

// Code 4 is taken as 5; ModuleCodeToNoteType counts both as topics.
int ConvertToModuleCode(const QString &text)
{
    const int code = DBVersion::StringToModuleCode(text);
    return code == 4 ? 5 : code;
}

// Both lists run in step, so "GRK" and "Greek" give 16, the value of lcGreek. The short codes are
// tried first. The last place of both lists is 23, the same as lcUndefined, so an empty text and
// an unknown one end alike.
int GetLanguageCode(const QString &text)
{
    static const QStringList codes = {"ENG", "DUT", "GER", "FRE", "ITY", "SPA", "POR", "RUS", "SPC", "UKR", "ROM", "AFR",
                                      "DNK", "SWE", "POL", "OGK", "GRK", "HEB", "ARB", "THI", "CHN", "JPN", "KRN", ""};
    static const QStringList names = {"English", "Dutch", "German", "French", "Italian", "Spanish", "Portuguese",
                                      "Russian", "Special", "Ukraine", "Romanian", "Afrikaans", "Danish", "Swedish",
                                      "Polish", "KYVGreek", "Greek", "Hebrew", "Arabic", "Thai", "Chinese",
                                      "Japanese", "Korean", "Undefined"};
    auto find = [&text](const QStringList &list) {
        for (int i = 0; i < list.size(); ++i)
            if (Common::CompareText(list.at(i), text) == 0)
                return i;
        return lcUndefined;
    };
    const int code = find(codes);
    return code != lcUndefined ? code : find(names);
}

// Looks for capital letters in any order and adds up their bits: "BI" gives 1 + 2 = 3.
int StrToFontStyle(const QString &text)
{
    int style = 0;
    if (text.contains(QLatin1Char('B')))
        style |= fsBold;
    if (text.contains(QLatin1Char('I')))
        style |= fsItalic;
    if (text.contains(QLatin1Char('U')))
        style |= fsUnderline;
    if (text.contains(QLatin1Char('S')))
        style |= fsStrikeOut;
    return style;
}

TNoteType StrToNoteType(const QString &text)
{
    static const QStringList names = {"ntGRK", "ntHEB", "ntTPC", "ntIMG", "ntNTS", "ntVSN", "ntMMP", "ntSSP",
                                      "ntWWW", "ntDoc", "ntLAT", "ntPPC", "ntADB", "",      "",      "nt???"};
    // The empty text is caught first, because the list has empty places at 13 and 14 and would
    // give a reserved type for it.
    const qsizetype index = text.isEmpty() ? -1 : names.indexOf(text);
    return index < 0 ? ntUndefined : TNoteType(index);
}

// Codes 0, 1, 11 and 14 are the same four that TDataBase::IsNoteTypeVersion tests, so the two have
// to be changed together. Codes without a case, such as 9, are undefined.
TNoteType ModuleCodeToNoteType(int code)
{
    switch (code) {
    case 0: case 1: case 11: case 14: return ntVSN;
    case 2: return ntGRK;
    case 3: return ntHEB;
    case 4: case 5: case 8: case 19: return ntTPC;
    case 6: case 7: case 20: case 21: case 22: case 23: case 24: return ntNTS;
    case 10: return ntIMG;
    case 15: return ntMMP;
    case 16: return ntSSP;
    case 17: return ntWWW;
    case 18: return ntDoc;
    case 25: return ntLAT;
    case 26: return ntPPC;
    case 27: return ntADB;
    default: return ntUndefined;
    }
}

} // namespace DBVersionText
