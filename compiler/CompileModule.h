#pragma once
// Checking and compiling the library's text-form modules (note sets, Greek
// and Hebrew dictionaries, topic books) in a series of auto-run tool runs,
// one per chosen module. The dialog (compiler/ui/CompileModuleForm) only
// shows the boxes and the list; the program-wide remembered settings, the
// per-module options of the note control file and the series itself are
// here, so that a series also runs without a window.
#include "compiler/CompilerHooks.h"
#include "compiler/ToolTypes.h"
#include "core/Services.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace SafeSave {
class TFileSet;
}

class TSystemTools;

namespace CompileModule {

enum TAction { acCheck = 0, acCompile = 1 };

// The six options kept per module in the note control file's CompileOptions,
// in the order of the file: "1 1 0 0 1 1".
struct TModuleOptions {
    bool CheckBlanks = true;
    bool CheckAns = true;
    bool CheckGrammarErrors = true;
    bool AllowImbeddedBrackets = false;
    bool CheckOrphans = true;
    bool CheckStrict = true;
    bool operator==(const TModuleOptions &) const = default;
};
// False (Options untouched) for an empty text; tokens read as the control
// file's flags are read, a missing token as false.
bool ParseCompileOptions(const QString &text, TModuleOptions &options);
QString FormatCompileOptions(const TModuleOptions &options);

// What lives for the program run: the remembered check boxes and the last
// confirmed states of the boxes other routines ask about.
struct TRememberedSettings {
    bool Remembered = false;
    bool CheckBlanks = true, CheckAns = true, CheckOrphans = true, AllowImbeddedBrackets = false;
    bool CreateControlFile = true, CheckGrammarErrors = true, CheckStrict = true;
    bool DemoModule = false;
    bool ForceCompile = false;
    bool GrammarErrors = true;
    bool ConfirmedCheckAns = true;
    bool FirstShowing = true;
};
TRememberedSettings &Remembered();

// Start-up: nothing remembered yet.
void InitialCompileModule();
// The last confirmed "Create Demo Module": the note-set builder then writes a
// demonstration module.
bool IsDemoModule();
// Name without its leading "_" when it names a user-compiled text module.
QString UserCompiledModuleName(const QString &name);
// The folder a new module is compiled into: the shared data folder, or the
// user data folder when the shared one cannot be written.
QString NewModuleBase();

void ResetHooks();

// Installs the real name mapping for the other subsystems.
void InstallHooks();

// Where a series shows its runners: the dialog shows each one as a window;
// without a window the run happens at once.
class TRunnerHost {
public:
    virtual ~TRunnerHost() = default;
    virtual TSystemTools &NewRunner() = 0;
    virtual void FormInit(TProgram action, TNotePtr associatedBible) = 0;   // auto-run
    // Shows the runner modally: it runs and closes itself.
    virtual void ShowRunner() = 0;
    virtual void FreeRunner() = 0;
};
class THeadlessRunnerHost : public TRunnerHost {
public:
    ~THeadlessRunnerHost() override;
    TSystemTools &NewRunner() override;
    void FormInit(TProgram action, TNotePtr associatedBible) override;
    void ShowRunner() override;
    void FreeRunner() override;

private:
    TSystemTools *m_runner = nullptr;
};

// The boxes' states a series reads.
struct TSeriesSettings {
    TAction Action = acCompile;
    TModuleOptions Options;
    bool CreateControlFile = false;
    bool ForceCompile = false;
    int FontCharSet = 0;
};

// A file of the module's source folder kept aside while the dialog writes
// its own file of that name, and put back afterwards over the one the
// dialog wrote. It is kept through a file set (SafeSave::TFileSet::AddAside)
// whose journal lies in the user data folder: a compile killed in between
// leaves it under a name no sweep removes, and the next start puts it back.
class TKeptAside {
public:
    explicit TKeptAside(const QString &path);
    ~TKeptAside();
    TKeptAside(const TKeptAside &) = delete;
    TKeptAside &operator=(const TKeptAside &) = delete;
    bool Ok() const { return m_ok; }

private:
    QString m_path;
    std::unique_ptr<SafeSave::TFileSet> m_set;
    bool m_ok = true;
};

enum class TModuleResult { Next, Stop };

class TCompileSeries {
public:
    TCompileSeries(TRunnerHost &host, const TSeriesSettings &settings) : m_host(host), m_settings(settings) {}
    // OK steps 3 to 6: every module in order, then the listing of the errors.
    // False when the series was stopped.
    bool Run(const QStringList &abbreviations);
    TModuleResult ProcessModule(const QString &abbreviation);
    // The folder a developer's own source tree lies in (User.Ini
    // [Registry] "DeveloperSourceFolder"), empty when none is set.
    static QString DeveloperSourceFolder();

private:
    TRunnerHost &m_host;
    TSeriesSettings m_settings;
};

// The catalogue's eligible modules: "ABR - Title" of the selected text-form
// GRK, HEB, TPC and NTS entries, the system modules left out, sorted.
QStringList EligibleModules();

} // namespace CompileModule
