// Times a board of 500 tiles on the status tile canvas: building it, repainting the whole
// view, and hit-testing points all over it. A person notices 0.1 s; each figure should stay
// well below that. Run with QT_QPA_PLATFORM=offscreen where there is no display.
#include "frontdesk/canvas/NodeShapes.h"
#include "frontdesk/canvas/THotelRoom.h"
#include "frontdesk/canvas/TextFitting.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <cstdio>

using namespace vadu::canvas;

namespace {
double Ms(QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int tiles = 500, columns = 17, tileW = 60, tileH = 75, gap = 2;
    THotelRoom room;
    room.SetColor(clWhite);
    room.SetShowGrid(false);
    room.resize(1100, 800);
    room.show();
    QCoreApplication::processEvents();

    QElapsedTimer t;
    // As a board refreshes: every tile added on its own, outside a batch.
    auto fill = [&] {
        for (int i = 0; i < tiles; ++i) {
            const int left = (i % columns) * (tileW + gap), top = (i / columns) * tileH + 20;
            room.SetCommandMode(ModeAddNode);
            room.AddNode({left, top, left + tileW, top + tileH});
            room.SetCommandMode(ModeSelect);
        }
    };
    t.start();
    room.RemoveAllObjects();
    fill();
    const double unbatched = Ms(t);
    t.restart();
    room.RemoveAllObjects();
    const double removeAll = Ms(t);

    t.restart();
    room.LockUpdates();
    for (int i = 0; i < tiles; ++i) {
        const int left = (i % columns) * (tileW + gap), top = (i / columns) * tileH + 20;
        room.SetCommandMode(ModeAddNode);
        TGraphNode* n = room.AddNode({left, top, left + tileW, top + tileH});
        room.SetCommandMode(ModeSelect);
        n->Pen()->SetColor(RGBColor(0, 128, 0));
        n->Brush()->SetColor(i % 3 ? RGBColor(205, 235, 207) : RGBColor(196, 198, 238));
        n->SetLeftTopText(QString::number(i + 1).rightJustified(3, u'0'));
        n->SetText(i % 3 ? QStringLiteral("\n\r空闲") : QStringLiteral("14:05\n\r张三"));
    }
    room.UnlockUpdates();
    room.SetLockNodes(true);
    const double build = Ms(t);

    // The whole canvas area (the content, not only the visible part) painted into an image.
    const TRect all = room.CachedBounds(0);
    QImage img(all.Right + 1, all.Bottom + 1, QImage::Format_RGB32);
    const int rounds = 20;
    t.restart();
    for (int r = 0; r < rounds; ++r) {
        QPainter p(&img);
        room.PaintClient(p, img.rect());
    }
    const double paintAll = Ms(t) / rounds;

    QImage view(room.viewport()->size(), QImage::Format_RGB32);
    t.restart();
    for (int r = 0; r < rounds; ++r) {
        QPainter p(&view);
        room.PaintClient(p, view.rect());
    }
    const double paintView = Ms(t) / rounds;

    // Hit tests on a grid of points across the board (tiles and gaps alike).
    int hits = 0, probes = 0;
    t.restart();
    for (int y = 0; y < all.Bottom; y += 7)
        for (int x = 0; x < all.Right; x += 7) {
            ++probes;
            if (room.HitObjectAt({x, y}))
                ++hits;
        }
    const double hitTotal = Ms(t);

    room.SelectedObjects().Clear();
    room.LookupObject(250)->SetSelected(true);
    t.restart();
    for (int i = 0; i < 1000; ++i)
        room.HitObjectAt({(i * 37) % all.Right, (i * 53) % all.Bottom});
    const double hitSelected = Ms(t) / 1000;

    // The dot grid of a large area at the smallest zoom with a fine grid.
    THotelRoom gridRoom;
    gridRoom.resize(1100, 800);
    gridRoom.SetShowGrid(true);
    gridRoom.SetGridSize(4);
    gridRoom.GraphConstraints()->SetArea({0, 0, 65535, 65535});
    gridRoom.SetFixedScrollBars(true);
    gridRoom.SetZoom(5);
    QImage gridView(1100, 800, QImage::Format_RGB32);
    t.restart();
    for (int r = 0; r < 5; ++r) {
        QPainter p(&gridView);
        gridRoom.PaintClient(p, gridView.rect());
    }
    const double gridZoom5 = Ms(t) / 5;
    gridRoom.SetZoom(100);
    t.restart();
    for (int r = 0; r < 5; ++r) {
        QPainter p(&gridView);
        gridRoom.PaintClient(p, gridView.rect());
    }
    const double gridZoom100 = Ms(t) / 5;

    // Word wrapping of a long caption, with and without break characters.
    const QFontMetrics fm(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
    QString words;
    while (words.size() < 20000)
        words += QStringLiteral("会员 card 预约, ");
    words.truncate(20000);
    const QString solid(20000, QChar(u'场'));
    t.restart();
    const QString wrappedWords = BreakTextIntoLines(fm, words, 120);
    const double wrapWords = Ms(t);
    t.restart();
    const QString wrappedSolid = BreakTextIntoLines(fm, solid, 120);
    const double wrapSolid = Ms(t);
    // Long lines: the cost that grew with the square of a line's length.
    t.restart();
    const QString wrappedWide = BreakTextIntoLines(fm, words, fm.horizontalAdvance(words) / 4 + 10);
    const double wrapWide = Ms(t);

    std::printf("tile canvas, %d tiles\n", tiles);
    std::printf("  add tiles one by one:            %8.2f ms\n", unbatched);
    std::printf("  remove all tiles:                %8.2f ms\n", removeAll);
    std::printf("  build board with texts, batched:  %8.2f ms\n", build);
    std::printf("  repaint whole board (%dx%d):   %8.2f ms\n", img.width(), img.height(), paintAll);
    std::printf("  repaint visible view (%dx%d):   %8.2f ms\n", view.width(), view.height(),
                paintView);
    std::printf("  hit test, %d points (%d hits): %8.2f ms total, %.4f ms each\n", probes, hits,
                hitTotal, hitTotal / probes);
    std::printf("  hit test with a selection:       %8.4f ms each\n", hitSelected);
    std::printf("  grid 4 at zoom 5 (%dx%d):      %8.2f ms\n", gridView.width(), gridView.height(),
                gridZoom5);
    std::printf("  grid 4 at zoom 100:              %8.2f ms\n", gridZoom100);
    std::printf("  wrap 20000 chars with breaks:    %8.2f ms (%lld lines)\n", wrapWords,
                static_cast<long long>(wrappedWords.count(QStringLiteral("\r\n")) + 1));
    std::printf("  wrap 20000 chars, no breaks:     %8.2f ms (%lld lines)\n", wrapSolid,
                static_cast<long long>(wrappedSolid.count(QStringLiteral("\r\n")) + 1));
    std::printf("  wrap 20000 chars in long lines:  %8.2f ms (%lld lines)\n", wrapWide,
                static_cast<long long>(wrappedWide.count(QStringLiteral("\r\n")) + 1));
    return 0;
}
