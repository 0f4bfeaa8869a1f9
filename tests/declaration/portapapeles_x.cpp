// Not a test: another X client that owns the clipboard, as the program the
// user copied from does, for the tests that paste into the forms. It puts
// the text of ZV_PORTAPAPELES there and serves it until it is ended.
#include <QClipboard>
#include <QGuiApplication>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QGuiApplication::clipboard()->setText(QString::fromUtf8(qgetenv("ZV_PORTAPAPELES")));
    return app.exec();
}
