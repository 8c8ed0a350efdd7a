// Build-time tool: turns the system's 8x14 PC console font into a C++ source with the 256 glyphs
// of code page 437, so that the font never has to be committed.
//
//   font_to_cpp BASE.psf.gz PATCH.psf.gz OUT.cpp
//
// BASE is a 256-glyph 8x14 PSF font in code-page order (code page 865). Code page 865 differs
// from 437 at three places, which are taken from PATCH, a Unicode-mapped 8x14 PSF font, by the
// characters code page 437 has there.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kGlyphHeight = 14;

struct PsfFont {
  int glyph_count = 0;
  int height = 0;
  std::vector<uint8_t> glyphs;            // glyph_count * height bytes
  std::map<uint32_t, int> glyph_of_code;  // Unicode table, when the font has one
};

std::optional<std::vector<uint8_t>> ReadGzip(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::vector<uint8_t> data;
  std::array<uint8_t, 4096> chunk{};
  int n = 0;
  while ((n = gzread(file, chunk.data(), chunk.size())) > 0) {
    data.insert(data.end(), chunk.begin(), chunk.begin() + n);
  }
  gzclose(file);
  if (n < 0) return std::nullopt;
  return data;
}

uint32_t Le32(const std::vector<uint8_t>& d, size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}

// Reads the Unicode table of a PSF1 font: per glyph, 16-bit codes up to 0xFFFF; 0xFFFE starts
// sequences, which are skipped.
void ReadPsf1Table(const std::vector<uint8_t>& d, size_t at, PsfFont& font) {
  for (int glyph = 0; glyph < font.glyph_count && at + 1 < d.size(); ++glyph) {
    bool in_sequence = false;
    while (at + 1 < d.size()) {
      uint32_t code = d[at] | d[at + 1] << 8;
      at += 2;
      if (code == 0xFFFF) break;
      if (code == 0xFFFE) in_sequence = true;
      if (!in_sequence) font.glyph_of_code.emplace(code, glyph);
    }
  }
}

// Reads the Unicode table of a PSF2 font: per glyph, UTF-8 codes up to 0xFF; 0xFE starts
// sequences, which are skipped.
void ReadPsf2Table(const std::vector<uint8_t>& d, size_t at, PsfFont& font) {
  for (int glyph = 0; glyph < font.glyph_count && at < d.size(); ++glyph) {
    bool in_sequence = false;
    while (at < d.size() && d[at] != 0xFF) {
      if (d[at] == 0xFE) {
        in_sequence = true;
        ++at;
        continue;
      }
      uint32_t code = d[at];
      int extra = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
      code &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
      for (int i = 0; i < extra && at + 1 + i < d.size(); ++i)
        code = code << 6 | (d[at + 1 + i] & 0x3F);
      at += 1 + extra;
      if (!in_sequence) font.glyph_of_code.emplace(code, glyph);
    }
    ++at;
  }
}

std::optional<PsfFont> ParsePsf(const std::vector<uint8_t>& d) {
  PsfFont font;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    font.glyph_count = (d[2] & 0x01) ? 512 : 256;
    font.height = d[3];
    size_t end = 4 + static_cast<size_t>(font.glyph_count) * font.height;
    if (d.size() < end) return std::nullopt;
    font.glyphs.assign(d.begin() + 4, d.begin() + end);
    if (d[2] & 0x02) ReadPsf1Table(d, end, font);
    return font;
  }
  if (d.size() >= 32 && Le32(d, 0) == 0x864AB572u) {
    uint32_t header = Le32(d, 8), flags = Le32(d, 12), count = Le32(d, 16);
    uint32_t bytes = Le32(d, 20), height = Le32(d, 24), width = Le32(d, 28);
    if (width != 8 || bytes != height || count > 65536) return std::nullopt;
    font.glyph_count = static_cast<int>(count);
    font.height = static_cast<int>(height);
    size_t end = header + static_cast<size_t>(count) * bytes;
    if (d.size() < end) return std::nullopt;
    font.glyphs.assign(d.begin() + header, d.begin() + end);
    if (flags & 0x01) ReadPsf2Table(d, end, font);
    return font;
  }
  return std::nullopt;
}

std::optional<PsfFont> LoadFont(const std::string& path) {
  auto data = ReadGzip(path);
  if (!data) {
    std::fprintf(stderr, "font_to_cpp: cannot read %s\n", path.c_str());
    return std::nullopt;
  }
  auto font = ParsePsf(*data);
  if (!font || font->height != kGlyphHeight) {
    std::fprintf(stderr, "font_to_cpp: %s is not an 8x14 PSF font\n", path.c_str());
    return std::nullopt;
  }
  return font;
}

// Where code page 437 differs from 865: cent, yen and the left guillemet.
struct Patch {
  int code;
  uint32_t unicode;
};
constexpr std::array<Patch, 3> kPatches{{{155, 0x00A2}, {157, 0x00A5}, {175, 0x00AB}}};

bool WriteSource(const std::string& path, const std::vector<uint8_t>& glyphs) {
  std::ofstream out(path, std::ios::binary);
  out << "// Generated at build time from the system's PC console fonts. Do not edit.\n"
         "#include \"console/font.h\"\n\nnamespace qd {\n\n"
         "const std::array<std::array<uint8_t, kGlyphRows>, 256> kFont8x14 = {{\n";
  char buf[16];
  for (int code = 0; code < 256; ++code) {
    out << "    {{";
    for (int row = 0; row < kGlyphHeight; ++row) {
      std::snprintf(buf, sizeof buf, "0x%02X%s", glyphs[code * kGlyphHeight + row],
                    row + 1 < kGlyphHeight ? ", " : "");
      out << buf;
    }
    out << "}},\n";
  }
  out << "}};\n\n}  // namespace qd\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: font_to_cpp BASE.psf.gz PATCH.psf.gz OUT.cpp\n");
    return 2;
  }
  auto base = LoadFont(argv[1]);
  auto patch = LoadFont(argv[2]);
  if (!base || !patch) return 1;
  if (base->glyph_count < 256) {
    std::fprintf(stderr, "font_to_cpp: %s has fewer than 256 glyphs\n", argv[1]);
    return 1;
  }
  std::vector<uint8_t> glyphs(base->glyphs.begin(), base->glyphs.begin() + 256 * kGlyphHeight);
  for (const Patch& p : kPatches) {
    auto found = patch->glyph_of_code.find(p.unicode);
    if (found == patch->glyph_of_code.end()) {
      std::fprintf(stderr, "font_to_cpp: %s has no glyph for U+%04X\n", argv[2], p.unicode);
      return 1;
    }
    std::copy_n(patch->glyphs.begin() + found->second * kGlyphHeight, kGlyphHeight,
                glyphs.begin() + p.code * kGlyphHeight);
  }
  if (!WriteSource(argv[3], glyphs)) {
    std::fprintf(stderr, "font_to_cpp: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
