# The engine and state layers are plain C++: any Qt or X11 include there fails
# the build before it compiles. Headers are those under the current directory,
# or, with HEADER_DIRS, those directly in the directories given.
function(quillmere_plain_cxx_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "HEADER_DIRS")
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_layer_check.stamp)
  get_target_property(sources ${target} SOURCES)
  if(layer_HEADER_DIRS)
    set(headers)
    foreach(dir IN LISTS layer_HEADER_DIRS)
      file(GLOB dir_headers CONFIGURE_DEPENDS ${dir}/*.h)
      list(APPEND headers ${dir_headers})
    endforeach()
  else()
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  set(files)
  foreach(source IN LISTS sources headers)
    get_filename_component(path ${source} ABSOLUTE ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND files ${path})
  endforeach()
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DFILES="${files}" -DSTAMP=${stamp} -DLAYER=${target}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckPlainIncludes.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/CheckPlainIncludes.cmake
    COMMENT "Checking that ${target} includes only the standard library and the project")
  add_custom_target(${target}_layer_check DEPENDS ${stamp})
  add_dependencies(${target} ${target}_layer_check)
endfunction()
