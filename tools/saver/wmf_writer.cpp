/*
 * Collects metafile records as 16-bit words and turns them into file bytes at the end. The
 * constructor puts the window setup first, the drawing methods append through Record, and Bytes
 * adds the headers, whose sizes and counts are known only then. Pens and brushes must be created
 * before Select can name them, and a selection holds for the shapes after it. HouseMetafile paints
 * from back to front, since later shapes cover earlier ones.
 */
#include "wmf_writer.h"

namespace glyph::tools {
namespace {

// Record function numbers.
constexpr std::uint16_t kSetWindowOrg = 0x020B;
constexpr std::uint16_t kSetWindowExt = 0x020C;
constexpr std::uint16_t kSetPolyFillMode = 0x0106;
constexpr std::uint16_t kCreatePenIndirect = 0x02FA;
constexpr std::uint16_t kCreateBrushIndirect = 0x02FC;
constexpr std::uint16_t kSelectObject = 0x012D;
constexpr std::uint16_t kRectangle = 0x041B;
constexpr std::uint16_t kEllipse = 0x0418;
constexpr std::uint16_t kPolygon = 0x0324;
constexpr std::uint16_t kEof = 0x0000;

constexpr std::uint16_t kPenSolid = 0, kPenNull = 5, kBrushSolid = 0;

// Keeps the low 16 bits, so -1 becomes 0xFFFF, the two's complement form, while 65536 would
// silently become 0.
std::uint16_t Word(int v) { return static_cast<std::uint16_t>(v & 0xFFFF); }
std::uint16_t Low(std::uint32_t v) { return static_cast<std::uint16_t>(v & 0xFFFF); }
std::uint16_t High(std::uint32_t v) { return static_cast<std::uint16_t>(v >> 16); }

// Writes the low byte first whatever the byte order of the machine, as the format demands.
void PutWord(std::string& out, std::uint16_t w) {
  out.push_back(static_cast<char>(w & 0xFF));
  out.push_back(static_cast<char>(w >> 8));
}
void PutDword(std::string& out, std::uint32_t d) {
  PutWord(out, Low(d));
  PutWord(out, High(d));
}

}  // namespace

WmfWriter::WmfWriter(int width, int height, int unitsPerInch)
    : width_(width), height_(height), unitsPerInch_(unitsPerInch) {
  // Parameters of these records come y first, then x.
  Record(kSetWindowOrg, {0, 0});
  Record(kSetWindowExt, {Word(height), Word(width)});
  Record(kSetPolyFillMode, {1});  // ALTERNATE
}

void WmfWriter::Record(std::uint16_t function, const std::vector<std::uint16_t>& parameters) {
  // The size counts its own two words and the function word: a rectangle with four parameters
  // takes 7.
  const std::uint32_t size = 3 + static_cast<std::uint32_t>(parameters.size());
  records_.push_back(Low(size));
  records_.push_back(High(size));
  records_.push_back(function);
  records_.insert(records_.end(), parameters.begin(), parameters.end());
  if (size > largestRecord_) largestRecord_ = size;
}

int WmfWriter::CreatePen(std::uint32_t colour, int width) {
  // The pen's width is stored as a point; its y, the 0 after the width, is unused.
  Record(kCreatePenIndirect, {kPenSolid, Word(width), 0, Low(colour), High(colour)});
  // The number is the slot a player gives the object, the lowest free one. This holds because no
  // delete record is ever written; a freed slot would be used again and upset the count.
  return objects_++;
}

int WmfWriter::CreateNullPen() {
  Record(kCreatePenIndirect, {kPenNull, 0, 0, 0, 0});
  return objects_++;
}

int WmfWriter::CreateBrush(std::uint32_t colour) {
  Record(kCreateBrushIndirect, {kBrushSolid, Low(colour), High(colour), 0});
  return objects_++;
}

void WmfWriter::Select(int object) { Record(kSelectObject, {Word(object)}); }

void WmfWriter::Rectangle(int left, int top, int right, int bottom) {
  // The parameters go in reverse order: Rectangle(0, 0, 641, 331) stores 331, 641, 0, 0.
  Record(kRectangle, {Word(bottom), Word(right), Word(top), Word(left)});
}

void WmfWriter::Ellipse(int left, int top, int right, int bottom) {
  Record(kEllipse, {Word(bottom), Word(right), Word(top), Word(left)});
}

// Points are stored x first, unlike the other records here. The count leads, so a triangle makes 7
// parameters and a record of 10 words. The outline closes by itself, without repeating the first
// point.
void WmfWriter::Polygon(const std::vector<std::pair<int, int>>& points) {
  std::vector<std::uint16_t> parameters{Word(static_cast<int>(points.size()))};
  for (const auto& [x, y] : points) {
    parameters.push_back(Word(x));
    parameters.push_back(Word(y));
  }
  Record(kPolygon, parameters);
}

std::string WmfWriter::Bytes() const {
  // Working on a copy keeps the end record out of records_, so Bytes can be called again, even
  // after more drawing.
  std::vector<std::uint16_t> body = records_;
  body.insert(body.end(), {3, 0, kEof});  // the end record
  const std::uint32_t headerWords = 9;
  // The placeable header is not part of this total.
  const std::uint32_t totalWords = headerWords + static_cast<std::uint32_t>(body.size());

  std::string out;
  // The placeable header; its checksum is the XOR of its first ten words.
  const std::uint16_t placeable[10] = {
      0xCDD7, 0x9AC6,                   // key 0x9AC6CDD7
      0,                                // handle, always 0 in a file
      0, 0, Word(width_), Word(height_),  // bounding box left, top, right, bottom
      Word(unitsPerInch_),
      0, 0,                             // reserved
  };
  std::uint16_t checksum = 0;
  for (std::uint16_t w : placeable) {
    PutWord(out, w);
    checksum ^= w;
  }
  PutWord(out, checksum);
  // The metafile header.
  PutWord(out, 1);  // type: the records follow in the same file
  PutWord(out, static_cast<std::uint16_t>(headerWords));
  PutWord(out, 0x0300);  // version 3
  PutDword(out, totalWords);
  PutWord(out, static_cast<std::uint16_t>(objects_));
  // The end record bypasses Record, so its 3 words are allowed for here.
  PutDword(out, largestRecord_ < 3 ? 3 : largestRecord_);
  PutWord(out, 0);
  for (std::uint16_t w : body) PutWord(out, w);
  return out;
}

std::string HouseMetafile() {
  // Red goes in the low byte, the reverse of ToPixel in scenes.cpp: Rgb(255, 220, 60) is
  // 0x003CDCFF.
  constexpr auto Rgb = [](int r, int g, int b) {
    return static_cast<std::uint32_t>(r | g << 8 | b << 16);
  };
  WmfWriter w(640, 480, 96);
  const int noPen = w.CreateNullPen();
  const int outline = w.CreatePen(Rgb(40, 30, 30), 3);
  const int sky = w.CreateBrush(Rgb(140, 200, 250));
  const int grass = w.CreateBrush(Rgb(70, 160, 60));
  const int sun = w.CreateBrush(Rgb(255, 220, 60));
  const int wall = w.CreateBrush(Rgb(235, 220, 190));
  const int roof = w.CreateBrush(Rgb(180, 50, 40));
  const int glass = w.CreateBrush(Rgb(90, 140, 200));
  const int door = w.CreateBrush(Rgb(110, 70, 40));
  const int leaves = w.CreateBrush(Rgb(30, 110, 40));

  w.Select(noPen);
  w.Select(sky);
  // With a null pen the fill stops short of the right and bottom edges, so the rectangle reaches
  // one unit past the picture.
  w.Rectangle(0, 0, 641, 331);
  w.Select(grass);
  w.Rectangle(0, 330, 641, 481);
  w.Select(sun);
  w.Ellipse(500, 40, 590, 130);

  // From here on shapes get an outline; sky, grass and sun were drawn without one.
  w.Select(outline);
  w.Select(wall);
  w.Rectangle(150, 200, 390, 380);
  w.Select(roof);
  // The eaves stand out 20 units beyond the walls on both sides, and the roof overlaps the wall's
  // top edge by 5.
  w.Polygon({{130, 205}, {270, 100}, {410, 205}});
  w.Select(glass);
  w.Rectangle(180, 240, 240, 290);
  w.Rectangle(300, 240, 360, 290);
  w.Select(door);
  w.Rectangle(245, 300, 295, 380);

  w.Select(door);
  w.Rectangle(478, 280, 502, 390);  // the tree's trunk
  w.Select(leaves);
  // Drawn after the trunk, so the crown hides the trunk's top from 280 to about 300.
  w.Ellipse(430, 180, 550, 300);
  return w.Bytes();
}

}  // namespace glyph::tools
