/*
 * Declares the node shape classes. TPolygonalNode answers border, centre, region and drawing
 * queries from a stored vertex list, so each polygon subclass only supplies DefineVertices and,
 * where it needs to, its own text box. The rounded rectangle and the ellipse derive straight from
 * TGraphNode and compute from their bounds.
 */
#pragma once

#include "frontdesk/canvas/TGraphNode.h"

// The node shapes: the polygon base and the seven concrete shapes. TRectangularNode is the
// tile of every front-desk board and the canvas's default node class.
namespace vadu::canvas {

// Gives a class a static name and a ClassName override that returns it, then opens the constructor
// that takes the owner. The use site supplies the base initializer and the body, as in
// VADU_GRAPH_CLASS(TEllipticNode) : TGraphNode(owner) {}.
#define VADU_GRAPH_CLASS(Name)                                                                     \
    static constexpr const char* StaticClassName = #Name;                                          \
    const char* ClassName() const override {                                                       \
        return StaticClassName;                                                                    \
    }                                                                                              \
    explicit Name(THotelRoom* owner)

class TPolygonalNode : public TGraphNode {
public:
    using TGraphNode::TGraphNode;
    const TPoints& Vertices() const { return vertices_; }
    // Maps a bounds rectangle to the shape's vertices in border order. Resizing calls it, and so
    // do the subclasses' GetTextBounds.
    virtual TPoints DefineVertices(const TRect& bounds) const = 0;

    TPoints GetBorderPoints(QPoint refPt, double angle) const override;
    QPoint ComputeCenter() const override;
    QRegion CreateRegion() const override;
    void DrawBorder(TCanvas* canvas) override;

protected:
    void BoundsMoved(int dx, int dy) override;
    void BoundsResized() override;
    // The text bounds of the base rule intersected with a rectangle of the shape.
    TRect TextBoundsWithin(const TRect& shapeRect) const;

private:
    // Hit-testing, drawing, border crossing and the centre are all taken from this list.
    TPoints vertices_;
};

class TRectangularNode : public TPolygonalNode {
public:
    VADU_GRAPH_CLASS(TRectangularNode) : TPolygonalNode(owner) {}
    TPoints DefineVertices(const TRect& b) const override;
};

class TRoundRectangularNode : public TGraphNode {
public:
    VADU_GRAPH_CLASS(TRoundRectangularNode) : TGraphNode(owner) {}
    int CornerSize() const;
    TPoints GetBorderPoints(QPoint refPt, double angle) const override;
    QRegion CreateRegion() const override;
    void DrawBorder(TCanvas* canvas) override;
};

class TEllipticNode : public TGraphNode {
public:
    VADU_GRAPH_CLASS(TEllipticNode) : TGraphNode(owner) {}
    TPoints GetBorderPoints(QPoint refPt, double angle) const override;
    QRegion CreateRegion() const override;
    void DrawBorder(TCanvas* canvas) override;
};

class TTriangularNode : public TPolygonalNode {
public:
    VADU_GRAPH_CLASS(TTriangularNode) : TPolygonalNode(owner) {}
    TPoints DefineVertices(const TRect& b) const override;
    TRect GetTextBounds() const override;
};

class TRhomboidalNode : public TPolygonalNode {
public:
    VADU_GRAPH_CLASS(TRhomboidalNode) : TPolygonalNode(owner) {}
    TPoints DefineVertices(const TRect& b) const override;
    TRect GetTextBounds() const override;
};

class TPentagonalNode : public TPolygonalNode {
public:
    VADU_GRAPH_CLASS(TPentagonalNode) : TPolygonalNode(owner) {}
    TPoints DefineVertices(const TRect& b) const override;
    TRect GetTextBounds() const override;
};

class THexagonalNode : public TPolygonalNode {
public:
    VADU_GRAPH_CLASS(THexagonalNode) : TPolygonalNode(owner) {}
    TPoints DefineVertices(const TRect& b) const override;
    TRect GetTextBounds() const override;
};

} // namespace vadu::canvas
