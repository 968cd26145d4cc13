#pragma once
// The program's own help viewer (shown by kyvhelp): the help pages in a
// browser with Back, Forward and Contents. A topic number opens the page of
// that help topic; links between pages stay in the viewer, web links go to
// the desktop's browser, nothing else opens.
#include <QMainWindow>
#include <QString>

class QTextBrowser;
class QUrl;

class THelpViewer : public QMainWindow
{
    Q_OBJECT
public:
    explicit THelpViewer(QWidget *parent = nullptr);

    // Shows the page of topic number Topic among the pages beside IndexFile
    // (the contents, IndexFile itself, for Topic below 1). A topic without a
    // page shows the contents with a note; the result is then false.
    bool OpenTopic(const QString &IndexFile, int Topic);
    // File name of the page shown ("index.htm", ...).
    QString CurrentPage() const;
    QTextBrowser *Browser() const { return FBrowser; }

private:
    void LinkClicked(const QUrl &url);
    void ShowPage(const QString &file);

    QTextBrowser *FBrowser = nullptr;
    QString FFolder;
    QString FIndex;
};
