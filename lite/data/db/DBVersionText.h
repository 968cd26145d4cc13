#pragma once
// The control file of a text note set (notes kept as text files in folders,
// the control file in the folder whose name ends in "00") and the version
// record built from it.
#include <QList>
#include <QString>

namespace DBVersion {
class TDBVersion;
}

namespace DBVersionText {

enum TNoteType { ntGRK, ntHEB, ntTPC, ntIMG, ntNTS, ntVSN, ntMMP, ntSSP, ntWWW, ntDoc, ntLAT, ntPPC, ntADB,
                 ntReserved13, ntReserved14, ntUndefined };
enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
constexpr int lcEnglish = 0, lcGreek = 16, lcUndefined = 23;

struct TNoteControl {
    QString ModuleAbr;
    TNoteType NoteType = ntNTS;
    QString FontName;
    int FontStyle = 0;
    QString FixedFontName;
    int Radix = 50;
    int ModuleCode = 6;
    int ModuleNoteIndex = 0;
    QString AssociatedBibleVersion;
    int CodePage = 0;
    bool StrongsNumbers = false, FootNotes = false, Variants = false, LargeDatabase = false,
         ReverseDisplay = false, CaseSensitive = false, SmartScrolling = false;
    int Language = lcEnglish;
    bool UseModuleFont = false, BibleSquareBracketsAsBrackets = false;
    QString Author, Title, CopyrightHolder, Creator, CreationDatePlace;
    QList<int> Categories;
    QString CompileOptions;
};

// The module's control folder: its own name with "00" appended, unless it
// already is one.
QString ControlDirectory(const QString &modulePath);
QString FindNotesControlFile(const QString &modulePath);
void InitNotesCtl(TNoteControl &control);
bool LoadNotesCt(const QString &path, TNoteControl &control);
bool LoadTextNoteSetVersionFile(const QString &modulePath, DBVersion::TDBVersion &version);

int ConvertToCodePage(const QString &text);
int ConvertToModuleCode(const QString &text);
int GetLanguageCode(const QString &text);
int StrToFontStyle(const QString &text);
TNoteType StrToNoteType(const QString &text);
TNoteType ModuleCodeToNoteType(int code);

} // namespace DBVersionText
