// Fewer colours: the pictures are written with at most 256 colours each, as 8-bit runs, which
// takes a fraction of their 24-bit size on the disk, through the browser and in the game's start.
// Pictures that are drawn over one another share one palette, so that where both show the same
// drawn colour they show the same colour in the file too.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "art.h"

namespace picgen {

// A picture as palette indices, top row first.
struct Indexed {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> indices;
};

struct Reduced {
  std::vector<Pixel> palette;     // at most 256 colours
  std::vector<Indexed> pictures;  // in the order given
};

// The colours of `images` reduced to one palette of at most 256 that fits them best: all of them
// when there are no more; else the most used areas of colour by weight, refined until each colour
// is the mean of the colours it stands for. A colour within one level of a palette colour on each
// channel becomes it; any other is dithered, so that gradients keep no bands. `exact`, when given,
// is kept as it is and stands for itself alone (a picture's key colour: no other colour may become
// it, nor it another). Deterministic: the same images give the same bytes on every machine.
Reduced ReduceColours(const std::vector<const Image*>& images, std::optional<Pixel> exact);

// For a picture `over` the game draws at (x, y) on `base`, both reduced to one palette: wherever
// it shows the same colour as the base below it, it takes the base's index there, so that the two
// agree pixel for pixel whatever the dithering did on either.
void Agree(const Image& base, const Indexed& baseIndices, const Image& over, Indexed& overIndices,
           int x, int y);

}  // namespace picgen
