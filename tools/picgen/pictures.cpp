/*
 * Draws each of the game's 35 pictures with cairo on fixed-size canvases, using the drawing
 * helpers (text, emoji, buttons, bins, scenery), and returns them with the game's own file names.
 * Several pictures are built from earlier ones, so MakeAllPictures must make them in index order:
 * the two lit menus patch a copy of picture 0, the sorting intro copies the memory screen's
 * back-button corner, and picture 21 is cut from a lit memory screen. Keyed says which pictures
 * were made with a key colour. PaletteSets groups every base picture with the pictures drawn over
 * it, so that each group can share one palette.
 */
#include "pictures.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "scenery.h"
#include "shell/catalogue.h"
#include "shell/words.h"

namespace picgen {

namespace {

// The words drawn into the pictures are the game's own (shell/words.h).
using voranka::Drawn;
using voranka::Word;

// Painted as the memory screen's table and also behind every card, so a card's corners outside its
// rounded shape match the table it lies on.
constexpr Colour kTable = Rgb(98, 150, 212);
constexpr Colour kMemoryFace = Rgb(142, 108, 234);  // the memory game's button
// Shared by the sorting button, the intro's start button and the new-game button.
constexpr Colour kActionFace = Rgb(255, 146, 40);   // buttons that start or sort

// Waste items 1..13 (pictures 22..34): plastics, metal, paper, glass.
constexpr char32_t kItems[13] = {
    U'\U0001F9F4',  // a detergent bottle
    U'\U0001F964',  // a cup with a straw
    U'\U0001FAA3',  // a bucket
    U'\U0001F37C',  // a baby's bottle
    U'\U0001F96B',  // a food can
    U'\U0001F529',  // a nut and bolt
    U'\U0001F511',  // a key
    U'\U0001F4F0',  // a newspaper
    U'\U0001F4E6',  // a cardboard box
    U'\U0001F4D2',  // a notebook
    U'\U0001F37E',  // a bottle
    U'\U0001FAD9',  // a jar
    U'\U0001F95B',  // a drinking glass
};

// The colours of the containers that the memory game's messages name.
constexpr Colour kBio = Rgb(139, 94, 60);
constexpr Colour kHazard = Rgb(112, 112, 128);
constexpr Colour kCarton = Rgb(250, 140, 30);

// One card face: the waste shown, and the colour of the stripe along the card's bottom.
struct CardArt {
  char32_t emoji;
  Colour container;
};

// Card faces of pair values 0..11, each showing waste of the kind its message names.
constexpr CardArt kCards[12] = {
    {U'\U0001F34E', kBio},               // 0 bio waste: an apple
    {U'\U0001F4F0', palette::Paper},     // 1 paper: a newspaper
    {U'\U0001F4E6', palette::Paper},     // 2 paper: a cardboard box
    {U'\U0001F34C', kBio},               // 3 bio waste: a banana skin
    {U'\U0001F50B', kHazard},            // 4 hazardous waste: a battery
    {U'\U0001F9F4', palette::Plastic},   // 5 plastics: a detergent bottle
    {U'\U0001F964', palette::Plastic},   // 6 plastics: a cup
    {U'\U0001F96B', palette::Metal},     // 7 metal: a food can
    {U'\U0001F9C3', kCarton},            // 8 a beverage carton
    {U'\U0001F4D2', palette::Paper},     // 9 paper: a notebook
    {U'\U0001F511', palette::Metal},     // 10 metal: a key
    {U'\U0001F37E', palette::Glass},     // 11 coloured glass: a green bottle
};

// Drawn on the card back and on the sorting button.
constexpr char32_t kRecycle = U'\u267B';

// Splits UTF-8 text into its characters.
std::vector<std::string_view> Characters(std::string_view text) {
  // Each character's length comes from its lead byte alone: below 0x80 one byte, below 0xE0 two,
  // below 0xF0 three, else four. For example, "é" (C3 A9) becomes one piece of two bytes. At the
  // end of the text, substr clamps the count, so a short last sequence is returned as it stands.
  std::vector<std::string_view> out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

// A title: each letter in one of the containers' colours, outlined, on a white sticker edge.
void Title(Studio& studio, cairo_t* cr, std::string_view text, double cx, double baseline,
           double size) {
  // The whole title is first drawn in white with a thick white outline and a shadow, which makes
  // the sticker edge; the width this returns is the title's full width, from which each letter's
  // left edge is found.
  TextStyle back;
  back.size = size;
  back.fill = Rgb(255, 255, 255);
  back.outline = size * 0.12;
  back.outlineColour = Rgb(255, 255, 255);
  back.shadow = size * 0.06;
  back.shadowAlpha = 0.3;
  const double width = Text(studio, cr, text, cx, baseline, back);
  const Colour colours[4] = {palette::Paper, palette::Plastic, palette::Glass, palette::Metal};
  int n = 0;
  std::string prefix;
  // Each letter's left edge is cx minus half the width plus the width of everything before it,
  // spaces included. Spaces still grow the prefix but take no colour, so the four colours cycle
  // over letters only: "AB C" gives paper, plastic, glass.
  for (std::string_view ch : Characters(text)) {
    const double left = cx - width / 2 + TextWidth(studio, cr, prefix, size);
    prefix += ch;
    if (ch == " ") continue;
    TextStyle letter;
    letter.size = size;
    letter.align = Align::Left;
    letter.fill = colours[n++ % 4];
    // A thin black outline of at least 2 pixels; at size 108 it is 4.32.
    letter.outline = std::max(2.0, size * 0.04);
    letter.outlineColour = palette::Ink;
    Text(studio, cr, ch, left, baseline, letter);
  }
}

// A cream ribbon with a line of dark text.
void Ribbon(Studio& studio, cairo_t* cr, std::string_view text, double cx, double cy,
            double size) {
  // The ribbon is the text plus 0.8 of the size on each side, 1.7 sizes tall, with a radius of
  // half its height so its ends are round; at size 26 it is 44.2 tall with 20.8 of padding per
  // side.
  const double w = TextWidth(studio, cr, text, size) + size * 1.6;
  const double h = size * 1.7;
  auto shape = [=](cairo_t* c) { RoundRect(c, cx - w / 2, cy - h / 2, w, h, h / 2); };
  SoftShadow(cr, shape, 0, 3, 8, Rgb(0, 0, 0), 0.2);
  FillVertical(cr, shape, cy - h / 2, palette::Cream, cy + h / 2, Rgb(250, 238, 210));
  cairo_new_path(cr);
  shape(cr);
  SetColour(cr, palette::PathEdge);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  TextStyle style;
  style.size = size;
  style.fill = palette::Ink;
  // The baseline sits 0.36 of the size below the ribbon's middle.
  Text(studio, cr, text, cx, cy + size * 0.36, style);
}

// A panel: cream, rounded, with a soft shadow and a thin warm border.
void Panel(cairo_t* cr, Rect r, double radius) {
  auto shape = [=](cairo_t* c) { RoundRect(c, r.x, r.y, r.w, r.h, radius); };
  SoftShadow(cr, shape, 0, 4, 12, Rgb(0, 0, 0), 0.22);
  FillVertical(cr, shape, r.y, Rgb(255, 253, 245), r.bottom(), palette::Cream);
  cairo_new_path(cr);
  // The border path is inset by one pixel with a radius one less, so the 2-pixel line, centred on
  // the path, lies inside the panel's edge.
  RoundRect(cr, r.x + 1, r.y + 1, r.w - 2, r.h - 2, radius - 1);
  SetColour(cr, palette::PathEdge);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// value must be 0..11, as it indexes kCards. The face is drawn in layers: gradient, the container
// stripe clipped to the rounded shape, a faint white line on the stripe, the dark border, then the
// emoji.
void CardFace(Studio& studio, cairo_t* cr, int value, Rect b) {
  const CardArt& art = kCards[value];
  const double radius = b.w * 0.11;
  auto shape = [=](cairo_t* c) { RoundRect(c, b.x + 1, b.y + 1, b.w - 2, b.h - 2, radius); };
  FillVertical(cr, shape, b.y, Rgb(255, 254, 250), b.bottom(), Rgb(240, 242, 240));
  // The stripe is a whole number of pixels: on a 90-pixel card, 12.6 becomes 13.
  const double stripe = std::round(b.h * 0.14);
  // The clip makes the stripe follow the rounded bottom corners; restoring removes it before the
  // border is stroked.
  cairo_save(cr);
  cairo_new_path(cr);
  shape(cr);
  cairo_clip(cr);
  SetColour(cr, art.container);
  cairo_rectangle(cr, b.x, b.bottom() - stripe, b.w, stripe);
  cairo_fill(cr);
  SetColour(cr, Rgb(255, 255, 255), 0.35);
  cairo_rectangle(cr, b.x, b.bottom() - stripe, b.w, 2);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
  shape(cr);
  SetColour(cr, Rgb(60, 72, 96));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // The emoji is centred in the space above the stripe at 80% of the smaller of width and that
  // space: on a 96 by 90 card, room is 77, so the emoji is 61.6 at y 39.5.
  const double room = b.h - stripe;
  Emoji(studio, cr, art.emoji, b.x + b.w / 2, b.y + room / 2 + 1, std::min(b.w, room) * 0.8);
}

// The back: a green gradient, faint diagonal stripes clipped to the card, a white inner frame, a
// dark border and the recycling sign on a white disc.
void CardBack(Studio& studio, cairo_t* cr, Rect b) {
  const double radius = b.w * 0.11;
  auto shape = [=](cairo_t* c) { RoundRect(c, b.x + 1, b.y + 1, b.w - 2, b.h - 2, radius); };
  FillVertical(cr, shape, b.y, Rgb(70, 184, 108), b.bottom(), Rgb(34, 134, 80));
  cairo_save(cr);
  cairo_new_path(cr);
  shape(cr);
  cairo_clip(cr);
  // Diagonal stripes, faint.
  SetColour(cr, Rgb(255, 255, 255), 0.09);
  cairo_set_line_width(cr, b.w * 0.06);
  // t runs from -h to w + h so that every 45-degree line crossing the card is drawn; each goes
  // from (x + t, top) to (x + t - h, bottom), and all are stroked together afterwards.
  for (double t = -b.h; t < b.w + b.h; t += b.w * 0.16) {
    cairo_move_to(cr, b.x + t, b.y);
    cairo_line_to(cr, b.x + t - b.h, b.bottom());
  }
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
  // The inner frame is inset by 7% of the width, its line at least 1.5 pixels.
  const double inset = b.w * 0.07;
  RoundRect(cr, b.x + inset, b.y + inset, b.w - 2 * inset, b.h - 2 * inset, radius * 0.6);
  SetColour(cr, Rgb(255, 255, 255), 0.85);
  cairo_set_line_width(cr, std::max(1.5, b.w * 0.022));
  cairo_stroke(cr);
  cairo_new_path(cr);
  shape(cr);
  SetColour(cr, Rgb(22, 90, 54));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // The disc is 56% of the card's smaller side, and the sign 78% of the disc.
  const double d = std::min(b.w, b.h) * 0.56;
  const double cx = b.x + b.w / 2, cy = b.y + b.h / 2;
  SetColour(cr, Rgb(255, 255, 255));
  Circle(cr, cx, cy, d / 2);
  cairo_fill(cr);
  Emoji(studio, cr, kRecycle, cx, cy, d * 0.78);
}

// A small fan of cards for decoration, centred on (cx, cy).
void CardFan(Studio& studio, cairo_t* cr, double cx, double cy, double w, int face1, int face2) {
  // Keeps the 96 by 90 proportion of the card pictures.
  const double h = w * 90 / 96;
  const double angles[3] = {-0.28, 0.0, 0.28};
  for (int i = 0; i < 3; ++i) {
    cairo_save(cr);
    // Cards sit 0.55 widths apart; the middle one is raised 4 pixels and the outer ones lowered 4
    // and turned by 0.28 radians either way. Drawn left to right, each later card overlaps the one
    // before it.
    cairo_translate(cr, cx + (i - 1) * w * 0.55, cy + (i == 1 ? -4 : 4));
    cairo_rotate(cr, angles[i]);
    const Rect b{-w / 2, -h / 2, w, h};
    SoftShadow(cr, [=](cairo_t* c) { RoundRect(c, b.x, b.y, b.w, b.h, w * 0.11); }, 2, 3, 6,
               Rgb(0, 0, 0), 0.25);
    if (i == 0)
      CardFace(studio, cr, face1, b);
    else if (i == 1)
      CardBack(studio, cr, b);
    else
      CardFace(studio, cr, face2, b);
    cairo_restore(cr);
  }
}

// The ground and sky that the memory screen and the sorting intro share: the two pictures
// must be identical around their common back button.
void SharedBase(cairo_t* cr) {
  // Any change here changes both pictures 3 and 4 alike, which keeps their shared corner
  // identical.
  Sky(cr, kScreenWidth, 660);
  Skyline(cr, 650, -10, kScreenWidth + 10);
  Hills(cr, kScreenWidth, 640, 700, Rgb(170, 218, 146), 2.2);
  Ground(cr, kScreenWidth, kScreenHeight, 656, 680);
}

// It lies within the corner Intro copies and picture 21 is cut from (x 0..117, y 674..759): 16 +
// 102 = 118 and 696 + 62 = 758.
const Rect kBackButton{16, 696, 102, 62};  // x 16..117, y 696..757

// ---------------------------------------------------------------- main menu (0, 1, 2)

const Rect kMemoryBox{411, 287, 209, 116};   // x 411..619, y 287..402
// The buttons are drawn 2 pixels in from these boxes' left and top, 4 narrower and 3 shorter, and
// MenuLit copies exactly these boxes, so a lit button must stay within its box.
const Rect kSortingBox{411, 497, 199, 97};   // x 411..609, y 497..593

// Twinkles in two corners of a lit button's face.
void Sparkles(Studio& studio, cairo_t* cr, Rect face) {
  // One large and one small twinkle, 10 pixels in from the face's top-right and bottom-left
  // corners.
  Emoji(studio, cr, U'\u2728', face.right() - 10, face.y + 10, 20);
  Emoji(studio, cr, U'\u2728', face.x + 10, face.bottom() - 10, 16);
}

void MemoryButton(Studio& studio, cairo_t* cr, bool lit) {
  ButtonLook look;
  look.face = kMemoryFace;
  look.lit = lit;
  look.radius = 22;
  const Rect face = DrawButton(cr, {kMemoryBox.x + 2, kMemoryBox.y + 2, kMemoryBox.w - 4,
                                    kMemoryBox.h - 3},
                               look);
  // A fan of 34-pixel cards near the face's top, showing faces 0 and 11.
  CardFan(studio, cr, face.x + face.w / 2, face.y + 30, 34, 0, 11);
  if (lit) Sparkles(studio, cr, face);
  TextStyle style;
  style.size = 34;
  style.outline = 3;
  style.outlineColour = palette::Ink;
  style.shadow = 2;
  Text(studio, cr, Drawn(Word::MemoryGame), face.x + face.w / 2, face.bottom() - 12, style);
}

void SortingButton(Studio& studio, cairo_t* cr, bool lit) {
  ButtonLook look;
  look.face = kActionFace;
  look.lit = lit;
  look.radius = 22;
  const Rect face = DrawButton(cr, {kSortingBox.x + 2, kSortingBox.y + 2, kSortingBox.w - 4,
                                    kSortingBox.h - 3},
                               look);
  TextStyle style;
  style.size = 27;
  style.outline = 2.6;
  style.outlineColour = palette::Ink;
  style.shadow = 2;
  const double cx = face.x + face.w / 2;
  // Its two words on two lines, the second behind the recycling sign.
  const std::string_view name = Drawn(Word::SortingGame);
  // The name is split at its first space. Without a space, find gives npos, first is the whole
  // name, and npos + 1 wraps to 0, so second is the whole name too.
  const std::string_view first = name.substr(0, name.find(' '));
  const std::string_view second = name.substr(name.find(' ') + 1);
  Text(studio, cr, first, cx, face.y + 33, style);
  // The icon, a 6-pixel gap and the second word are centred on cx as one group: the icon's centre
  // is left + 14 and the word starts at left + 34.
  const double w = TextWidth(studio, cr, second, 27);
  const double icon = 28;
  const double left = cx - (w + icon + 6) / 2;
  Emoji(studio, cr, kRecycle, left + icon / 2, face.y + 55, icon);
  style.align = Align::Left;
  Text(studio, cr, second, left + icon + 6, face.y + 66, style);
  if (lit) Sparkles(studio, cr, face);
}

// lit is 0 for no button, 1 for the sorting button and 2 for the memory button.
Image Menu(Studio& studio, int lit) {
  Canvas canvas(kScreenWidth, kScreenHeight);
  cairo_t* cr = canvas.cr;
  // Layers go from back to front: sky, skyline, sun, clouds, hills, ground and bushes.
  Sky(cr, kScreenWidth, 620);
  Skyline(cr, 590, -10, kScreenWidth + 10);
  Emoji(studio, cr, U'\U0001F31E', 96, 92, 120);
  Cloud(cr, 318, 74, 0.8);
  Cloud(cr, 790, 92, 1.0);
  Cloud(cr, 968, 250, 0.6);
  Cloud(cr, 250, 330, 0.65);
  Cloud(cr, 780, 345, 0.75);
  Hills(cr, kScreenWidth, 575, 700, Rgb(170, 218, 146), 1.3);
  Ground(cr, kScreenWidth, kScreenHeight, 612, 690);
  Bush(cr, 18, 622, 90, Rgb(74, 160, 70));
  Bush(cr, 384, 628, 70, Rgb(88, 170, 76));
  Bush(cr, 642, 628, 70, Rgb(88, 170, 76));
  Bush(cr, 1004, 622, 90, Rgb(74, 160, 70));

  BinLook look;
  // BinFor takes the container number 1..4.
  DrawBin(studio, cr, BinFor(1), {40, 436, 160, 210}, look);
  DrawBin(studio, cr, BinFor(2), {214, 462, 150, 184}, look);
  DrawBin(studio, cr, BinFor(3), {660, 450, 160, 196}, look);
  DrawBin(studio, cr, BinFor(4), {834, 462, 150, 184}, look);
  // Waste waiting on the path to be sorted.
  Emoji(studio, cr, kItems[7], 96, 708, 44);
  Emoji(studio, cr, kItems[1], 292, 716, 40);
  Emoji(studio, cr, kItems[10], 736, 712, 44);
  Emoji(studio, cr, kItems[4], 928, 716, 40);
  Emoji(studio, cr, U'\U0001F98B', 262, 410, 40);
  Emoji(studio, cr, U'\U0001F41D', 770, 420, 36);

  Title(studio, cr, Drawn(Word::Title), kScreenWidth / 2.0, 160, 108);
  Ribbon(studio, cr, Drawn(Word::Invitation), kScreenWidth / 2.0, 222, 26);

  // lit 2 lights the memory button, lit 1 the sorting button.
  MemoryButton(studio, cr, lit == 2);
  SortingButton(studio, cr, lit == 1);
  return canvas.opaque();
}

// Picture 0 with one button lit, identical to picture 0 outside that button's box. It is drawn at
// (0, 0) over picture 0, so it reaches only as far right and down as the button: the rest of the
// frame would be picture 0 again, bytes that every start would read and decode for nothing.
Image MenuLit(Studio& studio, const Image& menu, int lit) {
  // The whole menu is drawn again with the button lit; only that button's box is copied onto a
  // copy of picture 0, and the result is cut from the origin to the box's bottom-right. For lit 2
  // the picture is 620 by 403, for lit 1 610 by 594.
  const Image litMenu = Menu(studio, lit);
  Image out = menu;
  const Rect box = lit == 2 ? kMemoryBox : kSortingBox;
  const int x = static_cast<int>(box.x), y = static_cast<int>(box.y);
  const int w = static_cast<int>(box.w), h = static_cast<int>(box.h);
  CopyRect(litMenu, out, x, y, w, h);
  return Crop(out, 0, 0, x + w, y + h);
}

// ---------------------------------------------------------------- memory game (3, 21)

Image Memory(Studio& studio, bool backLit) {
  Canvas canvas(kScreenWidth, kScreenHeight);
  cairo_t* cr = canvas.cr;
  SharedBase(cr);
  Cloud(cr, 120, 60, 0.7);
  Cloud(cr, 930, 74, 0.85);
  // Two fans flank the title, showing faces 3 and 4 on the left and 8 and 10 on the right.
  CardFan(studio, cr, 196, 132, 56, 3, 4);
  CardFan(studio, cr, 826, 132, 56, 8, 10);
  Title(studio, cr, Drawn(Word::MemoryGame), kScreenWidth / 2.0, 102, 84);
  Ribbon(studio, cr, Drawn(Word::MemoryTask), kScreenWidth / 2.0, 160, 22);

  // The band the game writes its messages on (21-pixel lines from y 249).
  Panel(cr, {262, 236, 498, 46}, 16);

  // The table.
  const Rect table{28, 289, 966, 354};
  // The table is a rim in the table colour darkened by 0.3, a fill inset by 5, and a faint white
  // line inset by 9.
  auto tableShape = [=](cairo_t* c) { RoundRect(c, table.x, table.y, table.w, table.h, 26); };
  SoftShadow(cr, tableShape, 0, 6, 16, Rgb(0, 0, 0), 0.3);
  cairo_new_path(cr);
  tableShape(cr);
  SetColour(cr, Shade(kTable, -0.3));
  cairo_fill(cr);
  cairo_new_path(cr);
  RoundRect(cr, table.x + 5, table.y + 5, table.w - 10, table.h - 10, 22);
  SetColour(cr, kTable);
  cairo_fill(cr);
  cairo_new_path(cr);
  RoundRect(cr, table.x + 9, table.y + 9, table.w - 18, table.h - 18, 18);
  SetColour(cr, Rgb(255, 255, 255), 0.25);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);

  // Drawn lit only for the screen that picture 21 is cut from.
  DrawBackButton(studio, cr, kBackButton, backLit);
  return canvas.opaque();
}

// ---------------------------------------------------------------- sorting intro (4)

const Rect kStartButton{415, 699, 225, 46};  // x 415..639, y 699..744

// container is the number passed to BinFor; items are three emoji shown above the words.
struct Example {
  int container;
  char32_t items[3];
  Word words;
};

// The examples take kItems 7..9 for paper, 0..2 for plastics, 10..12 for glass and 4..6 for metal.
const Example kExamples[4] = {
    {1, {kItems[7], kItems[8], kItems[9]}, Word::ExamplesPaper},
    {2, {kItems[0], kItems[1], kItems[2]}, Word::ExamplesPlastics},
    {3, {kItems[10], kItems[11], kItems[12]}, Word::ExamplesGlass},
    {4, {kItems[4], kItems[5], kItems[6]}, Word::ExamplesMetal},
};

// memory must be picture 3, whose back-button corner is copied onto this picture at the end.
Image Intro(Studio& studio, const Image& memory) {
  Canvas canvas(kScreenWidth, kScreenHeight);
  cairo_t* cr = canvas.cr;
  SharedBase(cr);
  Title(studio, cr, Drawn(Word::SortingGame), kScreenWidth / 2.0, 74, 60);

  const Rect panel{70, 98, 882, 134};
  Panel(cr, panel, 20);
  struct Line {
    char32_t icon;
    Word text;
  };
  const Line lines[3] = {
      {U'\U0001F5B1', Word::RuleCatch},
      {U'\u274C', Word::RuleMistake},
      {U'\U0001F340', Word::RuleEnd},
  };
  for (int i = 0; i < 3; ++i) {
    const double y = panel.y + 32 + i * 38;
    Emoji(studio, cr, lines[i].icon, panel.x + 40, y - 8, 28);
    TextStyle style;
    style.size = 21;
    style.fill = palette::Ink;
    style.align = Align::Left;
    Text(studio, cr, Drawn(lines[i].text), panel.x + 66, y, style);
  }

  for (int i = 0; i < 4; ++i) {
    const Example& ex = kExamples[i];
    // Four columns with centres 150, 390.67, 631.33 and 872, each card 208 wide.
    const double cx = 150 + i * 240.67;
    const Rect card{cx - 104, 252, 208, 112};
    Panel(cr, card, 16);
    for (int k = 0; k < 3; ++k) Emoji(studio, cr, ex.items[k], cx + (k - 1) * 60, card.y + 40, 48);
    TextStyle words;
    words.size = 16;
    words.fill = palette::Ink;
    Text(studio, cr, Drawn(ex.words), cx, card.y + 92, words);
    // A pointer from the examples down to their container.
    cairo_new_path(cr);
    // A triangle from 8 to 24 pixels below the card, pointing at the bin beneath, in the bin
    // body's colour slightly darkened.
    cairo_move_to(cr, cx - 14, card.bottom() + 8);
    cairo_line_to(cr, cx + 14, card.bottom() + 8);
    cairo_line_to(cr, cx, card.bottom() + 24);
    cairo_close_path(cr);
    SetColour(cr, Shade(BinFor(ex.container).body, -0.1));
    cairo_fill(cr);
    DrawBin(studio, cr, BinFor(ex.container), {cx - 80, 398, 160, 246}, BinLook{});
  }

  ButtonLook look;
  look.face = kActionFace;
  look.radius = 16;
  const Rect face = DrawButton(cr, kStartButton, look);
  TextStyle style;
  style.size = 28;
  style.outline = 2.6;
  style.outlineColour = palette::Ink;
  style.shadow = 2;
  const std::string_view start = Drawn(Word::Start);
  const double textW = TextWidth(studio, cr, start, 28);
  const double tri = 22;
  // Text, a 12-pixel gap and the 22-pixel triangle are centred in the face as one group.
  const double left = face.x + (face.w - textW - tri - 12) / 2;
  style.align = Align::Left;
  Text(studio, cr, start, left, face.y + face.h / 2 + 10, style);
  cairo_new_path(cr);
  // The play triangle is 0.9 of its height wide. stroke_preserve keeps the path, so the white fill
  // then covers the inner half of the 5-pixel ink line, leaving 2.5 pixels of outline outside.
  const double tx = left + textW + 12, ty = face.y + face.h / 2;
  cairo_move_to(cr, tx, ty - tri / 2);
  cairo_line_to(cr, tx + tri * 0.9, ty);
  cairo_line_to(cr, tx, ty + tri / 2);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColour(cr, palette::Ink);
  cairo_set_line_width(cr, 5);
  cairo_stroke_preserve(cr);
  SetColour(cr, Rgb(255, 255, 255));
  cairo_fill(cr);

  DrawBackButton(studio, cr, kBackButton, false);
  Image out = canvas.opaque();
  // The back button's corner is the memory screen's, pixel for pixel.
  CopyRect(memory, out, 0, 674, 118, 86);
  return out;
}

// ---------------------------------------------------------------- sorting game (20)

struct Container {
  // Only hintY is read here: the bin's base top is drawn 6 pixels above it, so for container 1 at
  // 351.
  Rect bin;       // the painted container, inside its drop box
  double hintX, hintY;
};

// Drop boxes: 1: x 11..186, y 229..395; 2: x 11..197, y 471..633; 3: x 810..1009, y 229..412;
// 4: x 819..1009, y 471..647. The painted containers stay inside them.
const Container kContainers[4] = {
    {{11, 229, 176, 167}, 55, 357},
    {{11, 471, 187, 163}, 59, 596},
    {{810, 229, 200, 161}, 823, 352},
    {{819, 471, 191, 152}, 828, 588},
};

// A wall 520 pixels tall from y 196 with vertical lines every 28 pixels, two shelf boards 4 pixels
// wider than the wall on each side at the given heights, a 12-pixel post, and a roof whose
// scallops hang from its bottom edge.
void Shelter(cairo_t* cr, double wallX, double wallW, double roofX, double roofW,
             double postX, const double shelves[2]) {
  const Colour wood = Rgb(196, 140, 92);
  auto wall = [=](cairo_t* c) { cairo_rectangle(c, wallX, 196, wallW, 520); };
  SoftShadow(cr, wall, 0, 4, 14, Rgb(0, 0, 0), 0.25);
  FillVertical(cr, wall, 196, Rgb(250, 244, 230), 716, Rgb(238, 228, 208));
  SetColour(cr, Rgb(226, 212, 186));
  cairo_set_line_width(cr, 2);
  // The lines are collected and stroked once after the loop.
  for (double x = wallX + 26; x < wallX + wallW; x += 28) {
    cairo_move_to(cr, x, 196);
    cairo_line_to(cr, x, 716);
  }
  cairo_stroke(cr);
  for (int i = 0; i < 2; ++i) {
    auto board = [=](cairo_t* c) { RoundRect(c, wallX - 4, shelves[i], wallW + 8, 12, 4); };
    SoftShadow(cr, board, 0, 4, 8, Rgb(0, 0, 0), 0.3);
    FillVertical(cr, board, shelves[i], Shade(wood, 0.1), shelves[i] + 12, Shade(wood, -0.15));
  }
  auto post = [=](cairo_t* c) { cairo_rectangle(c, postX, 190, 12, 528); };
  FillVertical(cr, post, 190, Shade(wood, 0.05), 718, Shade(wood, -0.1));
  SetColour(cr, Shade(wood, -0.35));
  cairo_set_line_width(cr, 1.5);
  // Inset by 0.75 so the 1.5-pixel line's outer edges fall on the post's 12-pixel width.
  cairo_rectangle(cr, postX + 0.75, 190, 10.5, 528);
  cairo_stroke(cr);
  // The roof, with a scalloped edge.
  const Colour roof = Rgb(218, 98, 72);
  auto roofShape = [=](cairo_t* c) {
    RoundRect(c, roofX, 168, roofW, 30, 10);
    // Circles of radius 12 every 24 pixels, centred on the roof's bottom edge (168 + 30 = 198).
    for (double x = roofX + 12; x < roofX + roofW - 6; x += 24) Circle(c, x, 198, 12);
  };
  SoftShadow(cr, roofShape, 0, 5, 10, Rgb(0, 0, 0), 0.3);
  FillVertical(cr, roofShape, 168, Shade(roof, 0.12), 210, Shade(roof, -0.15));
  SetColour(cr, Rgb(255, 255, 255), 0.35);
  RoundRect(cr, roofX + 10, 172, roofW - 20, 4, 2);
  cairo_fill(cr);
}

Image Sorting(Studio& studio) {
  Canvas canvas(kScreenWidth, kScreenHeight);
  cairo_t* cr = canvas.cr;
  Sky(cr, kScreenWidth, 700);
  Skyline(cr, 690, 150, 880);
  Emoji(studio, cr, U'\U0001F31E', 246, 104, 64);
  Cloud(cr, 120, 130, 0.55);
  Cloud(cr, 920, 130, 0.5);
  Hills(cr, kScreenWidth, 676, 740, Rgb(170, 218, 146), 0.4);
  Ground(cr, kScreenWidth, kScreenHeight, 700, 724);
  Bush(cr, 244, 712, 74, Rgb(84, 166, 74));
  Bush(cr, 776, 712, 74, Rgb(84, 166, 74));

  const double leftShelves[2] = {396, 634};
  const double rightShelves[2] = {391, 624};
  // The left shelter starts off-screen at -10 and the right one at 800, framing the play area.
  Shelter(cr, -10, 216, -20, 246, 196, leftShelves);
  Shelter(cr, 800, 232, 784, 258, 798, rightShelves);

  for (int i = 0; i < 4; ++i) {
    const Container& c = kContainers[i];
    BinLook look;
    look.baseTop = c.hintY - 6;
    DrawBin(studio, cr, BinFor(i + 1), c.bin, look);
  }

  // The sign the game writes its error count on, at (42, 42).
  Panel(cr, {24, 30, 178, 52}, 14);

  // This screen's back button sits top right, not at kBackButton.
  DrawBackButton(studio, cr, {829, 25, 165, 45}, false);
  return canvas.opaque();
}

// ---------------------------------------------------------------- cards, button, items

Image Card(Studio& studio, int value) {
  // The table colour is painted first so the corners outside the rounded card show the table; a
  // negative value gives the back (picture 18).
  Canvas canvas(96, 90);
  SetColour(canvas.cr, kTable);
  cairo_paint(canvas.cr);
  if (value < 0)
    CardBack(studio, canvas.cr, {0, 0, 96, 90});
  else
    CardFace(studio, canvas.cr, value, {0, 0, 96, 90});
  return canvas.opaque();
}

Image NewGameButton(Studio& studio) {
  Canvas canvas(240, 61);
  ButtonLook look;
  look.face = kActionFace;
  look.radius = 14;
  look.rimWidth = 5;
  look.shadow = false;
  const Rect face = DrawButton(canvas.cr, {0, 0, 240, 61}, look);
  TextStyle style;
  style.size = 30;
  style.outline = 2.8;
  style.outlineColour = palette::Ink;
  Text(studio, canvas.cr, Drawn(Word::NewGame), face.x + face.w / 2, face.y + face.h / 2 + 11,
       style);
  return canvas.keyed(palette::Ink);
}

// n is 1..13 and indexes kItems[n - 1]; a white rim is drawn first, then a thinner dark rim, whose
// colour is passed to keyed.
Image Item(Studio& studio, int n) {
  Canvas canvas(107, 107);
  Emoji(studio, canvas.cr, kItems[n - 1], 53.5, 53.5, 86);
  StickerRim(canvas, 3.2, Rgb(255, 255, 255));
  const Colour edge = Rgb(70, 80, 102);
  StickerRim(canvas, 1.4, edge);
  return canvas.keyed(edge);
}

// Picture 5: an 8 by 8 square of the low sky colour.
Image Unused() {
  Canvas canvas(8, 8);
  SetColour(canvas.cr, palette::SkyLow);
  cairo_paint(canvas.cr);
  return canvas.opaque();
}

}  // namespace

// The game's own name for picture k, without its folder.
std::string PictureFile(int k) {
  return std::filesystem::path(voranka::PictureFileName(k)).filename().string();
}

// The order matters: picture 4 needs picture 3, and 1 and 2 need 0. Pictures 6..17 are card faces
// 0..11, 18 the card back, 19 the new-game button, 20 the sorting screen, 21 the lit back-button
// corner, and 22..34 waste items 1..13.
std::vector<Picture> MakeAllPictures(Studio& studio) {
  std::vector<Image> images(35);
  images[0] = Menu(studio, 0);
  images[1] = MenuLit(studio, images[0], 1);
  images[2] = MenuLit(studio, images[0], 2);
  images[3] = Memory(studio, false);
  images[4] = Intro(studio, images[3]);
  images[5] = Unused();
  for (int v = 0; v < 12; ++v) images[6 + v] = Card(studio, v);
  images[18] = Card(studio, -1);
  images[19] = NewGameButton(studio);
  images[20] = Sorting(studio);
  // The same rectangle Intro copies, so picture 21 fits picture 3 at (0, 674).
  images[21] = Crop(Memory(studio, true), 0, 674, 118, 86);
  for (int n = 1; n <= 13; ++n) images[21 + n] = Item(studio, n);

  std::vector<Picture> pictures;
  for (int k = 0; k < 35; ++k) pictures.push_back({PictureFile(k), std::move(images[k])});
  return pictures;
}

// Exactly the pictures made with canvas.keyed: the new-game button and the 13 items.
bool Keyed(int k) {
  return k == 19 || k >= 22;
}

// Every picture that is itself drawn over another gets no set of its own; each other picture below
// count gets one, with the overlays whose base it is. With count 35 that makes 31 sets: 0 with 1
// and 2, 3 with 4 and 21, and each of the rest alone.
std::vector<PaletteSet> PaletteSets(int count) {
  // Each entry names the overlay picture, then its base; the last two numbers match the corner
  // each overlay was cut from: 0, 674 for picture 21, and 0, 0 for the others.
  const std::vector<Overlay> overlays = {{1, 0, 0, 0}, {2, 0, 0, 0}, {4, 3, 0, 0}, {21, 3, 0, 674}};
  std::vector<PaletteSet> sets;
  for (int k = 0; k < count; ++k) {
    const auto placed = [k](const Overlay& o) { return o.picture == k; };
    if (std::any_of(overlays.begin(), overlays.end(), placed)) continue;
    PaletteSet set{k, {}};
    for (const Overlay& o : overlays)
      if (o.base == k) set.over.push_back(o);
    sets.push_back(std::move(set));
  }
  return sets;
}

}  // namespace picgen
