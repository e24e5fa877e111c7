// Draws a wristband board as the front desk sees it (two groups of tiles with headings,
// free, in-use and stopped tiles, one selected) and writes it to a PNG for a person to look
// at (VADU_DEMO_PNG names the file; the test's temporary folder otherwise).
#include "CanvasFixture.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

using namespace vadu::canvas;
using namespace vadu::canvas::test;

// Qt Test class with one slot; QTEST_MAIN at the end builds the application object and runs the
// slot.
class DemoTest : public QObject {
    Q_OBJECT
private slots:
    void boardLooksLikeABoard();
};

void DemoTest::boardLooksLikeABoard() {
    // Nodes and links are locked as on a real board, so the mouse cannot move or reshape the tiles
    // while the picture is taken.
    auto room = MakeRoom(760, 300);
    room->SetLockNodes(true);
    room->SetLockLinks(true);
    const TColor freeColor = RGBColor(205, 235, 207), usedColor = RGBColor(196, 198, 238),
                 stopColor = RGBColor(227, 224, 170);
    struct Group {
        QString caption;
        int count;
    };
    // With 12 columns the first group (14 tiles) fills one row and two tiles of a second, and the
    // second group (9 tiles) fills one row.
    const Group groups[] = {{QStringLiteral(" ★男宾手牌"), 14}, {QStringLiteral(" ★女宾手牌"), 9}};
    const int tileW = 60, tileH = 75, gap = 2, columns = 12;
    int row = 1, group = 0, code = 1;
    for (const Group& g : groups) {
        ++group;
        const int groupTop = (row - 1) * tileH + (group - 1) * 20;
        auto* heading = new QLabel(g.caption, room->ChildArea());
        heading->setGeometry(0, groupTop, 110, 20);
        heading->setStyleSheet(
            QStringLiteral("background: rgb(62,131,171); color: white; font-weight: bold;"
                           "border: 1px solid rgb(40,90,120);"));
        heading->show();
        for (int i = 0; i < g.count; ++i) {
            // Columns are 1-based and restart every 12 tiles; a new row begins at each column 1
            // except for the group's first tile, which stays on the row the group opened.
            const int column = i % columns + 1;
            if (i > 0 && column == 1)
                ++row;
            // The last column, 12, starts at 11 * 62 = 682 and ends at 742, inside the 760-pixel
            // room.
            const int left = (column - 1) * (tileW + gap);
            const int top = (row - 1) * tileH + group * 20;
            TGraphNode* t = AddTile(*room, {left, top, left + tileW, top + tileH});
            t->Pen()->SetColor(RGBColor(0, 128, 0));
            // Codes run on across both groups (1 to 23) and are padded to three digits, so code 7
            // reads "007".
            t->SetLeftTopText(QString::number(code).rightJustified(3, u'0'));
            t->TileCode = t->LeftTopText();
            // The code decides the state. Codes 1, 6, 11, 16 and 21 are in use. Codes 13, 18 and
            // 23 are stopped, because they need a remainder of 3 and a code above 10; codes 3 and
            // 8 stay free. Every other code is free.
            const int state = code % 5;
            if (state == 1) {
                t->Brush()->SetColor(usedColor);
                t->SetText(QStringLiteral("14:05\n\r张三"));
            } else if (state == 3 && code > 10) {
                t->Brush()->SetColor(stopColor);
                t->SetText(QStringLiteral("\n\r停用"));
            } else {
                t->Brush()->SetColor(freeColor);
                t->SetText(QStringLiteral("\n\r空闲"));
            }
            ++code;
        }
        ++row;
    }
    // The object with ID 7 is the seventh tile added, code 007, which was free; it is turned red
    // and selected.
    auto* picked = static_cast<TGraphNode*>(room->LookupObject(7));
    picked->Brush()->SetColor(RGBColor(255, 0, 0));
    picked->SetSelected(true);
    // Lets the labels and tiles paint before the viewport is grabbed.
    QCoreApplication::processEvents();
    const QImage img = room->viewport()->grab().toImage();
    // The temporary folder is removed when the test ends, so VADU_DEMO_PNG must be set to keep the
    // picture.
    QTemporaryDir dir;
    const QString path = qEnvironmentVariableIsSet("VADU_DEMO_PNG")
                             ? qEnvironmentVariable("VADU_DEMO_PNG")
                             : dir.filePath(QStringLiteral("board.png"));
    QVERIFY(img.save(path));
    // The selected tile is red inside, the free tiles keep their colour.
    const TGraphNode* first = static_cast<TGraphNode*>(room->LookupObject(2));
    QCOMPARE(img.pixel(first->Left() + 3, first->Top() + 40), Rgb(freeColor));
    QCOMPARE(img.pixel(picked->Left() + 3, picked->Top() + 40), Rgb(RGBColor(255, 0, 0)));
}

QTEST_MAIN(DemoTest)
#include "tst_canvas_demo.moc"
