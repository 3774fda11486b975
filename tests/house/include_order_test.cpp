// The include order of src/: every include points down the layers written in scripts/layers.txt,
// and no includes run in a circle, neither between headers nor between the modules (a header and
// its source) of two folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = fs::path(TROLLDYP_SOURCE_DIR);

// --- the layers ------------------------------------------------------------------------------

// Each room and the rooms it stands on, as scripts/layers.txt lists them.
using Layers = std::map<std::string, std::vector<std::string>>;

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

Layers readLayers() {
  Layers layers;
  std::ifstream in(kSourceDir / "scripts" / "layers.txt");
  std::string line;
  while (std::getline(in, line)) {
    line = trimmed(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    const auto colon = line.find(':');
    std::vector<std::string>& below = layers[trimmed(line.substr(0, colon))];
    if (colon == std::string::npos) continue;
    std::istringstream rooms(line.substr(colon + 1));
    for (std::string room; rooms >> room;) below.push_back(room);
  }
  return layers;
}

// The rooms below a room: those it stands on, theirs in turn, and so on down.
std::set<std::string> roomsBelow(const Layers& layers, const std::string& room) {
  std::set<std::string> reached;
  std::vector<std::string> open{room};
  while (!open.empty()) {
    const std::string next = open.back();
    open.pop_back();
    const auto it = layers.find(next);
    if (it == layers.end()) continue;
    for (const std::string& below : it->second)
      if (reached.insert(below).second) open.push_back(below);
  }
  return reached;
}

// The room of a path of src/: the longest room that is the path itself or a folder holding it.
std::string roomOf(const Layers& layers, const std::string& path) {
  std::string best;
  for (const auto& [room, below] : layers) {
    const bool holds = path == room || path.rfind(room + "/", 0) == 0;
    if (holds && room.size() > best.size()) best = room;
  }
  return best;
}

// --- the includes ----------------------------------------------------------------------------

struct Include {
  std::string header;  // as written, relative to src/
  int line;
};

// Every source of src/ (by its path relative to src/) with the project headers it includes.
std::map<std::string, std::vector<Include>> readIncludes() {
  std::map<std::string, std::vector<Include>> sources;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kSourceDir / "src")) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() ||
        (extension != ".h" && extension != ".cpp" && extension != ".inc"))
      continue;
    const std::string path = entry.path().lexically_relative(kSourceDir / "src").generic_string();
    std::vector<Include>& includes = sources[path];
    std::ifstream in(entry.path());
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
      std::string line = trimmed(text);
      if (line.empty() || line[0] != '#') continue;
      line = trimmed(line.substr(1));
      if (line.rfind("include", 0) != 0) continue;
      line = trimmed(line.substr(7));
      if (line.empty() || line[0] != '"') continue;
      const auto end = line.find('"', 1);
      if (end != std::string::npos) includes.push_back({line.substr(1, end - 1), number});
    }
  }
  return sources;
}

// --- circles ---------------------------------------------------------------------------------

using Graph = std::map<std::string, std::set<std::string>>;

// The groups of two or more nodes that reach each other (strongly connected components).
std::vector<std::vector<std::string>> circles(const Graph& graph) {
  std::map<std::string, int> index, low;
  std::set<std::string> onStack;
  std::vector<std::string> stack;
  std::vector<std::vector<std::string>> found;
  int counter = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& node) {
    index[node] = low[node] = counter++;
    stack.push_back(node);
    onStack.insert(node);
    if (const auto edges = graph.find(node); edges != graph.end()) {
      for (const std::string& next : edges->second) {
        if (!index.contains(next)) {
          visit(next);
          low[node] = std::min(low[node], low[next]);
        } else if (onStack.contains(next)) {
          low[node] = std::min(low[node], index[next]);
        }
      }
    }
    if (low[node] != index[node]) return;
    std::vector<std::string> group;
    std::string member;
    do {
      member = stack.back();
      stack.pop_back();
      onStack.erase(member);
      group.push_back(member);
    } while (member != node);
    if (group.size() > 1) {
      std::sort(group.begin(), group.end());
      found.push_back(group);
    }
  };
  for (const auto& [node, edges] : graph)
    if (!index.contains(node)) visit(node);
  return found;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

std::string withoutExtension(const std::string& path) {
  return fs::path(path).replace_extension().generic_string();
}

std::string folderOf(const std::string& path) {
  return fs::path(path).parent_path().generic_string();
}

class IncludeOrder : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    layers_ = readLayers();
    sources_ = readIncludes();
  }
  static Layers layers_;
  static std::map<std::string, std::vector<Include>> sources_;
};

Layers IncludeOrder::layers_;
std::map<std::string, std::vector<Include>> IncludeOrder::sources_;

TEST_F(IncludeOrder, TheLayersFileIsAnOrder) {
  ASSERT_FALSE(layers_.empty()) << "scripts/layers.txt names no room";
  for (const auto& [room, below] : layers_) {
    for (const std::string& lower : below)
      EXPECT_TRUE(layers_.contains(lower)) << room << " stands on " << lower << ", not a room";
    EXPECT_FALSE(roomsBelow(layers_, room).contains(room)) << room << " stands on itself";
  }
}

TEST_F(IncludeOrder, EverySourceLiesInARoom) {
  ASSERT_FALSE(sources_.empty());
  for (const auto& [path, includes] : sources_)
    EXPECT_NE(roomOf(layers_, path), "")
        << "src/" << path << " lies in no room of scripts/layers.txt";
}

TEST_F(IncludeOrder, EveryIncludeNamesAHeaderOfSrc) {
  for (const auto& [path, includes] : sources_)
    for (const Include& include : includes)
      EXPECT_TRUE(sources_.contains(include.header))
          << "src/" << path << ":" << include.line << " includes " << include.header
          << ", which is no file of src/ (includes are written from src/)";
}

TEST_F(IncludeOrder, EveryIncludePointsDownTheLayers) {
  for (const auto& [path, includes] : sources_) {
    const std::string room = roomOf(layers_, path);
    const std::set<std::string> below = roomsBelow(layers_, room);
    for (const Include& include : includes) {
      const std::string target = roomOf(layers_, include.header);
      EXPECT_TRUE(target == room || below.contains(target))
          << "src/" << path << ":" << include.line << " includes " << include.header << ", but "
          << room << " does not stand on " << target << " (scripts/layers.txt)";
    }
  }
}

TEST_F(IncludeOrder, NoHeadersIncludeEachOtherInACircle) {
  Graph headers;
  for (const auto& [path, includes] : sources_)
    for (const Include& include : includes) headers[path].insert(include.header);
  for (const std::vector<std::string>& circle : circles(headers))
    ADD_FAILURE() << "these include each other in a circle: " << joined(circle);
}

// A header and its source are one module; modules of one folder may use each other (a kernel and
// its dispatch, the machine and its services), but between two folders the arrows run one way.
TEST_F(IncludeOrder, NoModulesOfTwoFoldersUseEachOtherInACircle) {
  Graph modules;
  for (const auto& [path, includes] : sources_)
    for (const Include& include : includes)
      if (withoutExtension(include.header) != withoutExtension(path))
        modules[withoutExtension(path)].insert(withoutExtension(include.header));
  for (const std::vector<std::string>& circle : circles(modules)) {
    std::set<std::string> folders;
    for (const std::string& module : circle) folders.insert(folderOf(module));
    EXPECT_EQ(folders.size(), 1u) << "these modules of different folders use each other in a "
                                     "circle: "
                                  << joined(circle);
  }
}

}  // namespace
