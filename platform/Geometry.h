#pragma once

// Value types shared by the engine and every adapter. Global display space
// unless a name says otherwise: origin at the primary display's top-left
// corner, y growing downwards, units in points.

namespace quillmere {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Vector {
    double dx = 0;
    double dy = 0;
    friend bool operator==(const Vector&, const Vector&) = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double minX() const { return x; }
    double maxX() const { return x + width; }
    double minY() const { return y; }
    double maxY() const { return y + height; }
    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }

    // Half-open: the left and top borders are inside, the right and bottom are not.
    bool contains(Point p) const { return minX() <= p.x && p.x < maxX() && minY() <= p.y && p.y < maxY(); }

    friend bool operator==(const Rect&, const Rect&) = default;
};

// A rectangle in which pointer movement is blocked, with the vector that moves
// a location inside it back out towards its display's interior.
struct TriggerZone {
    Rect rect;
    Vector nudgeVector;
    friend bool operator==(const TriggerZone&, const TriggerZone&) = default;
};

} // namespace quillmere
