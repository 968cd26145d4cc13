// kyvhelp: the program's help viewer.
//
//   kyvhelp [INDEXFILE [TOPIC]]
//
// INDEXFILE is the contents page of the help pages (by default "help/index.htm"
// beside this program); TOPIC a help topic number, whose page is shown
// instead of the contents. Kyv starts it with an argument vector, never
// through a shell.
#include "core/Msgs.h"
#include "core/ui/HelpViewer.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    const QString index = arguments.value(0, QApplication::applicationDirPath() + QLatin1Char('/') +
                                                 Msgs::HelpFolderName + QStringLiteral("/index.htm"));
    bool numeric = true;
    const int topic = arguments.size() > 1 ? arguments.at(1).toInt(&numeric) : 0;
    if (!QFileInfo(index).isFile() || !numeric || arguments.size() > 2) {
        QTextStream(stderr) << "usage: kyvhelp [INDEXFILE [TOPIC]]: no help pages at <" << index << ">\n";
        return 2;
    }
    THelpViewer viewer;
    viewer.OpenTopic(index, topic);
    viewer.show();
    return app.exec();
}
