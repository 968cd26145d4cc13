/*
 * Finds two named screen readers by their top-level windows, keeps the answers in one shared
 * state, and writes or moves the files the JAWS reader uses. InitialJaws fills the state and the
 * two named queries only read it, so a reader started later shows up after the next InitialJaws.
 * SetupJawsClasses puts one generated text into each folder that JawsSettingsDirectories finds.
 * What is known of windows, processes and folders comes through the replaceable hooks of Probes().
 * InstallServiceHooks passes the queries on to the services.
 */
#include "shell/Jaws.h"
#include "core/HookGroup.h"

#include "core/IOLibSignal.h"
#include "core/NeighbourServices.h"
#include "core/SafeSave.h"
#include "core/Services.h"
#include "core/WinSysLog.h"
#include "platform/StringList.h"
#include "shell/Configur.h"
#include "textwin/PrntRTF.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace Jaws {

namespace JawsUnit {

// Both flags stay false until InitialJaws has run. The window identities are first what to look
// for and later what was found.
struct TReaderState {
    bool Jaws = false;
    bool WindowEyes = false;
    // Detection may replace them with the window it found.
    TTopWindow JawsWindow{QStringLiteral("JFWUI2"), QStringLiteral("JAWS")};
    TTopWindow WindowEyesWindow{QStringLiteral("GWMExternalControl"), QStringLiteral("External Control")};
};

TReaderState &Reader()
{
    static TReaderState state;
    return state;
}

// The detection passes over windows whose text names this file, so that a
// window showing this source (an editor, a debugger) is not taken for a reader.
const QString OwnSourceFile = QStringLiteral("Jaws.cpp");

QList<TTopWindow> TopLevelWindows()
{
    return Probes().TopLevelWindows();
}

// Class and title must both match exactly, and the window list is fetched anew on each call, so a
// closed reader is noticed.
bool WindowExists(const TTopWindow &wanted)
{
    const QList<TTopWindow> windows = TopLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [&wanted](const TTopWindow &w) {
        return w.ClassName == wanted.ClassName && w.Title == wanted.Title;
    });
}

// Subfolders of Folder whose names do not begin with ".", in name order.
QStringList Subfolders(const QString &folder)
{
    // A folder that does not exist gives an empty list, so callers need not test for it.
    QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    names.erase(std::remove_if(names.begin(), names.end(), [](const QString &n) { return n.startsWith(u'.'); }),
                names.end());
    return names;
}

// Each line, the last included, ends with CR LF. SetupJawsClasses compares these bytes with the
// file on disk, so a change here or in BuildJawsControlFile makes it rewrite the existing files.
QByteArray ControlFileBytes()
{
    return BuildJawsControlFile().join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
}

} // namespace JawsUnit

using namespace JawsUnit;

// The window fields are passed by reference, so the identity that was found replaces the start
// value. JawsSettingsDirectories depends on this, since its WindowExists test is exact.
void InitialJaws()
{
    TReaderState &reader = Reader();
    reader.Jaws = InitialScreenReader(reader.JawsWindow.ClassName, reader.JawsWindow.Title);
    reader.WindowEyes = InitialScreenReader(reader.WindowEyesWindow.ClassName, reader.WindowEyesWindow.Title);
}

// An exact match is tried first and changes nothing. Otherwise the first window whose class or
// title contains Title, in any case, is taken: with "JAWS" sought, a window titled "Jaws
// Professional" matches and both arguments become that window's. When nothing is found they keep
// their values.
bool InitialScreenReader(QString &ClassName, QString &Title)
{
    if (WindowExists({ClassName, Title}))
        return true;
    for (const TTopWindow &window : TopLevelWindows()) {
        const QString text = window.ClassName + u' ' + window.Title;
        if (text.contains(Title, Qt::CaseInsensitive) && !text.contains(OwnSourceFile)) {
            ClassName = window.ClassName;
            Title = window.Title;
            return true;
        }
    }
    return false;
}

bool IsJawsScreenReader() { return Reader().Jaws; }

bool IsWindowEyesScreenReader() { return Reader().WindowEyes; }

// The system probe is asked on each call, but only when neither named reader was found.
bool IsScreenReader()
{
    return Reader().Jaws || Reader().WindowEyes || Probes().SystemScreenReader();
}

// Goes by the user's option, not by detection, so it can hold with no reader running. Comparing
// the whole shift set rules out Ctrl+Shift+Left.
bool IsScreenReaderKeyCode(int Key, TShiftState Shift)
{
    return Configur::UserConfiguration.OptScreenReaderMode && Shift == TShiftState{ssCtrl} &&
           (Key == VirtualKeys::VK_LEFT || Key == VirtualKeys::VK_RIGHT);
}

