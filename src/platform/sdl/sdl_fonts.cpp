#include "platform/sdl/sdl_fonts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/log.h"

namespace platform {
namespace {

// Sizes a label can shrink through, times the few faces: enough to keep every
// size of a screen open, few enough to bound the memory.
constexpr std::size_t kMaxOpenFonts = 24;
constexpr std::size_t kMaxMeasuredRuns = 4096;
constexpr int kMaxPixels = 1024;
// Font folders are shallow; this only guards against a link loop.
constexpr int kMaxFolderDepth = 6;

struct FileChoice {
  const char* role;
  std::vector<const char*> names;
};

// File names by role, preferred first. Bold falls back to the regular file.
const FileChoice& choices(int role) {
  static const FileChoice table[] = {
      {"regular", {"DejaVuSans.ttf"}},
      {"bold", {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf"}},
      {"Japanese", {"NotoSansCJK-Regular.ttc", "NotoSansCJKjp-Regular.otf", "NotoSansJP-Regular.otf"}},
      {"Japanese bold",
       {"NotoSansCJK-Bold.ttc", "NotoSansCJKjp-Bold.otf", "NotoSansJP-Bold.otf", "NotoSansCJK-Regular.ttc",
        "NotoSansCJKjp-Regular.otf", "NotoSansJP-Regular.otf"}},
  };
  return table[role];
}

// A collection holds the Chinese, Korean and Japanese faces; ours is the one
// whose family name says JP.
int japaneseFace(const std::string& path) {
  FontHandle first(TTF_OpenFontIndex(path.c_str(), 12, 0));
  if (!first) return 0;
  long faces = std::min(TTF_FontFaces(first.get()), 64L);
  for (long i = 0; i < faces; ++i) {
    FontHandle face(i == 0 ? nullptr : TTF_OpenFontIndex(path.c_str(), 12, i));
    TTF_Font* f = i == 0 ? first.get() : face.get();
    const char* family = f ? TTF_FontFaceFamilyName(f) : nullptr;
    if (family && std::string_view(family).find("JP") != std::string_view::npos) return static_cast<int>(i);
  }
  return 0;
}

}  // namespace

SdlFonts::SdlFonts(std::vector<std::string> folders)
    : folders_(std::move(folders)), open_(kMaxOpenFonts, kMaxOpenFonts), widths_(kMaxMeasuredRuns, kMaxMeasuredRuns) {
  // The font library needs no video: measuring works with no display at all.
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) Log::error(std::string("Font library failed to start: ") + TTF_GetError());
}

SdlFonts::~SdlFonts() {
  open_.clear();
  if (ttfReady_) TTF_Quit();
}

std::vector<std::string> SdlFonts::standardFolders() {
  std::vector<std::string> folders;
  if (const char* own = std::getenv("WENDRIP_FONT_DIR"); own && *own) folders.emplace_back(own);
  if (const char* home = std::getenv("HOME"); home && *home) {
    folders.push_back(std::string(home) + "/.local/share/fonts");
    folders.push_back(std::string(home) + "/.fonts");
  }
  for (const char* f : {"/usr/share/fonts", "/usr/local/share/fonts", "/Library/Fonts", "/System/Library/Fonts"})
    folders.emplace_back(f);
  return folders;
}

int SdlFonts::pixelSize(const TextStyle& style) {
  if (!(style.size >= 0.5f)) return 0;  // also refuses NaN
  return static_cast<int>(std::lround(std::min(style.size, static_cast<float>(kMaxPixels))));
}

std::optional<std::string> SdlFonts::findFile(std::string_view name) {
  if (!indexed_) {
    indexed_ = true;
    namespace fs = std::filesystem;
    for (const auto& folder : folders_) {
      std::error_code ec;
      fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
      for (; !ec && it != end; it.increment(ec)) {
        if (it.depth() >= kMaxFolderDepth) it.disable_recursion_pending();
        std::error_code fileEc;
        if (it->is_regular_file(fileEc)) index_.emplace_back(it->path().filename().string(), it->path().string());
      }
    }
  }
  for (const auto& [file, path] : index_)
    if (file == name) return path;
  return std::nullopt;
}

const SdlFonts::FontFile& SdlFonts::file(Role role) {
  FontFile& f = files_[role];
  if (f.resolved) return f;
  f.resolved = true;
  const FileChoice& choice = choices(role);
  for (const char* name : choice.names) {
    if (auto path = findFile(name)) {
      f.path = path;
      if (path->size() > 4 && path->compare(path->size() - 4, 4, ".ttc") == 0) f.faceIndex = japaneseFace(*path);
      return f;
    }
  }
  std::string searched;
  for (const auto& folder : folders_) searched += (searched.empty() ? "" : ", ") + folder;
  Log::warning(std::string("No ") + choice.role + " font (" + choice.names.front() + ") in " + searched);
  return f;
}

TTF_Font* SdlFonts::open(Role role, int pixels) {
  int key = role * (kMaxPixels + 1) + pixels;
  if (FontHandle* font = open_.find(key)) return font->get();
  FontFile& f = files_[role];
  if (!ttfReady_ || !file(role).path) return nullptr;
  FontHandle font(TTF_OpenFontIndex(f.path->c_str(), pixels, f.faceIndex));
  if (!font) {
    Log::error("Cannot open font \"" + *f.path + "\": " + TTF_GetError());
    f.path.reset();  // told once; the role counts as missing from now on
    return nullptr;
  }
  // Light hinting keeps the designed shapes and spacing while snapping
  // stems to pixels: crisp at small sizes, faithful at large ones.
  TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
  return open_.insert(key, std::move(font)).get();
}

std::vector<TTF_Font*> SdlFonts::chain(const TextStyle& style, int pixels) {
  bool bold = style.face == FontFace::Bold;
  Role latin = bold ? LatinBold : Latin;
  Role cjk = bold ? CjkBold : Cjk;
  bool japanese = style.language == "JP";
  // A named array, not a braced list in the loop head: GCC 12 ends that
  // list's lifetime early in optimised builds.
  const Role order[] = {japanese ? cjk : latin, japanese ? latin : cjk};
  std::vector<TTF_Font*> fonts;
  for (Role role : order)
    if (TTF_Font* font = open(role, pixels)) fonts.push_back(font);
  return fonts;
}

bool SdlFonts::available(const TextStyle& style) {
  int pixels = pixelSize(style);
  return pixels > 0 && !chain(style, pixels).empty();
}

std::vector<FontPiece> SdlFonts::layout(std::string_view utf8, const TextStyle& style) {
  std::vector<FontPiece> pieces;
  int pixels = pixelSize(style);
  if (utf8.empty() || pixels == 0) return pieces;
  std::vector<TTF_Font*> fonts = chain(style, pixels);
  if (fonts.empty()) return pieces;

  // A character goes to the first font that has it; one that none has stays
  // with the first font, which draws its missing-glyph box.
  auto fontFor = [&](char32_t cp) {
    for (TTF_Font* font : fonts)
      if (TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp))) return font;
    return fonts.front();
  };
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t start = i;
    TTF_Font* font = fontFor(nextCodePoint(utf8, i));
    if (!pieces.empty() && pieces.back().font == font) {
      pieces.back().text.append(utf8.substr(start, i - start));
    } else {
      pieces.push_back(FontPiece{std::string(utf8.substr(start, i - start)), font});
    }
  }

  int ascent = TTF_FontAscent(fonts.front());
  int x = 0;
  for (FontPiece& piece : pieces) {
    int w = 0, h = 0;
    if (TTF_SizeUTF8(piece.font, piece.text.c_str(), &w, &h) != 0) w = 0;
    piece.x = x;
    piece.y = ascent - TTF_FontAscent(piece.font);
    piece.width = w;
    x += w;
  }
  return pieces;
}

float SdlFonts::measure(std::string_view utf8, const TextStyle& style) {
  int pixels = pixelSize(style);
  if (utf8.empty() || pixels == 0) return 0;
  std::string key(utf8);
  key += '\0';
  key += static_cast<char>(style.face == FontFace::Bold ? 'B' : 'R');
  key += style.language == "JP" ? 'J' : '-';
  key += std::to_string(pixels);
  if (float* known = widths_.find(key)) return *known;
  if (!available(style)) {
    if (!toldApproximate_) Log::warning("No font to measure text with: widths are approximate");
    toldApproximate_ = true;
    return approximate_.measure(utf8, style);
  }
  float width = 0;
  for (const FontPiece& piece : layout(utf8, style)) width += static_cast<float>(piece.width);
  widths_.insert(key, width);
  return width;
}

float SdlFonts::lineHeight(const TextStyle& style) {
  int pixels = pixelSize(style);
  if (pixels == 0) return 0;
  std::vector<TTF_Font*> fonts = chain(style, pixels);
  if (fonts.empty()) return approximate_.lineHeight(style);
  return static_cast<float>(TTF_FontLineSkip(fonts.front()));
}

}  // namespace platform
