/*
 * Shows the help pages of one folder in a text browser window. Opening a topic stores the folder
 * and the name of its contents page; the Contents button and the link check both work from these
 * two values, so a topic has to be opened first. Clicked links do not load by themselves but go to
 * one handler, which loads a page, hands a web address to the desktop, or refuses with a note in
 * the status bar.
 */
#include "core/ui/HelpViewer.h"

#include "core/HelpIds.h"
#include "platform/Launcher.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>

THelpViewer::THelpViewer(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("HelpViewer"));
    resize(760, 560);
    FBrowser = new QTextBrowser(this);
    FBrowser->setObjectName(QStringLiteral("Browser"));
    // Links are followed here, so that only pages of the help folder and web
    // addresses are ever opened.
    FBrowser->setOpenLinks(false);
    FBrowser->setOpenExternalLinks(false);
    setCentralWidget(FBrowser);
    connect(FBrowser, &QTextBrowser::anchorClicked, this, &THelpViewer::LinkClicked);
    connect(FBrowser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = FBrowser->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Valdrune Help") : title + QStringLiteral(" - Valdrune Help"));
    });

    QToolBar *bar = addToolBar(QStringLiteral("Help"));
    bar->setObjectName(QStringLiteral("HelpToolBar"));
    bar->setMovable(false);
    QAction *back = bar->addAction(QStringLiteral("Back"), FBrowser, &QTextBrowser::backward);
    QAction *forward = bar->addAction(QStringLiteral("Forward"), FBrowser, &QTextBrowser::forward);
    bar->addAction(QStringLiteral("Contents"), this, [this] { ShowPage(FIndex); });
    back->setShortcut(QKeySequence::Back);
    forward->setShortcut(QKeySequence::Forward);
    back->setEnabled(false);
    forward->setEnabled(false);
    // Both actions start disabled because a new browser has no history; from then on only these
    // signals switch them.
    connect(FBrowser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(FBrowser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
}

// The folder and contents name are stored before any ShowPage, which builds its path from them.
// The topic gives a help id and the id a file name; an id of 0 or less, an empty name or a missing
// file all lead to the contents page and false.
bool THelpViewer::OpenTopic(const QString &IndexFile, int Topic)
{
    const QFileInfo index(IndexFile);
    FFolder = index.absolutePath();
    FIndex = index.fileName();
    if (Topic < 1) {
        ShowPage(FIndex);
        return true;
    }
    const int helpId = Msgs::HelpIdOfTopic(Topic);
    const QString page = helpId > 0 ? Msgs::HelpPageFileName(helpId) : QString();
    if (!page.isEmpty() && QFileInfo(FFolder + QLatin1Char('/') + page).isFile()) {
        ShowPage(page);
        return true;
    }
    ShowPage(FIndex);
    statusBar()->showMessage(QStringLiteral("There is no help page for topic ") + QString::number(Topic) +
                             QStringLiteral(": the contents are shown."));
    return false;
}

QString THelpViewer::CurrentPage() const
{
    return QFileInfo(FBrowser->source().toLocalFile()).fileName();
}

void THelpViewer::ShowPage(const QString &file)
{
    FBrowser->setSource(QUrl::fromLocalFile(FFolder + QLatin1Char('/') + file));
}

void THelpViewer::LinkClicked(const QUrl &url)
{
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        Platform::OpenWithDesktop(url.toString());
        return;
    }
    // A page of the help folder: a link leading out of it is not followed.
    const QUrl resolved = FBrowser->source().resolved(url);
    // Resolving against the current page turns "#part" into that page plus its fragment and
    // removes "..", so "../x.htm" lands in the parent folder. The folder must match FFolder
    // exactly, which also refuses pages in subfolders.
    const QFileInfo target(resolved.toLocalFile());
    if (!resolved.isLocalFile() || target.absolutePath() != FFolder || !target.isFile()) {
        statusBar()->showMessage(QStringLiteral("Not a help page: ") + url.toString());
        return;
    }
    FBrowser->setSource(resolved);
    if (!url.fragment().isEmpty())
        FBrowser->scrollToAnchor(url.fragment());
}
