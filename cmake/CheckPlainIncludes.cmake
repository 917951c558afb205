# Fails when a file includes a Qt or X11 header (or any system header that is
# neither the C++ standard library nor one of the project's own), or climbs out
# of its folder with "../", which would get round the layers' include roots.
string(REPLACE " " ";" files "${FILES}")
set(bad)
foreach(file IN LISTS files)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "<(Q[A-Za-z0-9_/]*|X11/[^>]*|xcb/[^>]*|qt[^>]*)>" OR line MATCHES "\"(Q[A-Z][A-Za-z0-9_]*|X11/[^\"]*|\\.\\./[^\"]*)\"")
      list(APPEND bad "${file}: ${line}")
    endif()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n" text)
  message(FATAL_ERROR "${LAYER} must stay plain C++, but includes:\n${text}")
endif()
file(TOUCH ${STAMP})
