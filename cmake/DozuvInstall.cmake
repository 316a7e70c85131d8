# What `cmake --install` puts under the prefix:
#   bin/dozuv                              the program (tools/CMakeLists.txt)
#   lib/libdozuv.a or libdozuv.so          the library: the OWL layer, the reasoner, the C API
#   include/dozuv/dozuv.h                  the C API
#   include/dozuv/{model,ontology}/...     the C++ headers, laid out as in the source tree
#   lib/cmake/dozuv/                       the CMake package: find_package(dozuv) gives dozuv::dozuv
#   lib/pkgconfig/dozuv.pc                 the same for pkg-config
#   share/dozuv/examples/                  the marketplace example that `dozuv` runs by default
#
# The C++ headers include each other as "model/..." and "ontology/...", so include/dozuv is on
# the include path of consumers, next to include (for <dozuv/dozuv.h>).

include(CMakePackageConfigHelpers)

set(DOZUV_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/dozuv)

# The installed library is made of the objects of the layers, so nothing is compiled twice; in
# a shared build it exports only what the headers mark DOZUV_API, and the C API.
add_library(dozuv_library
  $<TARGET_OBJECTS:dozuv_ontology> $<TARGET_OBJECTS:dozuv> $<TARGET_OBJECTS:dozuv_interop>
  $<TARGET_OBJECTS:dozuv_c>)
add_dependencies(dozuv_library dozuv_ontology dozuv dozuv_interop dozuv_c)
set_target_properties(dozuv_library PROPERTIES
  OUTPUT_NAME dozuv
  EXPORT_NAME dozuv
  LINKER_LANGUAGE CXX
  ARCHIVE_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib
  LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib
  VERSION ${PROJECT_VERSION}
  SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
target_include_directories(dozuv_library INTERFACE
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/dozuv>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_compile_features(dozuv_library INTERFACE cxx_std_20)
target_link_libraries(dozuv_library
  PUBLIC Threads::Threads
  PRIVATE PkgConfig::RAPTOR2 PkgConfig::SERD PkgConfig::UTF8PROC LibXml2::LibXml2 ZLIB::ZLIB LibLZMA::LibLZMA)
if(BUILD_SHARED_LIBS)
  # A shared library that misses a symbol fails here, not in the application that loads it.
  target_link_options(dozuv_library PRIVATE -Wl,--no-undefined)
endif()

install(TARGETS dozuv_library EXPORT dozuvTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(EXPORT dozuvTargets NAMESPACE dozuv:: DESTINATION ${DOZUV_INSTALL_CMAKEDIR})

# The public headers: the roots below and every header of the project they include, found by
# following the includes, so that an include added to a public header never breaks the install
# and internal headers stay out of it.
set(DOZUV_PUBLIC_HEADERS
  model/reasoner/DozuvIdavovid.h
  model/reasoner/Version.h
  model/knowledgebase/KBWrapper.h
  model/description/SemanticDescription.h
  model/matchmaking/Abduction.h
  model/matchmaking/Contraction.h
  model/matchmaking/Composition.h
  model/logging/Logger.h
  model/logging/StdOutLogger.h
  model/logging/InMemoryLogger.h
  model/logging/FileLogger.h
  ontology/OWLOntologyManager.h)

function(dozuv_header_closure roots out)
  set(pending ${roots})
  set(found)
  while(pending)
    list(POP_FRONT pending header)
    if(header IN_LIST found)
      continue()
    endif()
    list(APPEND found ${header})
    file(STRINGS ${PROJECT_SOURCE_DIR}/${header} lines REGEX "^#include \"")
    cmake_path(GET header PARENT_PATH folder)
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
      # As the compiler looks: beside the including header first, then from the root.
      cmake_path(APPEND folder ${included} OUTPUT_VARIABLE beside)
      cmake_path(NORMAL_PATH beside)
      if(EXISTS ${PROJECT_SOURCE_DIR}/${beside})
        list(APPEND pending ${beside})
      elseif(EXISTS ${PROJECT_SOURCE_DIR}/${included})
        list(APPEND pending ${included})
      endif()
    endforeach()
  endwhile()
  list(SORT found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

dozuv_header_closure("${DOZUV_PUBLIC_HEADERS}" DOZUV_INSTALLED_HEADERS)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${DOZUV_PUBLIC_HEADERS})
foreach(header IN LISTS DOZUV_INSTALLED_HEADERS)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${header})
  cmake_path(GET header PARENT_PATH folder)
  install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/dozuv/${folder})
endforeach()
install(FILES bindings/c/include/dozuv/dozuv.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/dozuv)

set(DOZUV_INSTALL_EXAMPLESDIR ${CMAKE_INSTALL_DATADIR}/dozuv/examples)
install(FILES examples/marketplace.ofn examples/marketplace-requests.ofn
  DESTINATION ${DOZUV_INSTALL_EXAMPLESDIR})

# The CMake package. A static library brings its dependencies into the consumer's link.
if(BUILD_SHARED_LIBS)
  set(DOZUV_STATIC_LIBRARY OFF)
else()
  set(DOZUV_STATIC_LIBRARY ON)
endif()
configure_package_config_file(cmake/dozuvConfig.cmake.in
  ${PROJECT_BINARY_DIR}/dozuvConfig.cmake
  INSTALL_DESTINATION ${DOZUV_INSTALL_CMAKEDIR}
  PATH_VARS DOZUV_INSTALL_EXAMPLESDIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/dozuvConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/dozuvConfig.cmake ${PROJECT_BINARY_DIR}/dozuvConfigVersion.cmake
  DESTINATION ${DOZUV_INSTALL_CMAKEDIR})

# The pkg-config file finds its prefix from where it lies, so the install can be moved.
# Linking a static libdozuv needs its dependencies and the C++ runtime (for C programs) on the
# command line, hence Requires and Libs rather than their .private forms.
cmake_path(RELATIVE_PATH CMAKE_INSTALL_PREFIX BASE_DIRECTORY
  ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig OUTPUT_VARIABLE DOZUV_PC_TO_PREFIX)
set(DOZUV_PC_DEPENDENCIES "raptor2 serd-0 libxml-2.0 zlib liblzma libutf8proc")
if(BUILD_SHARED_LIBS)
  set(DOZUV_PC_REQUIRES "Requires.private: ${DOZUV_PC_DEPENDENCIES}")
  set(DOZUV_PC_LIBS "-L\${libdir} -ldozuv")
  set(DOZUV_PC_LIBS_PRIVATE "Libs.private: -pthread")
else()
  set(DOZUV_PC_REQUIRES "Requires: ${DOZUV_PC_DEPENDENCIES}")
  set(DOZUV_PC_LIBS "-L\${libdir} -ldozuv -pthread -lstdc++ -lm")
  set(DOZUV_PC_LIBS_PRIVATE "")
endif()
configure_file(cmake/dozuv.pc.in ${PROJECT_BINARY_DIR}/dozuv.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/dozuv.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
