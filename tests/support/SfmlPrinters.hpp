#pragma once

#include <ostream>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

// Readable GoogleTest failure messages for SFML's vectors and rectangles
// (found by argument-dependent lookup; include before comparing them).
namespace sf {

template <typename T>
void PrintTo(const Vector2<T>& vector, std::ostream* out)
{
    *out << "(" << vector.x << ", " << vector.y << ")";
}

template <typename T>
void PrintTo(const Rect<T>& rect, std::ostream* out)
{
    *out << "(left " << rect.left << ", top " << rect.top << ", width " << rect.width << ", height " << rect.height
         << ")";
}

} // namespace sf
