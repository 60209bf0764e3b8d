// The yardstick of the start-up benchmark: the smallest Qt Widgets program
// that shows one line edit in a window, started the same way as Lettersum.
#include <QApplication>
#include <QLineEdit>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLineEdit edit;
    edit.show();
    return app.exec();
}
