// Grids exchanged with .NET's own BinaryFormatter (Mono's), where the runtime
// and the peer program (peer/GridPeer.cs, built by CMake when mcs and mono are
// installed) are present: each side reads what the other writes, to the same
// values, and our writer emits the very bytes the peer does.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "board/grid_codec.h"
#include "sample_grids.h"

namespace {

namespace fs = std::filesystem;

#ifdef WENDRIP_GRID_PEER
const char* const kPeer = WENDRIP_GRID_PEER;
const char* const kMono = WENDRIP_MONO;
#else
const char* const kPeer = "";
const char* const kMono = "";
#endif

// The peer's text form of a grid.
template <class T>
void items(std::ostringstream& s, const char* name, const Array2D<T>& a) {
  s << name << ' ' << a.extentX() << ' ' << a.extentY();
  for (int v : a.data()) s << ' ' << v;
  s << '\n';
}

std::string dump(const BinaryGrid& g) {
  auto bits = [](float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    char text[16];
    std::snprintf(text, sizeof text, "%08X", u);
    return std::string(text);
  };
  std::ostringstream s;
  s << "sizeX " << g.sizeX << "\nsizeY " << g.sizeY << "\nduration " << bits(g.duration) << "\nbestDuration "
    << bits(g.bestDuration) << "\nfinished " << (g.finished ? 1 : 0) << "\nlevel " << g.level << "\ngridNumber "
    << g.gridNumber << '\n';
  items(s, "laGrilleValeurs", g.laGrilleValeurs);
  items(s, "laGrilleRang", g.laGrilleRang);
  items(s, "laGrilleSuppositions", g.laGrilleSuppositions);
  items(s, "laGrilleSolution", g.laGrilleSolution);
  return s.str();
}

class DotNetPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!*kPeer || !fs::exists(kPeer)) GTEST_SKIP() << "no .NET peer (install mono-mcs and mono-runtime)";
    dir = fs::temp_directory_path() / ("wendrip-peer-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir.empty()) fs::remove_all(dir, ignored);
  }

  // Runs the peer; its standard output, and whether it succeeded.
  bool peer(const std::string& args, std::string& out) {
    std::string command = std::string("'") + kMono + "' '" + kPeer + "' " + args + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return false;
    char buffer[4096];
    out.clear();
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    return pclose(p) == 0;
  }

  std::string path(const std::string& name) const { return (dir / name).string(); }

  static std::vector<std::uint8_t> readFile(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir;
};

TEST_F(DotNetPeer, ItsGridsReadHereToTheSameValuesAndOurWriterMatchesItsBytes) {
  for (const char* kind : {"saved", "shared", "large"}) {
    SCOPED_TRACE(kind);
    std::string out;
    ASSERT_TRUE(peer(std::string("write ") + kind + " '" + path(kind) + "'", out)) << out;
    ASSERT_TRUE(peer("dump '" + path(kind) + "'", out)) << out;
    std::vector<std::uint8_t> bytes = readFile(path(kind));
    BinaryGrid g;
    std::string error;
    ASSERT_TRUE(decodeBinaryGrid(bytes, g, error)) << error;
    EXPECT_EQ(dump(g), out);
    // A grid the peer wrote without shared arrays is byte for byte ours.
    if (std::string(kind) != "shared") {
      EXPECT_EQ(encodeBinaryGrid(g), bytes);
    }
  }
}

TEST_F(DotNetPeer, OurGridsReadThereToTheSameValues) {
  BinaryGrid odd = savedGridSample();
  odd.duration = 71999.5f;
  odd.bestDuration = -0.0f;
  odd.level = -7;
  odd.gridNumber = 123456;
  for (const BinaryGrid& g : {savedGridSample(), gridFileSample(), odd}) {
    const std::string file = path("ours.grid");
    std::vector<std::uint8_t> bytes = encodeBinaryGrid(g);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    std::string out;
    ASSERT_TRUE(peer("dump '" + file + "'", out)) << out;
    EXPECT_EQ(out, dump(g));
  }
}

TEST_F(DotNetPeer, ItsGridsThatAreNotOursAreRefusedWithTheReason) {
  const struct {
    const char* kind;
    const char* reason;
  } cases[] = {
      {"offset", "member 'laGrilleValeurs' starts at index [1, 1]"},
      {"array", "the root object is an array, not a BinaryGrid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    std::string out;
    ASSERT_TRUE(peer(std::string("write ") + c.kind + " '" + path(c.kind) + "'", out)) << out;
    BinaryGrid g;
    std::string error;
    EXPECT_FALSE(decodeBinaryGrid(readFile(path(c.kind)), g, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

}  // namespace
