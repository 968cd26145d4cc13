/*
 * Holds the one pointer to the dialog provider in use, and the queue-driven provider that answers
 * without showing anything. While the pointer is null, Provider() falls back on a scripted
 * provider whose empty queue cancels each request.
 */
#include "core/ui/CommonDialogs.h"

#include <QWidget>

namespace CommonDialogs {

TDialogProvider::~TDialogProvider() = default;

TDialogAnswer TScriptedDialogs::Run(const TDialogRequest &Request, QWidget *Owner)
{
    // Recorded before the queue is looked at, so cancelled and failing requests are listed too and
    // both lists keep the same length. A null Owner counts as not disabled.
    shown_.append(Request);
    ownerDisabled_.append(Owner && !Owner->isEnabled());
    if (answers_.empty())
        return TDialogAnswer{};
    const TQueued next = answers_.front();
    answers_.pop_front();
    if (next.Fail)
        throw TDialogFailure("scripted dialog failure");
    return next.Answer;
}

namespace {
TDialogProvider *installed = nullptr;
} // namespace

TDialogProvider &Provider()
{
    static TScriptedDialogs cancelEverything;
    return installed ? *installed : cancelEverything;
}

void SetProvider(TDialogProvider *Provider) { installed = Provider; }

TScopedScriptedDialogs::TScopedScriptedDialogs() : previous_(installed) { installed = &dialogs_; }

// Putting the previous pointer back lets scopes nest, as long as they end in reverse order.
TScopedScriptedDialogs::~TScopedScriptedDialogs() { installed = previous_; }

QStringList NameFilters(const QString &Filter)
{
    const QStringList parts = Filter.split(QLatin1Char('|'));
    QStringList out;
    // Steps over text and pattern pairs: "All|" gives "All (*)", and "|*.txt" gives "*.txt
    // (*.txt)".
    for (int i = 0; i < parts.size(); i += 2) {
        const QString text = parts[i].trimmed();
        QString patterns = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString();
        if (text.isEmpty() && patterns.isEmpty())
            continue;
        QStringList list;
        for (const QString &p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            list << p.trimmed();
        if (list.isEmpty())
            list << QStringLiteral("*");
        out << (text.isEmpty() ? list.join(QLatin1Char(' ')) : text) + QStringLiteral(" (") + list.join(QLatin1Char(' '))
                + QLatin1Char(')');
    }
    return out;
}

} // namespace CommonDialogs
