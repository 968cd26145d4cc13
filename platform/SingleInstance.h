#pragma once
// The single-instance guard: one listening local (Unix stream) socket per
// instance name stands for the named mutex, and a message to it stands for
// the broadcast that brings the first copy to the front. The message is the
// line "BringToFront"; a copy that only asks whether the name is held
// connects and leaves without a word.
//
// The sockets are the system's own, watched through QSocketNotifier: the
// check runs at every start, and a start maps no network library for it.
//
// The instance name can be long and hold any character, so the server is
// named from a hash of it. The socket and its lock file live in the user's
// private runtime folder ($XDG_RUNTIME_DIR/Valdrune, mode 0700), never in a
// shared folder such as /tmp where another account could take the name first
// and make every start of the program believe a copy is running.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <map>
#include <memory>

class QSocketNotifier;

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
    bool IsClaimed() const { return listener_ >= 0; }
    // Asks the holder to bring its main window to the front; true when the
    // request was delivered.
    bool BroadcastFocus(int TimeoutMs = 3000);

signals:
    // Another copy asked this one (the holder) to come to the front.
    void FocusRequested();

private:
    struct TConnection;

    bool Listen();
    void Close();
    void OnNewConnection();
    void OnReadable(int fd);
    void Drop(int fd);

    QString instanceName_;
    QString serverName_; // the full path of the socket
    int listener_ = -1;
    // The socket file this process made: only it is removed at the end.
    unsigned long long socketDevice_ = 0, socketInode_ = 0;
    std::unique_ptr<QSocketNotifier> accepting_;
    std::map<int, std::unique_ptr<TConnection>> connections_;
};

} // namespace Platform
