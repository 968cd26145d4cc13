/*
 * Holds the reader-wide folders and defaults in function-local statics, each made at its first
 * use, and turns backslash markup into format codes. InitializeGlobal fills the folders from
 * IOLib; before it runs they are empty strings.
 */
#include "lite/data/core/DBGlobal.h"

#include "lite/data/core/Global.h"
#include "lite/data/core/IOLib.h"

namespace DBGlobal {

namespace {

TFolders &MutableFolders()
{
    static TFolders folders;
    return folders;
}

const QString kMarkupCodes = QStringLiteral("&+=-~^;.!$\\_%@");

} // namespace

void InitializeGlobal()
{
    Global::TRoutine trace("DBGlobal.InitializeGlobal");
    TFolders &f = MutableFolders();
    f.program = IOLib::ApplicationProgramDirectory();
    f.shared = IOLib::ApplicationSharedDirectory();
    f.userData = IOLib::ApplicationUserDirectory();
    f.temp = IOLib::ApplicationTempDirectory();
    f.resource = IOLib::ApplicationResourcePath();
    // Puts the defaults back to their initial values, so settings have to be written after this
    // call. The base modules and the default version are kept apart and not reset.
    GlobalData() = TDBGlobalData{};
}

const TFolders &Folders() { return MutableFolders(); }

void StackTrace(const QString &routineName) { Global::StackTrace(routineName); }
void StackTrace() { Global::StackTrace(); }

namespace {
QStringList &BaseModules()
{
    static QStringList modules;
    return modules;
}
} // namespace

const QStringList &DefaultBaseModules() { return BaseModules(); }
void SetDefaultBaseModules(const QStringList &modules) { BaseModules() = modules; }

namespace {
QString &MutableDefaultVersion()
{
    static QString version;
    return version;
}
} // namespace

const QString &DefaultVersion() { return MutableDefaultVersion(); }
void SetDefaultVersion(const QString &abbreviation) { MutableDefaultVersion() = abbreviation; }

TDBGlobalData &GlobalData()
{
    static TDBGlobalData data;
    return data;
}

QString MarkupCodes() { return kMarkupCodes; }

QString ConvertMarkup(const QString &text)
{
    if (!text.contains(QLatin1Char('\\')))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const qsizetype p = kMarkupCodes.indexOf(text.at(i + 1));
            if (p >= 0) {
                // The place in kMarkupCodes gives the code: "&" at 0 becomes FixedFormatParagraph
                // + 1. A backslash is itself in the list at 10, so a doubled one becomes
                // FixedFormatParagraph + 11. Reordering the list would change every conversion.
                out += QChar(char16_t(Global::FC::FixedFormatParagraph + p + 1));
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace DBGlobal
