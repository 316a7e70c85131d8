# cmake -DMODE=find_package|pkg_config -DPREFIX=... -DLIBDIR=lib -DWORK_DIR=... -DCONSUMER_DIR=...
#       -DMATCHMAKING_EXAMPLE=... -DREADME=... -DC_COMPILER=... -DCXX_COMPILER=...
#       [-DEXTRA_FLAGS=...] -P BuildConsumer.cmake
# Builds two programs against the installed dozuv in PREFIX, the way its users would: with
# find_package(dozuv) (the project in consumer/), or with the flags of
# `pkg-config --cflags --libs dozuv`. They are the C++ matchmaking example and the C example of
# README.md; both then run on the installed example data.

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "${command}\nfailed (${result}):\n${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

function(expect text pattern)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "expected output matching '${pattern}', got:\n${text}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(examples ${PREFIX}/share/dozuv/examples)

# The README's C example is the one block of C in it.
file(READ ${README} readme)
if(NOT readme MATCHES "```c\n([^`]*)```")
  message(FATAL_ERROR "${README} has no C example")
endif()
set(c_example ${WORK_DIR}/readme-example.c)
file(WRITE ${c_example} "${CMAKE_MATCH_1}")

if(MODE STREQUAL "find_package")
  run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR} -G Ninja
      -DCMAKE_PREFIX_PATH=${PREFIX} -DCMAKE_BUILD_TYPE=Release
      -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
      "-DCMAKE_C_FLAGS=${EXTRA_FLAGS}" "-DCMAKE_CXX_FLAGS=${EXTRA_FLAGS}"
      "-DCMAKE_EXE_LINKER_FLAGS=${EXTRA_FLAGS}"
      -DMATCHMAKING_EXAMPLE=${MATCHMAKING_EXAMPLE} -DC_EXAMPLE=${c_example})
  run(${CMAKE_COMMAND} --build ${WORK_DIR})
elseif(MODE STREQUAL "pkg_config")
  find_program(PKG_CONFIG pkg-config REQUIRED)
  set(ENV{PKG_CONFIG_PATH} ${PREFIX}/${LIBDIR}/pkgconfig)
  run(${PKG_CONFIG} --cflags --libs dozuv)
  string(STRIP "${output}" flags)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  separate_arguments(extra UNIX_COMMAND "${EXTRA_FLAGS}")
  # A shared libdozuv outside the linker's search path is found at run time through the rpath.
  list(APPEND flags -Wl,-rpath,${PREFIX}/${LIBDIR})
  run(${CXX_COMPILER} -std=c++20 ${extra} "-DDOZUV_EXAMPLES_DIR=\"${examples}\""
      ${MATCHMAKING_EXAMPLE} -o ${WORK_DIR}/marketplace ${flags})
  run(${C_COMPILER} -std=c99 ${extra} ${c_example} -o ${WORK_DIR}/rank ${flags})
else()
  message(FATAL_ERROR "MODE is find_package or pkg_config")
endif()

run(${WORK_DIR}/marketplace)
expect("${output}" "Covered: http://example.org/marketplace#")
# The C example reads the marketplace from the folder it runs in.
execute_process(COMMAND ${WORK_DIR}/rank WORKING_DIRECTORY ${examples} RESULT_VARIABLE result
                OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the README's C example failed (${result}):\n${output}")
endif()
expect("${output}" "\"rank\": 1,\n *\"resource\": \"http://example.org/marketplace#gaming-laptop-refurbished\"")
message(STATUS "${MODE}: built and ran the matchmaking example and the README's C example")
