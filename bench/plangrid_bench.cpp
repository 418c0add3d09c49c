// A full repaint of the year plan page at 1920 x 1080: the average time of one paint of the whole
// grid into an image, with every cell filled and the whole plan selected (the costliest case),
// for remarks of the usual length and for long ones (a remark is elided inside its cell).

#include "editor/plangrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    for (const int length : {4, 100, 7000}) {
        Profile profile = *NewProfile(2026);
        const QString remark = QStringLiteral("週休二日").repeated(length / 4 + 1).left(length);
        for (const auto &entry : profile.Plan.Entries())
            profile.Plan.SetCaption(entry.Column, entry.Row, remark);
        QStringList sounds;
        TPlanGrid grid(&profile, &sounds);
        grid.resize(1920, 1080);
        QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
        grid.render(&image); // warm the font caches
        for (const bool selected : {false, true}) {
            if (selected)
                grid.SetSelection({1, 1, 12, 37});
            constexpr int Rounds = 100;
            QElapsedTimer timer;
            timer.start();
            for (int i = 0; i < Rounds; ++i)
                grid.render(&image);
            std::printf("full repaint at 1920 x 1080, remarks of %d characters%s: %.2f ms\n",
                        length, selected ? ", all selected" : "",
                        double(timer.nsecsElapsed()) / 1e6 / Rounds);
        }
    }
    return 0;
}
