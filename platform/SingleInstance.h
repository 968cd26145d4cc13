#pragma once
// The single-instance guard: one named local server per instance name stands
// for the named mutex, and a message to it stands for the broadcast that
// brings the first copy to the front.
//
// The instance name can be long and hold any character, so the server is
// named from a hash of it. The socket and its lock file live in the user's
// private runtime folder ($XDG_RUNTIME_DIR/Valdrune, mode 0700), never in a
// shared folder such as /tmp where another account could take the name first
// and make every start of the program believe a copy is running.
#include <QLocalServer>
#include <QObject>
#include <QString>

namespace Platform {

// The user's private folder for sockets and locks: "Valdrune" inside
// $XDG_RUNTIME_DIR (Qt makes a private one when the variable is unset),
// created with mode 0700. Empty when the folder cannot be made, is not the
// user's own, or others may enter it.
QString RuntimeFolder();

class TSingleInstance : public QObject {
    Q_OBJECT

public:
    enum class TClaim {
        Claimed,     // this process now holds the name
        HeldByOther, // another running process holds it
        Failed,      // the name could not be taken (noted, start-up goes on)
    };

    explicit TSingleInstance(const QString &InstanceName, QObject *parent = nullptr);
    ~TSingleInstance() override;

    // The local server name for an instance name.
    static QString ServerName(const QString &InstanceName);
    // Its full path inside RuntimeFolder(); empty when there is no private folder.
    static QString ServerPath(const QString &InstanceName);

    // Whether a running process holds the instance name.
    bool IsHeldByOther() const;
    // Takes the name unless another process holds it; the check and the
    // taking happen under one lock, so two copies starting together cannot
    // both take it.
    TClaim Claim();
    bool IsClaimed() const { return server_.isListening(); }
    // Asks the holder to bring its main window to the front; true when the
    // request was delivered.
    bool BroadcastFocus(int TimeoutMs = 3000);

signals:
    // Another copy asked this one (the holder) to come to the front.
    void FocusRequested();

private:
    void OnNewConnection();

    QString instanceName_;
    QString serverName_; // the full path of the socket
    QLocalServer server_;
};

} // namespace Platform
