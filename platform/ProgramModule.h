#pragma once
// A module of the program's own: a shared library beside the program, built
// from the same sources, that holds a feature whose libraries a start should
// not map (the media player's QtMultimedia, the request server's Qt Network,
// the portable devices' GIO). It is loaded the first time the feature is
// asked for, by absolute path from one folder only, and used only when its
// interface number is the program's own, since what its entries return are
// the program's own classes.
//
// A module that cannot be used (missing, damaged, of another build, lacking
// an entry) gives ErrorText: "<Failure>: <reason> (<file>)", e.g. "The media
// player cannot be used: the media module is missing (/opt/x/libkyvmedia.so)".
// The first answer stays: a failed load is not tried again.
#include <QString>

#include <memory>
#include <vector>

class QLibrary;

namespace Platform {

class TProgramModule {
public:
    struct TInterface {
        // The file's name, e.g. "libkyvmedia.so" (a CMake MODULE library).
        const char *FileName = nullptr;
        // The start of every error text: "The media player cannot be used".
        QString Failure;
        // What the reasons call the module: "media module".
        QString Title;
        // The entry that answers the interface number, and that number.
        const char *VersionEntry = nullptr;
        int InterfaceVersion = 0;
        // The entries the module must have besides the version's.
        std::vector<const char *> Entries;
    };

    // Folder: where the file is looked for; the program passes its own
    // folder (ProgramModuleFolder), tests a folder of their own. A folder that is
    // not absolute is refused: the file would be looked up from the working
    // folder.
    TProgramModule(QString folder, TInterface interface);
    // The library stays loaded (PreventUnloadHint): objects it made may
    // outlive this one, and the libraries it brought keep threads of their own.
    ~TProgramModule();
    TProgramModule(const TProgramModule &) = delete;
    TProgramModule &operator=(const TProgramModule &) = delete;

    // Loads the module once; false (ErrorText says why) when it cannot be used.
    bool Load();
    QString ErrorText() const { return error_; }
    QString FilePath() const;
    // An entry of Interface.Entries once Load has succeeded; null otherwise.
    void *Entry(const char *name) const;
    // Entry as a function pointer of type Fn.
    template <typename Fn>
    Fn EntryAs(const char *name) const
    {
        return reinterpret_cast<Fn>(Entry(name));
    }

private:
    bool Fail(const QString &why);

    QString folder_;
    TInterface interface_;
    bool tried_ = false;
    bool usable_ = false;
    QString error_;
    std::unique_ptr<QLibrary> library_;
    std::vector<void *> resolved_; // one per Interface.Entries
};

// The running program's folder (QCoreApplication::applicationDirPath); empty
// before the application object exists.
QString ProgramModuleFolder();

} // namespace Platform
