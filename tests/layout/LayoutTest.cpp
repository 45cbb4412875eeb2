// The suite's layering, read from the sources themselves: platform/ below common/, the
// effects and the SWF library below the programs; no program reaches into another's
// folder; every include names one file; the windows keep no global pointers to each
// other and include each other in no circle; the main windows keep their controls private.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = ZANT_SOURCE_DIR;

// The folders of the suite with their floor: a file may include its own floor and below,
// and a program only itself and the libraries.
const std::map<std::string, int> kFloors = {
    {"platform", 0}, {"common", 1}, {"effects", 2}, {"swf", 2},     {"editor", 3},   {"story", 3},
    {"batch", 3},    {"attach", 3}, {"movie", 3},   {"viewers", 3}, {"framemaker", 3}};

struct TSource {
  std::string Path;  // from the root, with '/'
  std::string Folder;
  std::vector<std::string> Includes;  // the quoted ones
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every .cpp and .h below folder, read as a member of it.
std::vector<TSource> SourcesUnder(const std::string& folder) {
  static const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
  std::vector<TSource> sources;
  for (const auto& entry : fs::recursive_directory_iterator(kRoot / folder)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    TSource source{fs::relative(entry.path(), kRoot).generic_string(), folder, {}};
    std::istringstream lines(ReadText(entry.path()));
    std::smatch m;
    for (std::string line; std::getline(lines, line);)
      if (std::regex_search(line, m, include)) source.Includes.push_back(m[1]);
    sources.push_back(std::move(source));
  }
  return sources;
}

// The suite's own sources, every folder of kFloors.
std::vector<TSource> Sources() {
  std::vector<TSource> sources;
  for (const auto& [folder, floor] : kFloors) {
    std::vector<TSource> more = SourcesUnder(folder);
    sources.insert(sources.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  }
  return sources;
}

// The file an include means: a path from the root, a file beside the includer, or the
// one file of that name in the suite's folders; "" when outside the suite (generated
// files), "?" when the name is not unique.
std::string Resolve(const TSource& from, const std::string& name,
                    const std::multimap<std::string, std::string>& byName) {
  if (name.find('/') != std::string::npos && fs::exists(kRoot / name)) return name;
  const fs::path beside = fs::path(from.Path).parent_path() / name;
  if (fs::exists(kRoot / beside)) return beside.lexically_normal().generic_string();
  const auto [first, last] = byName.equal_range(fs::path(name).filename().string());
  if (first == last) return {};
  return std::next(first) == last ? first->second : "?";
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.find('/')); }

TEST(Layout, IncludesGoDownOrAcrossOwnFolderOnly) {
  const auto sources = Sources();
  std::multimap<std::string, std::string> byName;
  for (const auto& s : sources) byName.emplace(fs::path(s.Path).filename().string(), s.Path);
  for (const auto& s : sources) {
    for (const auto& name : s.Includes) {
      const std::string target = Resolve(s, name, byName);
      ASSERT_NE(target, "?") << s.Path << " includes \"" << name
                             << "\", a name several folders hold: name its folder from the root";
      if (target.empty()) continue;
      const std::string folder = FolderOf(target);
      const int from = kFloors.at(s.Folder), to = kFloors.at(folder);
      EXPECT_LE(to, from) << s.Path << " includes " << target << " from a floor above it";
      if (from == 3 && to == 3) {
        EXPECT_EQ(folder, s.Folder) << s.Path << " reaches into another program: " << target;
      }
    }
  }
}

TEST(Layout, TestsNameASharedHeaderWithItsFolder) {
  // A test program compiles with the include folders of every library it links, so a
  // bare name that several folders hold finds whichever comes first: a test of one
  // program could build against another's window of the same name.
  std::vector<TSource> sources = Sources();
  const std::vector<TSource> tests = SourcesUnder("tests");
  sources.insert(sources.end(), tests.begin(), tests.end());
  std::multimap<std::string, std::string> byName;
  for (const auto& s : sources) byName.emplace(fs::path(s.Path).filename().string(), s.Path);
  for (const auto& s : tests)
    for (const auto& name : s.Includes)
      EXPECT_NE(Resolve(s, name, byName), "?")
          << s.Path << " includes \"" << name << "\", a name several folders hold: name its folder from the root";
  EXPECT_GT(tests.size(), 100u);  // the walk found the tests
}

TEST(Layout, NoGlobalPointerToAWindow) {
  static const std::regex global(R"(extern\s+T\w*Form\s*\*)");
  for (const auto& s : Sources())
    EXPECT_FALSE(std::regex_search(ReadText(kRoot / s.Path), global)) << s.Path << " declares a global window pointer";
}

// Each program with windows starts through the suite's application object, whose net
// catches a shortage no handler answered; a plain QApplication would let it end the
// program.
TEST(Layout, EveryProgramWithWindowsStartsWithTheNet) {
  static const std::regex entry(R"(\bint\s+main\s*\()");
  static const std::regex plain(R"((^|[^\w:])QApplication\s+\w+\s*\()");
  static const std::regex net(R"(\bTProgramApplication\s+\w+\s*\()");
  size_t programs = 0;
  for (const auto& s : Sources()) {
    const std::string text = ReadText(kRoot / s.Path);
    if (s.Folder == "platform" || !std::regex_search(text, entry)) continue;
    ++programs;
    EXPECT_FALSE(std::regex_search(text, plain)) << s.Path << " makes a plain QApplication";
    EXPECT_TRUE(std::regex_search(text, net)) << s.Path << " does not start through TProgramApplication";
  }
  EXPECT_EQ(programs, 8u);  // the editor, story, batch, attach, movie, frame maker and both albums
}

// The pointer fields a class declares where anyone may reach them: its public sections,
// read from the header's text with comments and inline bodies left out. A member that is
// not a function and whose type is a pointer to a Qt class or one of ours counts.
std::vector<std::string> PublicPointerFields(const std::string& header) {
  static const std::regex comments(R"(//[^\n]*|/\*[\s\S]*?\*/)");
  static const std::regex classHead(R"(\bclass\s+(T\w+)\s*(?::[^;{]*)?\{)");
  static const std::regex label(R"(\b(public|protected|private)(\s+slots)?\s*:(?!:)|\bsignals\s*:)");
  static const std::regex pointerField(R"(^\s*(?:\w+::)*[QT]\w*\s*\*)");
  const std::string text = std::regex_replace(header, comments, " ");
  std::vector<std::string> found;
  for (std::sregex_iterator it(text.begin(), text.end(), classHead), end; it != end; ++it) {
    // The class body with every nested brace pair (inline bodies, initialisers) left out.
    std::string body;
    int depth = 1;
    for (size_t i = it->position() + it->length(); i < text.size() && depth > 0; ++i) {
      const char c = text[i];
      if (c == '{') ++depth;
      if (c == '}') --depth;
      if (depth == 1 && c != '}') body += c;
      if (depth > 1 && c == '{' && depth == 2) body += ';';  // an inline body ends its member
    }
    bool isPublic = false;  // a class starts private
    std::istringstream statements(body);
    for (std::string statement; std::getline(statements, statement, ';');) {
      std::smatch m;
      while (std::regex_search(statement, m, label)) {
        isPublic = m[1] == "public";
        statement = m.suffix();
      }
      if (isPublic && statement.find('(') == std::string::npos && std::regex_search(statement, pointerField))
        found.push_back((*it)[1].str() + ":" + std::regex_replace(statement, std::regex(R"(\s+)"), " "));
    }
  }
  return found;
}

TEST(Layout, WindowsKeepTheirControlsPrivate) {
  // Tests and other windows reach a window's controls by object name or through the
  // window's own operations, never through its fields.
  EXPECT_EQ(PublicPointerFields("class TA : public QWidget {\n Q_OBJECT\n public:\n  explicit TA();\n"
                                "  QAction *a, *b;\n QWidget* Part() const { return p; }\n private:\n QLabel* l;\n};"),
            std::vector<std::string>{"TA: QAction *a, *b"});
  // Every window of the suite: its header is named after its form (frm..., dlg_..., ...Dlg),
  // and the pages a window is made of (a pages/ folder).
  size_t windows = 0;
  for (const auto& s : Sources()) {
    const std::string name = fs::path(s.Path).filename().string();
    const bool page = s.Path.find("/pages/") != std::string::npos;
    if (!s.Path.ends_with(".h") ||
        !(page || name.starts_with("frm") || name.starts_with("dlg_") || name.ends_with("Dlg.h")))
      continue;
    ++windows;
    for (const auto& field : PublicPointerFields(ReadText(kRoot / s.Path)))
      ADD_FAILURE() << s.Path << " declares a public control: " << field;
  }
  EXPECT_GT(windows, 30u);  // the walk found the windows
}

TEST(Layout, NoIncludeCircle) {
  // Among windows a header and its source are one unit, as a reader sees them: two windows
  // that each include the other's header know each other, whichever file does it. Elsewhere
  // a source may use a module that uses it back; only headers must not go round.
  const auto sources = Sources();
  std::multimap<std::string, std::string> byName;
  for (const auto& s : sources) byName.emplace(fs::path(s.Path).filename().string(), s.Path);
  auto isWindow = [](const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    return name.starts_with("frm") || name.starts_with("dlg_");
  };
  auto unit = [](const std::string& path) { return fs::path(path).replace_extension().generic_string(); };
  std::map<std::string, std::set<std::string>> edges;
  for (const auto& s : sources) {
    for (const auto& name : s.Includes) {
      const std::string target = Resolve(s, name, byName);
      if (target.empty() || target == "?" || unit(target) == unit(s.Path)) continue;
      if (isWindow(s.Path) && isWindow(target))
        edges[unit(s.Path)].insert(unit(target));
      else if (s.Path.ends_with(".h"))
        edges[s.Path].insert(target);
    }
  }
  std::map<std::string, int> state;  // 1 on the path, 2 done
  std::vector<std::string> path;
  std::function<void(const std::string&)> visit = [&](const std::string& u) {
    state[u] = 1;
    path.push_back(u);
    for (const auto& next : edges[u]) {
      if (state[next] == 1) {
        std::string circle;
        for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it) circle += *it + " -> ";
        ADD_FAILURE() << "include circle: " << circle << next;
      } else if (state[next] == 0) {
        visit(next);
      }
    }
    path.pop_back();
    state[u] = 2;
  };
  for (const auto& [u, targets] : edges)
    if (state[u] == 0) visit(u);
}

