/*
 * Loads one shared library on demand and hands out its entry points by name. Load runs its checks
 * once, in order: folder, file, dynamic loading, entries, interface number. Only when all pass
 * does it publish the resolved addresses that Entry looks up. Each failing check goes through
 * Fail, which words the error and leaves the object unusable.
 */
#include "platform/ProgramModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <cstring>

namespace Platform {

TProgramModule::TProgramModule(QString folder, TInterface interface) : folder_(std::move(folder)), interface_(std::move(interface)) {}

TProgramModule::~TProgramModule() = default;

QString TProgramModule::FilePath() const
{
    return QDir(folder_).absoluteFilePath(QString::fromLatin1(interface_.FileName));
}

bool TProgramModule::Fail(const QString &why)
{
    // The three texts go in with one arg call, so a "%1" inside a path or a loader message is not
    // taken for a placeholder.
    error_ = QStringLiteral("%1: %2 (%3)").arg(interface_.Failure, why, QDir::toNativeSeparators(FilePath()));
    usable_ = false;
    resolved_.clear();
    return false;
}

bool TProgramModule::Load()
{
    if (tried_)
        return usable_;
    // Set before the first check, so that a failure at any later step is final too.
    tried_ = true;
    const QString &title = interface_.Title;
    // Only this one file: an absolute path, so that the dynamic loader
    // searches no other folder for it.
    if (folder_.isEmpty() || !QDir::isAbsolutePath(folder_))
        return Fail(QStringLiteral("the program's folder is not known"));
    const QString path = FilePath();
    if (!QFileInfo::exists(path))
        return Fail(QStringLiteral("the %1 is missing").arg(title));
    auto library = std::make_unique<QLibrary>(path);
    library->setLoadHints(QLibrary::PreventUnloadHint);
    if (!library->load())
        return Fail(QStringLiteral("the %1 does not load: ").arg(title) + library->errorString());
    using TVersionFn = int (*)();
    const auto version = reinterpret_cast<TVersionFn>(library->resolve(interface_.VersionEntry));
    std::vector<void *> entries;
    bool complete = version != nullptr;
    for (const char *name : interface_.Entries) {
        entries.push_back(reinterpret_cast<void *>(library->resolve(name)));
        // A missing entry still takes its place as null, which keeps entries index for index with
        // interface_.Entries, as Entry needs.
        complete = complete && entries.back() != nullptr;
    }
    library_ = std::move(library);
    if (!complete)
        return Fail(QStringLiteral("the %1 lacks its entries").arg(title));
    // Called only after the completeness check, since version may be null before it.
    if (const int found = version(); found != interface_.InterfaceVersion)
        return Fail(QStringLiteral("the %1 is of another version (%2, this program needs %3)")
                        .arg(title)
                        .arg(found)
                        .arg(interface_.InterfaceVersion));
    resolved_ = std::move(entries);
    usable_ = true;
    error_.clear();
    return true;
}

void *TProgramModule::Entry(const char *name) const
{
    if (!usable_)
        return nullptr;
    // Names are compared by their text, not by pointer, so name must not be null.
    for (size_t i = 0; i < interface_.Entries.size(); ++i)
        if (std::strcmp(interface_.Entries[i], name) == 0)
            return resolved_[i];
    return nullptr;
}

QString ProgramModuleFolder()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

} // namespace Platform
