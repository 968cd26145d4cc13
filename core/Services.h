#pragma once
// How a lower library calls a routine of a library above it: through a named
// hook. Until its owner's installation puts the routine in with Set(), the
// hook runs its stand-in, which for most services does nothing (a process
// that installs no owner: a test, a benchmark, a fuzz target). Every call is
// recorded under the routine's "Unit.Routine" name, so the start-up and
// shut-down orders can be checked.
//
// Call:     Services::BibleFil.InitialBibleCtl();
// Install:  the owner's InstallServices() hands the hook its routine with Set().
//
// Core's own hooks are declared in core/CoreHooks.h, which this header
// includes at its end.
#include "core/KyvTypes.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <type_traits>

namespace Services {

// The names of the hooks called since the last ClearCalls(), oldest first.
// Kept to the most recent calls so a long run does not grow it without end.
// Only builds with assertions keep the record (the tests' tree); the shipped
// program records nothing.
const QStringList &Calls();
void ClearCalls();
#ifdef NDEBUG
inline void RecordCall(const char *) {}
#else
void RecordCall(const char *name);
#endif

class THookBase {
public:
    explicit THookBase(const char *name);
    virtual ~THookBase();
    THookBase(const THookBase &) = delete;
    THookBase &operator=(const THookBase &) = delete;
    const char *Name() const { return name_; }
    virtual void Reset() = 0;
    // True once a real routine (or a test double) replaced the stand-in.
    virtual bool IsInstalled() const = 0;

private:
    const char *name_;
};

template <typename Sig>
class THook;

template <typename R, typename... A>
class THook<R(A...)> : public THookBase {
public:
    using Fn = std::function<R(A...)>;
    explicit THook(const char *name, Fn standIn = {}) : THookBase(name), fn_(std::move(standIn)) {}

    R operator()(A... args) const
    {
        RecordCall(Name());
        if (fn_)
            return fn_(std::forward<A>(args)...);
        if constexpr (!std::is_void_v<R>)
            return R{};
    }

    // Installs the real routine (or a test double). The stand-in is put
    // aside the first time: a hook never set (most of a short process's)
    // holds one routine, not two.
    void Set(Fn fn)
    {
        if (!standIn_)
            standIn_ = std::make_unique<Fn>(std::move(fn_));
        fn_ = std::move(fn);
    }
    // Back to the stand-in.
    void Reset() override
    {
        if (!standIn_)
            return;
        fn_ = std::move(*standIn_);
        standIn_.reset();
    }
    bool IsStandIn() const { return !standIn_; }
    bool IsInstalled() const override { return bool(standIn_); }
    // The stand-in itself, for a real routine that wraps it.
    const Fn &StandIn() const { return standIn_ ? *standIn_ : fn_; }

private:
    Fn fn_;                         // what a call runs
    std::unique_ptr<Fn> standIn_;   // the stand-in while another routine is set
};

// Every hook back to its stand-in (for tests).
void ResetAll();

// One registered hook as the registry sees it now.
struct THookState {
    QString Name;
    bool Installed = false;
};
// Every hook that exists now (the program-wide ones and those of objects
// alive at this moment), ordered by name; a name shared by several hooks
// appears once for each.
QList<THookState> HookStates();
// The registry as log lines, one a hook: "Hook <name> installed" or
// "Hook <name> stand-in", then a closing line with the three counts.
QStringList HookRegistryLines();

struct TTopLevelWindow {
    QString ClassName;
    QString Title;
    quintptr Handle = 0;
};

using VoidHook = THook<void()>;
using BoolHook = THook<bool()>;
using TextHook = THook<void(const QString &)>;

} // namespace Services

#include "core/CoreHooks.h"