// Inside a program or library, the routines and documents stay below the windows that
// show them, so each is built and tested without a window: the editor's model never
// includes its windows, the story's page model neither, the effects never their dialog,
// and the batch editor's core (jobs, workers, names, settings) no window code at all.
// The pages a window is made of sit below the window that holds them: the output
// dialog's and the batch window's pages never include their shell.
struct TInnerFloor {
  const char* Routines;  // the files held down, by the start of their path
  const char* Above;     // what they never include: a path start, or "/ui/" anywhere
  size_t AtLeast;        // files the walk must find, so a moved folder fails the rule
};

TEST(Layout, RoutinesNeverIncludeTheirWindows) {
  const TInnerFloor floors[] = {{"editor/model/", "editor/app/", 20},
                                {"story/model/", "story/ui/", 5},
                                {"effects/", "effects/ui/", 10},
                                {"batch/core/", "/ui/", 10},
                                {"editor/app/pages/", "editor/app/frmCommonDlg", 20},
                                {"batch/ui/pages/", "batch/ui/frmBatch", 16}};
  const auto sources = Sources();
  std::multimap<std::string, std::string> byName;
  for (const auto& s : sources) byName.emplace(fs::path(s.Path).filename().string(), s.Path);
  for (const auto& floor : floors) {
    const std::string above = floor.Above;
    const bool anywhere = !above.empty() && above.front() == '/';
    size_t checked = 0;
    for (const auto& s : sources) {
      if (!s.Path.starts_with(floor.Routines) || (!anywhere && s.Path.starts_with(above))) continue;
      ++checked;
      for (const auto& name : s.Includes) {
        const std::string target = Resolve(s, name, byName);
        const bool up = anywhere ? target.find(above) != std::string::npos : target.starts_with(above);
        EXPECT_FALSE(up) << s.Path << " includes " << target << ", a window above it";
      }
    }
    EXPECT_GE(checked, floor.AtLeast) << "too few files found under " << floor.Routines;
  }
}

}  // namespace
