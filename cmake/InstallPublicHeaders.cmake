# Installs the public headers, run by `cmake --install` and by CPack. Each
# header of include/orvreport that wraps one engine header of the same name
# ("control/TORVREP.h") is installed as that header's text; the engine
# headers they reach are installed beside them, all in one folder, each
# include rewritten to <orvreport/Name.h>. Only the control's own headers and
# the currency value may be reached: a public header that includes anything
# else of the engine stops the install, so the engine's records never become
# part of what hosts compile against.
#
# Set by the caller: ORV_PUBLIC_DIR (include/orvreport), ORV_HEADER_ROOTS
# (where room headers are found: src and its build folder), ORV_STAGE_DIR
# (scratch folder in the build tree) and ORV_INCLUDE_DESTINATION (relative
# to the install prefix).

set(ORV_PUBLIC_EDGE "^control/[^/]+$|^document/Currency\\.h$")

function(orv_find_header name result)
  foreach(root ${ORV_HEADER_ROOTS})
    if(EXISTS "${root}/${name}")
      set(${result} "${root}/${name}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "Installing headers: ${name} is included but found in none of ${ORV_HEADER_ROOTS}")
endfunction()

# Copies one header to the stage with its engine includes rewritten and
# appends the headers it includes to the list named by `queue`.
function(orv_stage_header source target queue)
  file(READ "${source}" content)
  string(REGEX MATCHALL "#include \"[^\"]+\"" includes "${content}")
  set(found ${${queue}})
  foreach(line ${includes})
    string(REGEX REPLACE "#include \"([^\"]+)\"" "\\1" name "${line}")
    if(NOT name MATCHES "${ORV_PUBLIC_EDGE}")
      message(FATAL_ERROR "Installing headers: ${source} includes ${name}, which is the engine's own")
    endif()
    get_filename_component(base "${name}" NAME)
    string(REPLACE "${line}" "#include <orvreport/${base}>" content "${content}")
    list(APPEND found "${name}")
  endforeach()
  file(WRITE "${target}" "${content}")
  set(${queue} ${found} PARENT_SCOPE)
endfunction()

set(stage "${ORV_STAGE_DIR}/orvreport")
file(REMOVE_RECURSE "${ORV_STAGE_DIR}")
file(GLOB public RELATIVE "${ORV_PUBLIC_DIR}" "${ORV_PUBLIC_DIR}/*.h")
set(pending "")
foreach(name ${public})
  file(STRINGS "${ORV_PUBLIC_DIR}/${name}" wrapped REGEX "^#include \"[^\"]+/${name}\"$")
  list(LENGTH wrapped wraps)
  if(wraps EQUAL 1)
    string(REGEX REPLACE "^#include \"([^\"]+)\"$" "\\1" inner "${wrapped}")
    list(APPEND pending "${inner}")
  else()
    orv_stage_header("${ORV_PUBLIC_DIR}/${name}" "${stage}/${name}" pending)
  endif()
endforeach()

set(done "")
while(pending)
  list(POP_FRONT pending name)
  list(FIND done "${name}" seen)
  if(NOT seen EQUAL -1)
    continue()
  endif()
  list(APPEND done "${name}")
  get_filename_component(base "${name}" NAME)
  if(EXISTS "${stage}/${base}")
    message(FATAL_ERROR "Installing headers: two public headers are named ${base}")
  endif()
  orv_find_header("${name}" path)
  orv_stage_header("${path}" "${stage}/${base}" pending)
endwhile()

file(INSTALL "${stage}" DESTINATION "${CMAKE_INSTALL_PREFIX}/${ORV_INCLUDE_DESTINATION}")