// The window is looked up first, so the probe is not asked about one that is gone.
QString GetProcessNameFromWnd(const TTopWindow &Window)
{
    if (!WindowExists(Window))
        return QString();
    return Probes().ProcessName(Window);
}

QStringList BuildJawsControlFile()
{
    // Each pair is a window class and the control type the reader shall treat it as, written as
    // "TButton=Button". The 40 pairs, their heading and the six closing lines make 47 lines.
    static const char *const classes[][2] = {
        {"TButton", "Button"},
        {"TCheckBox", "CheckBox"},
        {"TCheckListBox", "ExtendedSelectListBox"},
        {"TColorDialog", "Dialog"},
        {"TComboBox", "ComboBox"},
        {"TDirectoryListBox", "ListBox"},
        {"TDriveComboBox", "ComboBox"},
        {"TEdit", "Edit"},
        {"TFileListBox", "ListBox"},
        {"TFilterComboBox", "ComboBox"},
        {"TFindDialog", "Dialog"},
        {"TFontDialog", "Dialog"},
        {"TGroupBox", "GroupBox"},
        {"THeaderControl", "HeaderBar"},
        {"TLabel", "Static"},
        {"TListBox", "ListBox"},
        {"TListView", "ListView"},
        {"TMaskEdit", "Edit"},
        {"TMemo", "Edit"},
        {"TOpenDialog", "Dialog"},
        {"TOpenPictureDialog", "Dialog"},
        {"TPageControl", "TabControl"},
        {"TPrintDialog", "Dialog"},
        {"TPrinterSetupDialog", "Dialog"},
        {"TRadioButton", "RadioButton"},
        {"TRadioGroup", "GroupBox"},
        {"TReplaceDialog", "Dialog"},
        {"TRichEdit", "Edit"},
        {"TSaveDialog", "Dialog"},
        {"TSavePictureDialog", "Dialog"},
        {"TScrollBar", "ScrollBar"},
        {"TSpeedButton", "Button"},
        {"TStaticText", "Static"},
        {"TStatusBar", "StatusBar"},
        {"TTabControl", "TabControl"},
        {"TTabSheet", "TabControl"},
        {"TToolBar", "ToolBar"},
        {"TTrackBar", "Slider"},
        {"TTreeView", "TreeView"},
        {"TUpDown", "SpinBox"},
    };
    QStringList lines{QStringLiteral("[WindowClasses]")};
    for (const auto &entry : classes)
        lines << QLatin1String(entry[0]) + u'=' + QLatin1String(entry[1]);
    lines << QStringLiteral("[RichEdit and Edit Control Options]") << QStringLiteral("UseOSM=0")
          << QStringLiteral("[Braille]") << QStringLiteral("UseOSMForEdit=0") << QStringLiteral("[OSM]")
          << QStringLiteral("IncludeGraphics=1");
    return lines;
}

// Collects language folders from two places: each version folder in the user's application data,
// and "Settings" beside the reader's executable. Both are found by listing, so no version or
// language is fixed here.
QStringList JawsSettingsDirectories()
{
    const TTopWindow jaws = Reader().JawsWindow;
    if (!WindowExists(jaws))
        return {};
    QStringList folders;
    // The next path is appended without a separator, so the probe's answer has to end with one.
    const QString appData = Probes().ApplicationDataFolder();
    if (!appData.isEmpty()) {
        const QString user = appData + QStringLiteral("Freedom Scientific/Jaws/");
        for (const QString &version : Subfolders(user)) {
            const QString settings = user + version + QStringLiteral("/Settings/");
            if (!QFileInfo(settings).isDir())
                continue;
            for (const QString &language : Subfolders(settings))
                folders << settings + language + u'/';
        }
    }
    const QString executable = GetProcessNameFromWnd(jaws);
    const QString program = executable.isEmpty() ? QString() : QFileInfo(executable).absolutePath() + u'/';
    const QString settings = program + QStringLiteral("Settings/");
    // Only this second place leaves out "mrgtemp", in any case.
    for (const QString &language : Subfolders(settings))
        if (language.compare(QLatin1String("mrgtemp"), Qt::CaseInsensitive) != 0)
            folders << settings + language + u'/';
    folders.sort();
    return folders;
}

