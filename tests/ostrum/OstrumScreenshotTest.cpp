// Pictures of every page for a look by eye: run under Xvfb with OSTRUM_SHOTS naming the folder
// and --gtest_also_run_disabled_tests.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QWindow>

#include "ostrum/OstrumFixture.h"

// Saves two pictures of each of the seven pages, numbered from 1. It checks only that a folder was
// named, as the result is judged by eye.
TEST(OstrumScreenshots, DISABLED_EachPage) {
    const QString out = qEnvironmentVariable("OSTRUM_SHOTS");
    ASSERT_FALSE(out.isEmpty());
    QDir().mkpath(out);
    OstrumFixture f;
    f.WriteIni(
        QStringLiteral("ColumnCount=3\r\nViewHidden=True\r\nFontName=IPAGothic\r\nFontSize=12\r\n"
                       "AlphaMode=True\r\nAlphaValue=200\r\nArcMode=6\r\n"));
    f.Run([&](CPropertySheet& s) {
        s.move(20, 20);
        for (int page = 0; page < 7; ++page) {
            s.Tabs()->setCurrentIndex(page);
            QElapsedTimer timer;
            timer.start();
            // The picture of the root window shows only what is really on the display, so wait
            // until the window is exposed, but for 5 seconds at most.
            while (!(s.windowHandle() && s.windowHandle()->isExposed()) && timer.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            s.repaint();
            QCoreApplication::processEvents();
            const QString name = out + QStringLiteral("/page%1.png").arg(page + 1);
            // Qt draws this one from the widget alone; the import program then captures the whole
            // screen around it.
            s.grab().save(out + QStringLiteral("/page%1-widget.png").arg(page + 1));
            QProcess::execute(QStringLiteral("import"),
                              {QStringLiteral("-window"), QStringLiteral("root"), name});
        }
    });
}
