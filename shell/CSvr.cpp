#include "shell/CSvr.h"

#include "core/CodePages.h"
#include "core/KyvTypes.h"
#include "core/NeighbourServices.h"
#include "core/SafeSave.h"
#include "core/Services.h"
#include "core/WinSysLog.h"
#include "platform/ProgramModule.h"
#include "shell/CSvrBus.h"
#include "shell/CSvrPeers.h"
#include "shell/FServer.h"
#include "shell/requests/RequestServerModule.h"

#include <QFile>

#include <memory>

namespace CSvr {

namespace CSvrUnit {

// The log line carries its own time.
void LogSocket(const QString &text) { WinSys::StartupLog(QStringLiteral("CSvr: ") + text); }

static_assert(MaxUnsentBytes == FServer::MaxReplyChars, "a reply's characters are one byte each (7-bit)");

// What the sockets ask of the program: each request runs through the
// interpreter, in the system's ANSI code page both ways, with the separator
// its own client chose.
class TProgramHost : public RequestServerModule::THost {
public:
    QByteArray Execute(const QByteArray &text, RequestServerModule::TClientState &state) override
    {
        const QString request = CodePages::Decode(text, CodePages::kSystemAnsi);
        const QString others = FServer::ReplySeparator();
        FServer::SetReplySeparator(state.Separator.isEmpty() ? QStringLiteral("\r\n") : state.Separator);
        const QString reply = FServer::ExecuteRemoteRequest(request);
        state.Separator = FServer::ReplySeparator();
        FServer::SetReplySeparator(others);
        return CodePages::Encode(reply, CodePages::kSystemAnsi);
    }
    void Log(const QString &text) override { LogSocket(text); }
};

// The request server's state. The sockets come from the request server
// module, loaded when the server first opens: a session that never opens it
// maps no Qt Network.
struct TSockets {
    TProgramHost Host; // before Server: it serves the server to its end
    std::unique_ptr<RequestServerModule::TServer> Server;
    uint16_t Port = DefaultServerPort;
    TLimits Limits;
};

std::unique_ptr<TSockets> &Sockets()
{
    static std::unique_ptr<TSockets> sockets;
    return sockets;
}

// The folder the module is loaded from when a test chose one; else the
// program's own.
QString &ModuleFolderChoice()
{
    static QString folder;
    return folder;
}

std::unique_ptr<Platform::TProgramModule> &Module()
{
    static std::unique_ptr<Platform::TProgramModule> module;
    if (!module) {
        const QString chosen = ModuleFolderChoice();
        module = std::make_unique<Platform::TProgramModule>(
            chosen.isEmpty() ? Platform::ProgramModuleFolder() : chosen,
            Platform::TProgramModule::TInterface{RequestServerModule::kFileName,
                                            QStringLiteral("The request server cannot be opened"),
                                            QStringLiteral("request server module"),
                                            RequestServerModule::kVersionEntry,
                                            RequestServerModule::kInterfaceVersion,
                                            {RequestServerModule::kServerEntry}});
    }
    return module;
}

void ServerSocketInit()
{
    if (!Sockets())
        Sockets() = std::make_unique<TSockets>();
}

// The sockets, from the module on the first call; false (logged) when the
// module cannot be used.
bool MakeServer(TSockets &sockets)
{
    if (sockets.Server)
        return true;
    Platform::TProgramModule &module = *Module();
    if (!module.Load()) {
        LogSocket(module.ErrorText());
        return false;
    }
    const auto create = module.EntryAs<RequestServerModule::TServerFn>(RequestServerModule::kServerEntry);
    sockets.Server.reset(create(&sockets.Host));
    if (!sockets.Server)
        LogSocket(QStringLiteral("the request server module made no server (") + module.FilePath() + u')');
    return sockets.Server != nullptr;
}

// Loopback unless the user let other machines in.
bool AllowNetwork()
{
    return Services::ShellQueries.IniRegistryRead(QStringLiteral("SocketsAllowNetwork")) == u"1";
}

void DeleteMarker()
{
    const QString marker = ServerMarkerFile();
    for (int attempt = 0; attempt < 3 && QFile::exists(marker); ++attempt)
        QFile::remove(marker);
}

bool IsServing() { return Sockets() && Sockets()->Server && Sockets()->Server->IsServing(); }

} // namespace CSvrUnit

using namespace CSvrUnit;

void InitializationCSvr()
{
    ServerSocketInit();
    CSvrBus::RegisterAutomationObject();
}

void FinalizationCSvr()
{
    CloseServerTransportLayer();
    CSvrBus::UnregisterAutomationObject();
    // Not under a request that is still running: its reply goes out first,
    // and the servers go with the process.
    if (!IsServing())
        Sockets().reset();
}

bool OpenServerTransportLayer()
{
    ServerSocketInit();
    TSockets &sockets = *Sockets();
    if (!MakeServer(sockets)) {
        DeleteMarker();
        return false;
    }
    RequestServerModule::TSettings settings;
    settings.AnyAddress = AllowNetwork();
    settings.Port = sockets.Port;
    settings.Secret = CSvrPeers::ReadOrMakeSecret();
    if (settings.Secret.isEmpty())
        LogSocket(QStringLiteral("cannot write ") + CSvrPeers::SecretFile() +
                  QStringLiteral(": only the user's own programs on this computer are served"));
    settings.LocalName = CSvrPeers::LocalSocketName();
    settings.MaxConnections = sockets.Limits.MaxConnections;
    settings.IdleTimeoutMs = sockets.Limits.IdleTimeoutMs;
    settings.SecretTimeoutMs = sockets.Limits.SecretTimeoutMs;
    if (!sockets.Server->Open(settings)) {
        DeleteMarker();
        return false;
    }
    if (!SafeSave::ReplaceFile(ServerMarkerFile(), QByteArray()))
        LogSocket(QStringLiteral("cannot write ") + ServerMarkerFile());
    WinSys::StartupLog(QStringLiteral("Version: 4.00"));
    return true;
}

void CloseSocketServer()
{
    if (TSockets *sockets = Sockets().get())
        if (sockets->Server)
            sockets->Server->Close();
    DeleteMarker();
}

void CloseServerTransportLayer()
{
    if (IsSocketServerActive())
        CloseSocketServer();
}

bool IsSocketServerActive() { return Sockets() && Sockets()->Server && Sockets()->Server->IsListening(); }

QString ServerMarkerFile() { return KyvTypes::UDPath + QStringLiteral("Server.Kyv"); }

QString LocalSocketName() { return IsSocketServerActive() ? Sockets()->Server->LocalName() : QString(); }

void SetServerPort(uint16_t Port)
{
    ServerSocketInit();
    Sockets()->Port = Port;
}

uint16_t ListeningPort() { return IsSocketServerActive() ? Sockets()->Server->Port() : 0; }

void SetLimits(const TLimits &Limits)
{
    ServerSocketInit();
    Sockets()->Limits = Limits;
    if (Sockets()->Server)
        Sockets()->Server->SetLimits(Limits.MaxConnections, Limits.IdleTimeoutMs, Limits.SecretTimeoutMs);
}

TLimits Limits() { return Sockets() ? Sockets()->Limits : TLimits(); }

int ConnectionCount() { return Sockets() && Sockets()->Server ? Sockets()->Server->ConnectionCount() : 0; }

qint64 UnsentBytes() { return Sockets() && Sockets()->Server ? Sockets()->Server->UnsentBytes() : 0; }

void SetModuleFolder(const QString &Folder)
{
    if (IsServing())
        return;
    if (TSockets *sockets = Sockets().get()) {
        if (sockets->Server)
            sockets->Server->Close();
        sockets->Server.reset();
    }
    ModuleFolderChoice() = Folder;
    Module().reset();
}

QString ModuleFilePath() { return Module()->FilePath(); }

void InstallServiceHooks()
{
}

} // namespace CSvr
