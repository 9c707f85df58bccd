// The floor of any Qt program here: start, draw a few lines and a text into a
// 960 x 720 image, and save it as an indexed PNG. morvant-render's process time
// is measured against this one.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) return 2;
    QImage image(960, 720, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(Qt::blue);
        for (int i = 0; i < 20; ++i) painter.drawLine(10, 10 + 30 * i, 950, 700 - 30 * i);
        painter.setFont(QFont("IPAMincho", 16));
        painter.drawText(100, 100, QStringLiteral("ＦＥＴ負帰還増幅器の利得－周波数特性"));
    }
    return image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither).save(argv[1], "PNG") ? 0 : 1;
}
