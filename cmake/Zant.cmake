# Shared build settings and helpers for every folder of the suite.
set(ZANT_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

set(CMAKE_AUTOMOC ON)
find_package(Qt6 REQUIRED COMPONENTS Core Gui)
if(NOT ZANT_CORE_ONLY)
  find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport Multimedia DBus Test)
endif()
if(BUILD_TESTING)
  find_package(GTest REQUIRED)
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# A routine marked [[nodiscard]] says whether a save, write, load or read worked; a caller
# that drops the answer would lose a failure the user must hear of, so that fails the build.
add_compile_options(-Werror=unused-result)

# The test, fuzz and benchmark programs each link most of the suite with its debug data;
# LLVM's linker does that in about a third of the GNU linker's processor time
# (packages.txt installs it).
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld ZANT_HAVE_LLD)
if(ZANT_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Debug data: the test and sanitizer builds need the file and line of each frame in a
# backtrace or a sanitizer's report, and line tables give those. Variables and types
# (full -g) cost gcc a quarter of each unit's processor time and make the objects four to
# seven times larger for the linker; only a debugger session needs them, so they come
# with -DZANT_FULL_DEBUG_INFO=ON (a plain Debug build keeps them as well).
option(ZANT_FULL_DEBUG_INFO "Full debug data (variables, types) in the test and sanitizer builds" OFF)
if(NOT ZANT_FULL_DEBUG_INFO)
  if(ZANT_SANITIZE OR ZANT_TSAN)
    add_compile_options(-g1)
  else()
    add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
  endif()
endif()

# Unity builds: each target's sources are compiled a few files to a unit, so the
# standard library, Qt and GoogleTest headers are parsed once per unit instead of once
# per file; that was most of the build's processor time (the gcc half about halves).
# Helpers local to a file (anonymous namespace, static) must therefore have names of their
# own within their target. -DZANT_UNITY=OFF compiles file by file.
option(ZANT_UNITY "Compile each target's files together, a few to a unit" ON)
set(ZANT_UNITY_BATCH 16 CACHE STRING "Files per unit of a unity build")
# Test files are long (tables, fixtures, GoogleTest's macros): sixteen of them made one
# unit of over a minute and a half under the sanitizers, the build's longest single step,
# which the rest of the build waited on at its end. Fewer to a unit spread over the cores.
set(ZANT_TEST_UNITY_BATCH 6 CACHE STRING "Files per unit of a test program's unity build")
if(ZANT_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${ZANT_UNITY_BATCH})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A test fixture in a file's anonymous namespace is, in a combined unit, "used from
    # another file"; that warning is meant for headers.
    add_compile_options(-Wno-subobject-linkage)
  endif()
endif()

if(ZANT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(ZANT_TSAN)
  # ThreadSanitizer (clang): a build of its own, apart from the test command's two, for
  # the tests labelled "threads" (scripts/tsan.sh). Qt itself is not instrumented, so a
  # report whose every frame of ours is only Qt's locking may be a false one.
  if(ZANT_SANITIZE OR ZANT_FUZZ)
    message(FATAL_ERROR "ZANT_TSAN cannot be combined with ZANT_SANITIZE or ZANT_FUZZ")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(ZANT_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# zant_library(NAME [QT Widgets ...] [LIBS ...]): one library per folder, made of
# every .cpp/.h in that folder (sub-folders are libraries of their own).
function(zant_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;QT" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  foreach(q IN LISTS ARG_QT)
    target_link_libraries(${name} PUBLIC Qt6::${q})
  endforeach()
endfunction()

# zant_test_code_options(<target>): a test's own code is checks and fixtures, whose
# optimisation buys nothing but costs gcc about a fifth of each test unit; the code under
# test keeps its own level (the effects their -O3). A target may still ask for more
# afterwards (the sanitizer build's effects tests).
function(zant_test_code_options target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-Og>)
endfunction()

# CTest's limit for one test program (or one shard of it), in seconds. It only turns a hang
# into a failure: a test waits for the event it means, each wait with its own bound far
# above need (tests/support/ZantTestSupport.h), so the limit stands far above what the
# slowest program needs under a sanitizer on a machine loaded many times over (beside two
# other whole test commands, one test of 154 ms took 91 s; at a load of about 35 on 8
# cores, one ThreadSanitizer shard of the editor's window tests took 427 s, its shortage
# walk alone 284 s).
set(ZANT_TEST_TIMEOUT 3600 CACHE STRING "CTest's time limit for one test program, in seconds (a hang guard)")

# zant_test(NAME [GUI] [THREADS] [SANITIZER_SHARDS n] [SOURCES ...] [LIBS ...]): one
# GoogleTest binary, one CTest entry. Without SOURCES it takes every .cpp of the current
# folder. GUI tests get a QApplication on the offscreen platform; every test gets private
# settings, data, documents and temp folders (tests/support).
function(zant_test name)
  cmake_parse_arguments(ARG "GUI;THREADS" "SANITIZER_SHARDS" "SOURCES;LIBS" ${ARGN})
  if(ARG_GUI AND ZANT_CORE_ONLY)
    return()  # windows are not part of the core-only (sanitizer) build
  endif()
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE ${ZANT_TEST_UNITY_BATCH})
  zant_test_code_options(${name})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE zant_test_main_gui ${ARG_LIBS})
  else()
    target_link_libraries(${name} PRIVATE zant_test_main ${ARG_LIBS})
  endif()
  set(env "QT_QPA_PLATFORM=offscreen;ZANT_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data")
  # Under a sanitizer a program runs several times slower: the longest ones deal their
  # tests out to several CTest entries (GoogleTest's shards) that run side by side, and
  # under ThreadSanitizer every threaded program does. scripts/tsan.sh takes the
  # program's name back from "<program>_shard<N>".
  set(shards 1)
  if(ZANT_TSAN AND ARG_THREADS)
    set(shards 4)
  elseif(ZANT_SANITIZE AND ARG_SANITIZER_SHARDS)
    set(shards ${ARG_SANITIZER_SHARDS})
  endif()
  if(shards GREATER 1)
    math(EXPR last "${shards} - 1")
    foreach(shard RANGE ${last})
      set(entry ${name}_shard${shard})
      add_test(NAME ${entry} COMMAND ${name})
      set_tests_properties(${entry} PROPERTIES
        ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}" TIMEOUT ${ZANT_TEST_TIMEOUT})
      if(ARG_THREADS)
        set_tests_properties(${entry} PROPERTIES LABELS threads)
      endif()
    endforeach()
    return()
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${ZANT_TEST_TIMEOUT})
  if(ARG_THREADS)
    # The code under test runs work on threads of its own: the ThreadSanitizer build
    # (scripts/tsan.sh) builds and runs the tests with this label.
    set_tests_properties(${name} PROPERTIES LABELS threads)
  endif()
endfunction()

# zant_all_libraries(OUT): every static library the suite's folders defined so far.
# Fuzz targets and benchmarks link them all and the linker keeps only what each uses,
# so a new target needs no list of its own.
function(zant_all_libraries out)
  set(libs)
  foreach(dir IN LISTS ZANT_FOLDERS)
    if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
      get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR}/${dir} PROPERTY BUILDSYSTEM_TARGETS)
      foreach(t IN LISTS targets)
        get_target_property(type ${t} TYPE)
        if(type STREQUAL "STATIC_LIBRARY")
          list(APPEND libs ${t})
        endif()
      endforeach()
    endif()
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()

