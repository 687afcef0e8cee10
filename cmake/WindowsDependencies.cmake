# The libraries of the Windows build, which Debian ships only for Linux:
#  - CLI11 and nlohmann-json are header-only: their headers are copied into
#    the build, since adding /usr/include would bring Linux's C headers along;
#  - GoogleTest is compiled from Debian's googletest sources;
#  - libspng is compiled from its Debian source package, fetched by
#    scripts/install-windows-deps.sh, over Debian's zlib for Windows.
# Included before the project's warning options: these are not our sources.

set(zorm_deps ${CMAKE_BINARY_DIR}/_deps)

# Icons, version resources and manifests (windres), for every folder below:
# a language is enabled from the top-level directory.
enable_language(RC)
include(${CMAKE_CURRENT_LIST_DIR}/WindowsResources.cmake)

foreach(header_dir CLI nlohmann)
  if(NOT EXISTS /usr/include/${header_dir})
    message(FATAL_ERROR "/usr/include/${header_dir} is missing: run scripts/install-windows-deps.sh")
  endif()
  file(COPY /usr/include/${header_dir} DESTINATION ${zorm_deps}/include)
endforeach()
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${zorm_deps}/include)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${zorm_deps}/include)

if(BUILD_TESTING AND ZORM_BUILD_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${zorm_deps}/googletest EXCLUDE_FROM_ALL SYSTEM)
  foreach(gtest_target gtest gtest_main gmock gmock_main)
    # googletest names its targets GTest::x itself.
    set_target_properties(${gtest_target} PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
  endforeach()
endif()

set(ZORM_SPNG_SOURCE_DIR ${zorm_deps}/libspng CACHE PATH "The libspng source tree for the Windows build")
if(NOT EXISTS ${ZORM_SPNG_SOURCE_DIR}/spng/spng.c)
  message(FATAL_ERROR "No libspng source in ${ZORM_SPNG_SOURCE_DIR}: run scripts/install-windows-deps.sh")
endif()
find_library(ZORM_WINDOWS_ZLIB NAMES libz.a REQUIRED)
enable_language(C)
add_library(spng_static STATIC ${ZORM_SPNG_SOURCE_DIR}/spng/spng.c)
target_compile_definitions(spng_static PUBLIC SPNG_STATIC)
target_include_directories(spng_static SYSTEM PUBLIC ${ZORM_SPNG_SOURCE_DIR}/spng)
target_link_libraries(spng_static PRIVATE ${ZORM_WINDOWS_ZLIB})
set_target_properties(spng_static PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
add_library(spng::spng ALIAS spng_static)
