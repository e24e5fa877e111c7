#pragma once

#include "frontdesk/canvas/NodeShapes.h"
#include "frontdesk/canvas/TGraphLink.h"
#include "frontdesk/canvas/THotelRoom.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <memory>

namespace vadu::canvas::fixtures {

// A canvas of a given client size, shown offscreen, with the boards' look: white, no grid.
inline std::unique_ptr<THotelRoom> MakeRoom(int w = 400, int h = 300, bool boardLook = true) {
    auto room = std::make_unique<THotelRoom>();
    if (boardLook) {
        room->SetColor(clWhite);
        room->SetShowGrid(false);
        room->SetSnapToGrid(false);
        room->Font()->SetName(QStringLiteral("宋体"));
        room->Font()->SetHeight(-12);
    }
    room->resize(w, h);
    room->show();
    QCoreApplication::processEvents();
    return room;
}

// A tile as the boards make it: a rectangular node added in add-node mode.
inline TGraphNode* AddTile(THotelRoom& room, const TRect& r) {
    room.SetCommandMode(ModeAddNode);
    TGraphNode* n = room.AddNode(r);
    room.SetCommandMode(ModeSelect);
    return n;
}

// The client area painted into an image of the viewport's size.
inline QImage Paint(THotelRoom& room) {
    QImage img(room.viewport()->size(), QImage::Format_RGB32);
    QPainter p(&img);
    room.PaintClient(p, img.rect());
    return img;
}

inline QRgb Rgb(TColor c) {
    return ColorToQColor(c).rgb();
}

} // namespace vadu::canvas::fixtures