// False can mean that the files were all up to date, that no folder was found or that writing
// failed. True tells only that one write succeeded, as a failure elsewhere is reported but does
// not change the result.
bool SetupJawsClasses(const QString &BaseName)
{
    const QByteArray contents = ControlFileBytes();
    bool written = false;
    for (const QString &folder : JawsSettingsDirectories()) {
        const QString file = folder + BaseName + QStringLiteral(".Jcf");
        QFile old(file);
        if (old.open(QIODevice::ReadOnly) && old.readAll() == contents)
            continue;
        // When the contents differ the file is still open here; it is closed before ReplaceFile
        // puts a new one in its place.
        old.close();
        if (SafeSave::ReplaceFile(file, contents)) {
            WinSys::StartupLog(QStringLiteral("Jaws.SetupJawsClasses: Updated Jaws Control file: ") + file);
            written = true;
        } else {
            IOLib::SignalContinue(QStringLiteral("Jaws.SetupJawsClasses: Unable to update Jaws Control file: ") + file);
        }
    }
    return written;
}

// One failure makes the result false for good, and from then on no source is deleted. If the
// second of three files fails, the first is moved, the third is still copied, and the second and
// third stay in FromFolder.
bool MoveKyvControlKeyOverrides(const QString &BaseName, const QString &FromFolder, const QString &ToFolder)
{
    bool result = true;
    const QStringList names = QDir(FromFolder).entryList({BaseName + QStringLiteral(".*")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        const QString source = QDir(FromFolder).filePath(name);
        const QString target = QDir(ToFolder).filePath(name);
        if (IsJawsScreenReader()) {
            QFile file(source);
            // The copy stands before "&& result" so that it is tried even after an earlier
            // failure.
            result = file.open(QIODevice::ReadOnly) && SafeSave::ReplaceFile(target, file.readAll()) && result;
        } else {
            QFile::remove(target);
        }
        if (result)
            QFile::remove(source);
    }
    return result;
}

// Changes lines but never adds or removes any, which the TStringList overload relies on. A line
// ending in "\par " loses those five characters; "text\par " becomes "text". Other lines are
// examined only when shorter than 100 characters.
void PrepareRTFTextForScreenReader(QStringList &Lines)
{
    const QString par = QStringLiteral("\\par");
    for (qsizetype i = Lines.size() - 1; i >= 0; --i) {
        QString line = Lines[i];
        if (line.endsWith(par + u' ')) {
            line.chop(5);
        } else if (line.size() < 100) {
            // Only control words: a line that opens with a paragraph mark and
            // has nothing to read loses the mark.
            int position = 1;
            bool passedEnd = false;
            QString first;
            // Reads token by token until the line ends, a second "\par" comes, or a token without
            // a backslash shows that there is something to read. Only the first two allow the mark
            // to go. GetToken must move position forward, or the loop would not end. An empty line
            // ends at once and stays as it is.
            for (int n = 0;; ++n) {
                if (position > line.size()) {
                    passedEnd = true;
                    break;
                }
                QString token;
                PrntRTF::GetToken(line, position, token);
                if (n == 0)
                    first = token;
                if (!token.startsWith(u'\\'))
                    break;
                if (n > 0 && token == par) {
                    passedEnd = true;
                    break;
                }
            }
            if (passedEnd && first == par)
                line.remove(0, 5);
        }
        if (line != Lines[i])
            Lines[i] = line;
    }
}

// Works on a copy and puts back only the lines that differ, matched by index.
void PrepareRTFTextForScreenReader(TStringList &Lines)
{
    QStringList lines = Lines.ToQStringList();
    PrepareRTFTextForScreenReader(lines);
    for (int i = 0; i < Lines.Count(); ++i)
        if (Lines[i] != lines[i])
            Lines.Put(i, lines[i]);
}

void SetBlinkingCursorRate() {}

TProbes &Probes()
{
    static TProbes probes;
    return probes;
}
const Services::THookGroup ProbesGroup([] { Probes(); });

// A hook added to TProbes must be listed here too, or a test's replacement would outlast the
// reset.
void ResetProbes()
{
    TProbes &p = Probes();
    for (Services::THookBase *hook : std::initializer_list<Services::THookBase *>{
             &p.SystemScreenReader, &p.TopLevelWindows, &p.ProcessName, &p.ApplicationDataFolder})
        hook->Reset();
}

// Assigns a fresh value to the same object, so the flags fall to false and the window identities
// return to their start values.
void ResetJaws() { Reader() = TReaderState(); }

void InstallServiceHooks()
{
    Services::ShellQueries.IsScreenReader.Set(&IsScreenReader);
    Services::ShellQueries.IsJawsScreenReader.Set(&IsJawsScreenReader);
    Services::ShellQueries.IsWindowEyesScreenReader.Set(&IsWindowEyesScreenReader);
    // A rescan during module discovery looks for the readers again.
    Services::Shell.InitialJaws.Set([](bool) { InitialJaws(); });
}

} // namespace Jaws
