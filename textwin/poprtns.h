#pragma once
// Unit poprtns, the part without widgets: the roles of a text window's pop-up
// menu, which Bible versions may be shown together (version classes and their
// compatibility), and the module a menu, tab or list caption names. The menus
// themselves are built by textwin/ui/poprtnsMenus.h.
#include "core/KyvTypes.h"

#include <QString>

// The role a window's pop-up menu is set up for (the window's MsgNo); also
// the column of the visibility table.
enum TControlMessage : uint8_t {
    cmNotesMenu = 0,
    cmTopicsMenu = 1,
    cmLexiconMenu = 2,
    cmPassageMenu = 3,
    cmSearchMenu = 4,
    cmCrossReferencesmenu = 5,
};
constexpr int TControlMessageCount = 6;

namespace poprtns {

// The number of version classes (the compatibility table is square).
constexpr int VersionClassCount = 13;

// The class of a Bible version: its catalogue code page, except that English
// splits by content code (non-standard Bible 9, Apocrypha 8, Koran 12) and
// Chinese, Greek, Special and Korean count as English (0). A version the
// catalogue lacks is class 0.
int PopVrsnType(TNotePtr Version);
// Whether versions of the two classes may be shown together: classes 0-7, 10
// and 11 with each other, 8 and 12 only with themselves, 9 with none.
bool PopVrsnClassesCompatible(int Class, int OtherClass);
// False for equal versions, a -1, or a version not selected in the catalogue;
// else the compatibility of the two classes.
bool PopCheckVersion(TNotePtr Version, TNotePtr OtherVersion);
bool PopVrsnCheck(TNotePtr Version, TNotePtr OtherVersion);
// AltVersion may be shown beside MainVersion: compatible, and both read in
// the same direction.
bool PopAltVrsnCheck(TNotePtr MainVersion, TNotePtr AltVersion);

// The abbreviation a caption names: its first word when an active module has
// that abbreviation, else the first word without its hot-key marks "&" when
// that names one; otherwise the fault is reported and the result is empty.
QString PopNoteName(const QString &Caption);
// The module pointer of the module PopNoteName finds, -1 when none.
TNotePtr PopNotePtr(const QString &Caption);

} // namespace poprtns
