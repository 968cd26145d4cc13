// The companion reader. Its own data layer and screens come later; until
// then it opens an empty window with its title.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Valdrune Lite");
    window.show();
    return app.exec();
}
