/*
 * Keeps two process-wide flags for its callers, runs pending Qt events on request, and cuts
 * strings by 1-based positions with out-of-range arguments clamped or answered by a blank or empty
 * result.
 */
#include "core/VB.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>

namespace VB {

namespace {
bool bringToFront = false;
} // namespace

bool WordProcessorPasteFlg = false;

void SetBringToFrontFlg(bool Value) { bringToFront = Value; }
bool IsBringToFront() { return bringToFront; }

void Doevents(int Milliseconds)
{
    // The sleep blocks this thread, so events arriving meanwhile wait for processEvents, whose
    // handlers run before this call returns.
    if (Milliseconds > 0)
        QThread::msleep(unsigned(Milliseconds));
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QString CurDir() { return QDir::currentPath(); }

QString CurDir(int Drive)
{
    Q_UNUSED(Drive);
    return CurDir();
}

QChar Character(const QString &S, int I)
{
    if (I < 1 || I > S.size())
        return QLatin1Char(' ');
    return S[I - 1];
}

QString Space(int N, QChar Ch) { return N > 0 ? QString(N, Ch) : QString(); }

QString VBMid(const QString &S, int From)
{
    // VBMid("abcd", 3) takes S.mid(2), "cd"; a From below 1 gives the whole string.
    if (From < 1)
        From = 1;
    return From > S.size() ? QString() : S.mid(From - 1);
}

QString VBRight(const QString &S, int N)
{
    if (N <= 0)
        return QString();
    return N >= S.size() ? S : S.right(N);
}

} // namespace VB