# Where the build tree keeps what an install puts below the prefix, so a program started
# from the build finds its content at <exe>/../share/zant/content as an installed one does.
set(ZANT_BUILD_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
set(ZANT_BUILD_SHARE_DIR ${CMAKE_BINARY_DIR}/share)
set(ZANT_ICON_SIZES 48 128 256)

# zant_install_program(<target> NAME_KO "<Korean name>" GENERIC "<English generic name>"
#                      [COMMENT "<Korean comment>"] [NO_DESKTOP]):
# builds the program into <build>/bin beside the starter content, installs it to bin/
# and, unless NO_DESKTOP, gives it a desktop entry (share/applications/<target>.desktop)
# and an icon drawn by the content maker (share/icons/hicolor/<size>/apps/<target>.png).
# The program depends on the starter content, so starting it from the build finds it.
function(zant_install_program target)
  cmake_parse_arguments(ARG "NO_DESKTOP" "NAME_KO;GENERIC;COMMENT" "" ${ARGN})
  if(ZANT_SANITIZE)
    # The sanitizer build runs tests and fuzz targets, never the programs: it builds a
    # program only when something it runs needs it (the editor carries the album viewers).
    set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
    return()
  endif()
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${ZANT_BUILD_BIN_DIR}
    INSTALL_RPATH "$ORIGIN/../lib")
  add_dependencies(${target} zant_content)
  install(TARGETS ${target} RUNTIME DESTINATION bin)
  set_property(GLOBAL APPEND PROPERTY ZANT_INSTALLED_PROGRAMS ${target})
  if(ARG_NO_DESKTOP)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY ZANT_DESKTOP_PROGRAMS ${target})
  if(NOT ARG_NAME_KO OR NOT ARG_GENERIC)
    # Still installable, but the menu shows the executable's name until it is given its own.
    message(AUTHOR_WARNING "zant_install_program(${target}): give NAME_KO and GENERIC for its desktop entry")
    if(NOT ARG_NAME_KO)
      set(ARG_NAME_KO ${target})
    endif()
    if(NOT ARG_GENERIC)
      set(ARG_GENERIC "Photo Tool")
    endif()
  endif()

  set(desktop ${ZANT_BUILD_SHARE_DIR}/applications/${target}.desktop)
  set(ZANT_DESKTOP_EXEC ${target})
  set(ZANT_DESKTOP_NAME ${ARG_NAME_KO})
  set(ZANT_DESKTOP_GENERIC ${ARG_GENERIC})
  set(ZANT_DESKTOP_ICON ${target})
  if(ARG_COMMENT)
    set(ZANT_DESKTOP_COMMENT "Comment=${ARG_COMMENT}\n")
  else()
    set(ZANT_DESKTOP_COMMENT "")
  endif()
  configure_file(${ZANT_CMAKE_DIR}/program.desktop.in ${desktop} @ONLY)
  install(FILES ${desktop} DESTINATION share/applications)

  set(icons)
  foreach(size IN LISTS ZANT_ICON_SIZES)
    list(APPEND icons ${ZANT_BUILD_SHARE_DIR}/icons/hicolor/${size}x${size}/apps/${target}.png)
  endforeach()
  add_custom_command(OUTPUT ${icons}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:ZantContentMaker> --icon ${target} ${ZANT_BUILD_SHARE_DIR}/icons/hicolor ${ZANT_ICON_SIZES}
    DEPENDS ZantContentMaker
    COMMENT "Drawing the icon of ${target}" VERBATIM)
  add_custom_target(${target}_icon DEPENDS ${icons})
  add_dependencies(${target} ${target}_icon)
  foreach(size IN LISTS ZANT_ICON_SIZES)
    install(FILES ${ZANT_BUILD_SHARE_DIR}/icons/hicolor/${size}x${size}/apps/${target}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps)
  endforeach()
