#pragma once
// The System Tools action that writes one note set (Greek or Hebrew lexicon,
// topics or commentary notes) in the file format of the program's Macintosh
// edition, into the user data folder's "MacModules" folder (unit MacRtns).
// The files' layouts are in notes/MacNoteLayout.h.
#include "core/KyvTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace MacRtns {

// The folder a module's set is written to.
QString MacNotesetFolder(const QString &ModuleAbr);

// Writes the set of ModuleAbr, logging to the System Tools log; false when it
// could not be written (the reason is logged).
bool CreateMacNoteset(const QString &ModuleAbr);

bool GetMacFilenamesAndRange(TNoteType NoteType, QString &AboutName, QString &IndexName, int &Last, int &First,
                             QString &IdName, QString &DataName, QString &MapName);
// The description file's bytes: the lines of Copyrite.Dat, trimmed, joined by
// single blanks, ended by one CR, in ANSI; without the file the text
// "Missing About.Dat file for path <" + path + ">" (Found false).
QByteArray NoteAboutText(const QString &CopyritePath, bool &Found);
// NoteAboutText written to AboutPath; a missing Copyrite.Dat is logged as a
// warning. False when the file cannot be written.
bool CreateNoteAboutDat(const QString &CopyritePath, const QString &AboutPath, const QString &ModuleAbr);

QByteArray CreateNoteMapForMacNoteset(const QList<bool> &Map);
QByteArray CreateNoteIndexForMacNoteset(const QList<quint32> &Index);

// A note's lines in the edition's text form: paragraphs as single lines, each
// followed by an empty line; dictionary and library indexes by their own rule.
void ConvertWindowsNoteFormatMac(QStringList &Lines);
void ConvertWindowsNoteIndexFormatMac(QStringList &Lines);
// Typographic signs to the characters whose ANSI bytes are the Macintosh
// codes of those signs.
QString MapWindowsToMac(const QString &Text);
// The lines joined with CR, in ANSI. Unmappable (when given) receives the
// characters the code page cannot hold.
QByteArray ConvertNoteToMacNoteText(const QStringList &Lines, QString *Unmappable = nullptr);
quint32 IntelTo68KInteger(quint32 Value);
void EncryptDecryptBlockForMac(QByteArray &Block, qsizetype Length);

// Registers the action with the System Tools window.
void RegisterBuilder();

} // namespace MacRtns
