# The libraries of the Windows build, which Debian ships only for Linux:
#  - CLI11 and nlohmann-json are header-only: their headers are copied into
#    the build, since adding /usr/include would bring Linux's C headers along;
#  - GoogleTest is compiled from Debian's googletest sources;
#  - libspng, libzip and Mbed TLS are compiled from their Debian source
#    packages, fetched by scripts/install-windows-deps.sh, over Debian's zlib
#    for Windows.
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

if(ZORM_MOD_PACKS)
  # libzip for mod packs, with zlib's deflate alone: no other compression
  # method, no encryption (an encrypted pack is refused anyway; libzip's
  # configure warns that AES is off), no tools or tests. On Windows its
  # zip_open takes the path as UTF-8 and opens it by the UTF-16 name, as
  # skin/io does.
  set(ZORM_LIBZIP_SOURCE_DIR ${zorm_deps}/libzip CACHE PATH "The libzip source tree for the Windows build")
  if(NOT EXISTS ${ZORM_LIBZIP_SOURCE_DIR}/lib/zip.h)
    message(FATAL_ERROR "No libzip source in ${ZORM_LIBZIP_SOURCE_DIR}: run scripts/install-windows-deps.sh")
  endif()
  foreach(libzip_option ENABLE_COMMONCRYPTO ENABLE_GNUTLS ENABLE_MBEDTLS ENABLE_OPENSSL ENABLE_WINDOWS_CRYPTO
                        ENABLE_BZIP2 ENABLE_LZMA ENABLE_ZSTD BUILD_TOOLS BUILD_REGRESS BUILD_EXAMPLES BUILD_DOC
                        BUILD_SHARED_LIBS LIBZIP_DO_INSTALL SHARED_LIB_VERSIONNING)
    set(${libzip_option} OFF CACHE BOOL "" FORCE)
  endforeach()
  # The static zlib, not its DLL's import library.
  set(ZLIB_LIBRARY ${ZORM_WINDOWS_ZLIB} CACHE FILEPATH "" FORCE)
  # libzip hides its internal symbols, which its old minimum CMake version
  # would not do for a static library.
  set(CMAKE_POLICY_DEFAULT_CMP0063 NEW)
  add_subdirectory(${ZORM_LIBZIP_SOURCE_DIR} ${zorm_deps}/libzip-build EXCLUDE_FROM_ALL SYSTEM)
  unset(CMAKE_POLICY_DEFAULT_CMP0063)
  set_target_properties(zip PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
  # Its tables of Win32 file functions take every name as void*, for the
  # ANSI and the UTF-16 functions alike: GCC's warning on each entry is noise.
  target_compile_options(zip PRIVATE -Wno-incompatible-pointer-types)

  # Mbed TLS for the packs' SHA-256 digests: its SHA-256 and the zeroising it
  # calls, from its crypto library, with its default configuration.
  set(ZORM_MBEDTLS_SOURCE_DIR ${zorm_deps}/mbedtls CACHE PATH "The Mbed TLS source tree for the Windows build")
  if(NOT EXISTS ${ZORM_MBEDTLS_SOURCE_DIR}/library/sha256.c)
    message(FATAL_ERROR "No Mbed TLS source in ${ZORM_MBEDTLS_SOURCE_DIR}: run scripts/install-windows-deps.sh")
  endif()
  add_library(mbedcrypto_sha256 STATIC ${ZORM_MBEDTLS_SOURCE_DIR}/library/sha256.c
                                       ${ZORM_MBEDTLS_SOURCE_DIR}/library/platform_util.c)
  target_include_directories(mbedcrypto_sha256 SYSTEM PUBLIC ${ZORM_MBEDTLS_SOURCE_DIR}/include)
  target_include_directories(mbedcrypto_sha256 PRIVATE ${ZORM_MBEDTLS_SOURCE_DIR}/library)
  set_target_properties(mbedcrypto_sha256 PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
  add_library(MbedTLS::mbedcrypto ALIAS mbedcrypto_sha256)
endif()