endfunction()

# Precompiled headers. Nearly every unit includes the same standard library and Qt headers
# (and every test GoogleTest), whose parsing used to be most of the build's processor time.
# They are compiled once per kind of target into a small host library, and every target of
# that kind reuses the host's header: a precompiled header is only taken by units compiled
# with the same flags (position-independent library code or executable code, and for clang
# the same optimisation and sanitizer flags), so each host mirrors the flags of its users.
# Hosts are made only for kinds some target needs.
# On by default for clang, which reads a precompiled header lazily: a unit costs a quarter
# to a third of its processor time. gcc loads the whole header (some 200 MB) into every
# unit, which measured slower than parsing the headers each unit names; -DZANT_PCH=ON
# turns it on there too.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(zant_pch_default ON)
else()
  set(zant_pch_default OFF)
endif()
option(ZANT_PCH "Precompile the standard library, Qt and GoogleTest headers" ${zant_pch_default})

set(ZANT_PCH_CORE
  <algorithm> <array> <atomic> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
  <deque> <functional> <limits> <map> <memory> <mutex> <optional> <set> <string> <utility>
  <vector>
  <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QElapsedTimer> <QFile> <QFileInfo>
  <QHash> <QList> <QObject> <QPointer> <QProcess> <QRegularExpression> <QSaveFile> <QSet>
  <QString> <QStringList> <QTemporaryDir> <QThread> <QTimer>
  <QColor> <QFont> <QFontDatabase> <QGuiApplication> <QIcon> <QImage> <QKeyEvent>
  <QLinearGradient> <QMouseEvent> <QPainter> <QPainterPath> <QPixmap> <QScreen> <QTransform>)
set(ZANT_PCH_WIDGETS ${ZANT_PCH_CORE}
  <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QFrame> <QGridLayout>
  <QGroupBox> <QHBoxLayout> <QLabel> <QLineEdit> <QListWidget> <QMenu> <QPlainTextEdit>
  <QProgressBar> <QPushButton> <QRadioButton> <QScrollBar> <QSlider> <QSpinBox> <QTabBar>
  <QTabWidget> <QToolButton> <QTreeWidget> <QVBoxLayout> <QWidget>)
