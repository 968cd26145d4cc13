#pragma once
// Documents, drives and links (unit common): the one link policy of the
// program, the recycle bin, free disk space, the developer's file search and
// icon file names.
//
// Link policy. Text inside modules and notes is outside input, so a link
// never becomes a command line and never starts a program:
//  - http and https addresses (with a host) open in the desktop's browser;
//    every other scheme (file:, javascript:, smb: ...) is refused;
//  - sounds, videos and pictures go to the program's own multimedia window;
//  - a local document or folder opens in the desktop's default application,
//    as the opener's one argument, only when it lies inside the folder of the
//    module or note set the link came from, in a folder the user chose, or on
//    a mounted volume named by a "?:" link; only a file of a known document
//    type (DocumentExtensions) or a folder, and never an executable, a script
//    or a launcher, whatever its name;
//  - each refusal is logged and shown once, naming the target.
#include "core/KyvTypes.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class QObject;

namespace Common {

// An http or https address with a host.
bool IsWebAddress(const QString &Address);

enum class TLinkKind {
    Web,       // a web address for the browser
    Media,     // a sound, video or picture for the program's own window
    Document,  // a local document or folder for the desktop's opener
    Missing,   // nothing there (ignored quietly, as links to absent files are)
    Refused,   // not opened: Reason says why
};

struct TLinkTarget {
    TLinkKind Kind = TLinkKind::Missing;
    QString Target; // the address or the local path that would open
    QString Reason;
};

// What a link would open, without opening anything. SourceFolder is the
// folder of the module or note set that holds the link (empty when none);
// relative paths are taken inside it.
TLinkTarget ResolveLink(const QString &Link, const QString &SourceFolder);
// Whether a canonical path is Folder itself or lies below it (Folder is
// resolved to its canonical form first; an empty or missing folder holds nothing).
bool IsInsideFolder(const QString &canonicalPath, const QString &folder);
// Opens a link under the policy above; true when something was opened.
bool LinkToDocument(const QString &Path, const QString &SourceFolder = QString());
// A link inside a module (a WE, DOC or MMP link of a note window or a
// dictionary entry): every caller goes through here. A web address opens
// after the user says yes; a file or folder only inside ModuleFolder itself
// (not the user's folders, not a "?:" volume elsewhere) and only when no
// execute bit is set on it. True when something was opened.
bool OpenModuleLink(const QString &Target, const QString &ModuleFolder);
// The file types a link may open in the desktop's own application (lower
// case, without the dot). Sounds, videos and pictures go to the program's
// own window instead.
const QStringList &DocumentExtensions();
// The copy of a local web page (".htm", ".html") that the browser is given
// in its place: no script of it runs and no link in it leads back to an
// original page. The pages and documents it links to inside Root (the folder
// of its module or note set; empty for the page's own folder) are copied the
// same way, a web link leads to a page that asks first, any other link
// nowhere. The copies live in a private folder of this run. Empty, with Why
// set, when no copy could be made.
QString ScriptFreePageCopy(const QString &Page, const QString &Root, QString &Why);
// Opens a file, folder or address that the program itself chose (a backup
// folder, a log): the scheme and program checks apply, the folder rule not.
bool LinkToWindowsExplorer(const QString &Target);
// Folders the user chose for linked documents, besides the link's own.
void AllowLinkFolder(const QString &Folder);
void ClearAllowedLinkFolders();
// Path with its leading "?:" replaced by the first mounted volume root that
// holds the rest of it; empty when none does.
QString FindOnVolumes(const QString &Path);

// Moves the file to the trash; when it is still there afterwards,
// ErrorSendToRecycleBin is shown and logged with its name, and the result is false.
bool SendToRecycleBin(const QString &FileName);
// Free space in KB of the file system that holds Path (the current folder
// for an empty Path), at most MaxInt; -1 after reporting, naming the path,
// when the space cannot be read: callers must take -1 as "cannot check".
int32_t FreeHardDriveSpace(const QString &Path);
// MB := FreeHardDriveSpace div 1024; Label (any object with a "text"
// property; may be null) shows Caption + " " + MB + " MB". Returns MB (-1
// when the space could not be read; the label then says "?").
int32_t ShowFreeSpace(QObject *Label, const QString &Caption, const QString &Path);
// The folder to offer in a file dialog: DefaultDir, except for the developer
// on the developer's computer, when FileName is found in one of SearchDirs.
QString AutoSelectPath(const QString &FileName, const QString &DefaultDir, const QStringList &SearchDirs);
// The icon folder + Name + Ext, or + Name + "_" + Ext when that is missing.
QString GetIconPathAndFilename(const QString &Name, const QString &Ext);

// Module read-me and multimedia ---------------------------------------------

// The read-me of the module whose line is selected in a module list (its
// first token is the abbreviation): "<name>.Txt", else "<ABBR>.Doc", else
// "Copyrite.Dat" in the module's note-control folder; empty when none.
QString SetUpReadMe(const QString &SelectedLine);
// Shows the read-me, the rights text ("Copyrite.Dat") and the licence.
void ShowModuleReadme(const QString &SelectedLine);
// Item N of the module, else of the alternative module, in the multimedia
// window; false when neither has it.
bool ShowMultiMedia(TNoteType NoteType, TNotePtr NotePtr, TNoteType AltNoteType, TNotePtr AltNotePtr, int N,
                    const QString &Caption);
// Plays a sound item directly, shows any other item; false when neither
// module has it.
bool SoundPlayer(TNoteType NoteType, TNotePtr NotePtr, TNoteType AltNoteType, TNotePtr AltNotePtr, int N,
                 const QString &Caption);

} // namespace Common
