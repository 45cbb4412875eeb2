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

if(ZANT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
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

# zant_test(NAME [GUI] [SOURCES ...] [LIBS ...]): one GoogleTest binary, one CTest entry.
# Without SOURCES it takes every .cpp of the current folder. GUI tests get a QApplication
# on the offscreen platform; every test gets private settings, data, documents and temp
# folders (tests/support).
function(zant_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
  if(ARG_GUI AND ZANT_CORE_ONLY)
    return()  # windows are not part of the core-only (sanitizer) build
  endif()
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE zant_test_main_gui ${ARG_LIBS})
  else()
    target_link_libraries(${name} PRIVATE zant_test_main ${ARG_LIBS})
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZANT_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data"
    TIMEOUT 600)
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
    message(FATAL_ERROR "zant_install_program(${target}): NAME_KO and GENERIC are required")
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
