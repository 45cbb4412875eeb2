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
