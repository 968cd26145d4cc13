#pragma once
// Screen-reader support (unit Jaws): whether a screen reader runs, the
// configuration file ".Jcf" that tells the JAWS reader how to treat the
// program's window classes, the reader's key-override files, the trimming of
// RTF paragraph marks for reading, and the keys a reader keeps for itself.
//
// Whether a reader runs is the accessibility layer's answer (the program
// installs it as the system probe). The two named readers are found by their
// top-level windows; this system lists no windows of other programs and no
// processes behind them, so those look-ups answer "none" unless a probe is
// installed. The file routines work on any folders they are given.
#include "core/VirtualKeys.h"
#include "core/Services.h"
#include "shell/ShellHooks.h"

#include <QString>
#include <QStringList>

#include <functional>

class TStringList;

namespace Jaws {

// ---- detection
// Runs the detection of both named readers and keeps the answers.
void InitialJaws();
// Looks for one reader's window; may rewrite ClassName and Title with the
// window found by the contains-test.
bool InitialScreenReader(QString &ClassName, QString &Title);
bool IsJawsScreenReader();
bool IsWindowEyesScreenReader();
// A named reader, or the system's accessibility layer, is active.
bool IsScreenReader();
// The user's screen-reader mode is on and Key is Ctrl+Left or Ctrl+Right
// (exactly Ctrl): the text box leaves the key to the reader.
bool IsScreenReaderKeyCode(int Key, TShiftState Shift);
// The executable of the process that owns the window; empty when unknown.
QString GetProcessNameFromWnd(const TTopWindow &Window);

// ---- configuration files
// "[WindowClasses]", the 40 class lines, then the edit, braille and OSM sections.
QStringList BuildJawsControlFile();
// The reader's settings folders that receive the file, sorted; none unless
// the reader's window exists.
QStringList JawsSettingsDirectories();
// Writes BaseName + ".Jcf" into every settings folder; true when at least
// one file was written. A file that already holds the contents is left.
bool SetupJawsClasses(const QString &BaseName);
// Moves the key-override files BaseName.* from FromFolder to ToFolder when
// the JAWS reader runs; without it they are removed from both folders.
bool MoveKyvControlKeyOverrides(const QString &BaseName, const QString &FromFolder, const QString &ToFolder);
// Drops paragraph marks a reader would read out, in place.
void PrepareRTFTextForScreenReader(TStringList &Lines);
void PrepareRTFTextForScreenReader(QStringList &Lines);
// Nothing to do here: the caret keeps the system's blink rate.
void SetBlinkingCursorRate();

// ---- probes: Jaws::Probes() (shell/ShellHooks.h); the program installs them, tests replace them
// The flags and window identities back to their start values (tests).
void ResetJaws();

// Installs IsScreenReader and the two reader flags into the services.
void InstallServiceHooks();

} // namespace Jaws
