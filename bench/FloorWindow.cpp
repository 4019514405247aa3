// The smallest program that shows what any Qt Widgets window with text costs to start: a window of
// the main window's size holding one labelled push button, so the style and the fonts load.
#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(799, 600);
    window.setWindowTitle(QStringLiteral("Floor"));
    QPushButton button(QStringLiteral("New Report"), &window);
    button.setGeometry(16, 16, 121, 33);
    window.show();
    return app.exec();
}