set(ZANT_PCH_TEST ${ZANT_PCH_CORE} <gtest/gtest.h>)
set(ZANT_PCH_TEST_GUI ${ZANT_PCH_WIDGETS} <gtest/gtest.h> <QSignalSpy> <QTest>)
# What each kind's host links: it gives the host its users' Qt definitions. The test
# headers look at which Qt modules are defined, so the window tests' host links the same
# modules as the window tests' main (tests/support).
set(ZANT_PCH_CORE_LINK Qt6::Core Qt6::Gui)
set(ZANT_PCH_WIDGETS_LINK Qt6::Widgets)
set(ZANT_PCH_TEST_LINK Qt6::Core Qt6::Gui GTest::gtest)
set(ZANT_PCH_TEST_GUI_LINK Qt6::Widgets Qt6::PrintSupport Qt6::Multimedia Qt6::DBus GTest::gtest)

# _zant_usage_closure(<target> <out>): the target and every target whose usage
# requirements (definitions, include folders) reach it; link-only dependencies do not.
function(_zant_usage_closure target out)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(real ${t} ALIASED_TARGET)
    if(real)
      list(APPEND queue ${real})
      continue()
    endif()
    set(deps)
    if(t STREQUAL target)
      get_target_property(deps ${t} LINK_LIBRARIES)
    endif()
    get_target_property(interface ${t} INTERFACE_LINK_LIBRARIES)
    foreach(d IN LISTS deps interface)
      if(d AND NOT d MATCHES "-NOTFOUND$" AND NOT d MATCHES "^\\$<")
        list(APPEND queue ${d})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# _zant_pch_host(<kind> <pie> <options> <out>): the host of one kind of target, made on
# first use. <pie> is ON for executables' units; <options> are the users' own compile
# options where the compiler insists on them (clang: optimisation, fuzzer).
function(_zant_pch_host kind pie options out)
  string(TOLOWER "zant_pch_${kind}" host)
  if(pie)
    string(APPEND host "_exe")
  endif()
  if(options)
    string(MD5 hash "${options}")
    string(SUBSTRING ${hash} 0 8 hash)
    string(APPEND host "_${hash}")
  endif()
  if(NOT TARGET ${host})
    add_library(${host} OBJECT ${ZANT_CMAKE_DIR}/pch_host.cpp)
    set_target_properties(${host} PROPERTIES AUTOMOC OFF)
    if(pie)
      # The flag CMake gives executables' units.
      set_target_properties(${host} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
      target_compile_options(${host} PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
    endif()
    target_compile_options(${host} PRIVATE ${options})
    target_link_libraries(${host} PRIVATE ${ZANT_PCH_${kind}_LINK})
    if(kind STREQUAL "TEST_GUI")
      # Qt's test module without linking it: linking would define each test's own build
      # folder (QT_TESTCASE_BUILDDIR), which clang requires to match between the header
      # and every unit that takes it.
      target_include_directories(${host} SYSTEM PRIVATE $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
      target_compile_definitions(${host} PRIVATE QT_TESTLIB_LIB)
    endif()
    target_precompile_headers(${host} PRIVATE ${ZANT_PCH_${kind}})
  endif()
  set(${out} ${host} PARENT_SCOPE)
endfunction()

# _zant_targets_below(<dir> <out>): every target defined in a folder and its sub-folders.
function(_zant_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _zant_targets_below(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# zant_precompile_headers(): called once, after every folder: gives each C++ target that
# uses Qt the precompiled headers of its kind (library or executable, with or without
# widgets, test or not). Targets without Qt (the SWF writer) keep plain compiles.
function(zant_precompile_headers)
  if(NOT ZANT_PCH)
    return()
  endif()
  _zant_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" OR t MATCHES "^zant_pch_")
      continue()
    endif()
    _zant_usage_closure(${t} closure)
    if("Qt6::Widgets" IN_LIST closure)
      set(kind WIDGETS)
    elseif("Qt6::Gui" IN_LIST closure)
      set(kind CORE)
    else()
      continue()
    endif()
    set(pie OFF)
    if(type STREQUAL "EXECUTABLE")
      set(pie ON)
      if("GTest::gtest" IN_LIST closure)
        if(kind STREQUAL "WIDGETS")
          set(kind TEST_GUI)
        else()
          set(kind TEST)
        endif()
      endif()
    endif()
    # gcc takes a header precompiled at another optimisation level; clang does not, nor
    # one made without the fuzzer's instrumentation.
    set(options)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      get_target_property(options ${t} COMPILE_OPTIONS)
      if(NOT options)
        set(options)
      endif()
      # The suite's own options (add_compile_options) reach the hosts as well.
      get_directory_property(common DIRECTORY ${CMAKE_SOURCE_DIR} COMPILE_OPTIONS)
      list(REMOVE_ITEM options ${common})
    endif()
    _zant_pch_host(${kind} ${pie} "${options}" host)
    target_precompile_headers(${t} REUSE_FROM ${host})
  endforeach()
endfunction()
