# cmake -DBUILD_DIR=... -DPREFIX=... -P InstallIntoBuildTree.cmake
# A fresh install of the build into PREFIX, for the consumer tests.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
