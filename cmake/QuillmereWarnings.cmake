# Warnings are errors for the project's own code only.
add_library(quillmere_warnings INTERFACE)
target_compile_options(quillmere_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 reports impossible overlaps inside std::string's own concatenation at -O3.
  target_compile_options(quillmere_warnings INTERFACE -Wno-restrict)
endif()
if(QUILLMERE_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC warns of uninitialized values that are not under -fsanitize=address
  # (its manual says so), inside the standard library's own headers.
  target_compile_options(quillmere_warnings INTERFACE -Wno-maybe-uninitialized)
endif()
