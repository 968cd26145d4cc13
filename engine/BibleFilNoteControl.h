#pragma once
// The control file of a text note set: key=value lines that record what the
// catalogue and the editors need to know about the set (abbreviation, title,
// note type, fonts, radix, module code, language, descriptive texts and
// feature flags). It lies in the set's first folder and is named by the note
// type's file letter and "03000" (v03000 for a commentary), without extension.
//
// Part of the catalogue's unit (BibleFil); bodies in BibleCtlNoteControl.cpp.
#include "core/KyvTypes.h"
#include "engine/VersionExt.h"

#include <QByteArray>
#include <QString>

// The control data of one note set.
struct TNoteControl {
    QString ModuleAbr;
    TNoteType NoteType = NTS;
    QString FontName;
    quint8 FontStyle = 0; // TModuleFontStyleBit bits
    QString FixedFontName;
    qint32 Radix = 50;
    TModuleCode ModuleCode = mcNotes;
    qint32 ModuleNoteIndex = 0;
    QString AssociatedBibleVersion;
    TCodePage CodePage = CDPG_English;
    bool StrongsNumbers = false;
    bool FootNotes = false;
    bool Variants = false;
    bool LargeDatabase = false;
    bool ReverseDisplay = false;
    bool CaseSensitive = false;
    bool SmartScrolling = false;
    TLanguageCode Language = lcEnglish;
    bool UseModuleFont = false;
    bool BibleSquareBracketsAsBrackets = false;
    bool NoSpacesBetweenWords = false;
    QString Author;
    QString Title;
    QString CopyrightHolder;
    QString Creator;
    QString CreationDatePlace;
    TCategories Categories;
    QString CompileOptions;

    bool operator==(const TNoteControl &) const = default;
};

namespace BibleFil {

// The file letter of a note type: GRK "g", HEB "h", TPC "t", IMG "i", NTS "v",
// every other type "*".
QString GetModuleSuffix(TNoteType noteType);

// The defaults of a new note set; ModuleAbr, NoSpacesBetweenWords and
// CompileOptions are left as they were.
void InitNotesCtl(TNoteControl &control);

// Reads a control file. False, with the record untouched, when the file
// cannot be opened or holds a key that is not a control key. A line without
// "=" is reported as damage and ends the reading; what was read is used.
// A value that cannot be converted is reported; the result is then false and
// the record holds what was converted so far.
bool LoadNotesCtl(const QString &fileName, TNoteControl &control);

// Writes the record as a control file (its folder is made first), through a
// temporary file renamed over the old one. False, after a report, when the
// file could not be written; the old file is then as it was.
bool SaveNotesCtl(const QString &fileName, const TNoteControl &control);

// Gives the core's note-set routines (folders, file lists, text twins) the
// program-wide catalogue.
void InstallNoteSetCatalogue();

// The lines SaveNotesCtl writes, in file order.
QStringList NotesCtlLines(const TNoteControl &control);
// The bytes SaveNotesCtl writes for a new file, for a caller that puts them in
// place itself (as one file of a set).
QByteArray NotesCtlBytes(const TNoteControl &control);

} // namespace BibleFil
