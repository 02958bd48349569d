#pragma once

#include <string>
#include <vector>

#include "kit/Canvas.hpp"

namespace dz::content {

// Small sprites are drawn as text, one character per pixel, one string per
// row, so a figure can be read (and fixed) in the source:
//
//   .  clear     K outline   n night    i indigo   p plum     o rose
//   m  maroon    R red       O orange   Y gold     y lemon    c cream
//   W  white     s sand      t tan      b brown    u umber    e pine
//   f  forest    g grass     l lime     T teal     B ocean    k sky
//   I  ice       S slate     H stone    a ash      v silver   x skin
//   C  clay      L olive     P peach
//
// Rows shorter than the longest are padded with clear pixels. An unknown
// character throws std::invalid_argument.
Canvas pixelArt(const std::vector<std::string>& rows);
Ink inkOfArtCharacter(char c);

} // namespace dz::content
