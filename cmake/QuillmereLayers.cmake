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

# Each layer is reachable only through an include root of its own in the build
# tree, which holds a link to that layer's folder and nothing else. A target
# sees the roots of what it links, so an include of a layer above it (engine
# including state, a backend including the engine) finds no such file.
# FOLDER is relative to the source root, e.g. engine or platform/x11. With
# HEADERS_ONLY the root links the folder's own headers one by one rather than
# the folder, so the folders beneath it (the backends) stay out of it.
function(quillmere_include_root target scope folder)
  cmake_parse_arguments(PARSE_ARGV 3 root "HEADERS_ONLY" "" "")
  string(REPLACE "/" "-" name ${folder})
  set(root_dir ${PROJECT_BINARY_DIR}/include-roots/${name})
  set(link ${root_dir}/${folder})
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(root_HEADERS_ONLY)
    file(MAKE_DIRECTORY ${link})
    file(GLOB headers CONFIGURE_DEPENDS LIST_DIRECTORIES false ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    set(wanted)
    foreach(header IN LISTS headers)
      get_filename_component(file_name ${header} NAME)
      list(APPEND wanted ${link}/${file_name})
      file(CREATE_LINK ${header} ${link}/${file_name} SYMBOLIC)
    endforeach()
    # Links to headers that are gone would keep stale includes building.
    file(GLOB present LIST_DIRECTORIES false ${link}/*)
    foreach(file IN LISTS present)
      if(NOT file IN_LIST wanted)
        file(REMOVE ${file})
      endif()
    endforeach()
  else()
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${link} SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} ${root_dir})
endfunction()
