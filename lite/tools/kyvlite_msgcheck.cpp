// kyvlite_msgcheck FILE: renews the check line (the last line) of a reader
// message file after it was edited, with the reader's own check computation.
#include "lite/data/core/IOLib.h"
#include "lite/data/core/SysMessages.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: kyvlite_msgcheck MESSAGEFILE\n");
        return 2;
    }
    QStringList lines;
    if (!IOLib::LoadFromFile(lines, args.at(1)) || lines.isEmpty()) {
        std::fprintf(stderr, "kyvlite_msgcheck: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    lines.removeLast();
    lines << SysMessages::MakeCheckLine(lines);
    if (!IOLib::SaveToFile(lines, args.at(1))) {
        std::fprintf(stderr, "kyvlite_msgcheck: cannot write %s\n", qPrintable(args.at(1)));
        return 1;
    }
    std::printf("%s\n", qPrintable(lines.last()));
    return 0;
}
