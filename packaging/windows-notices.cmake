# Writes THIRD-PARTY.txt: gcftool.exe carries, linked in, libspng, zlib,
# CLI11, nlohmann-json, libzip and Mbed TLS (with mod packs) and the mingw-w64
# and GCC runtimes, and zorm-skin-manager.exe libspng, zlib and the same
# runtimes; their licences ask that their notices travel with them. Taken from
# the sources and from the Debian packages the build used. Run with
# -DSPNG_LICENSE=... -DOUTPUT=..., and -DLIBZIP_LICENSE=... -DMBEDTLS_LICENSE=...
# when gcftool has mod packs.
set(parts
  "libspng|${SPNG_LICENSE}"
  "zlib|/usr/share/doc/libz-mingw-w64-dev/copyright"
  "CLI11|/usr/share/doc/libcli11-dev/copyright"
  "nlohmann-json|/usr/share/doc/nlohmann-json3-dev/copyright"
  "mingw-w64 runtime and winpthreads|/usr/share/doc/mingw-w64-x86-64-dev/copyright"
  "GCC runtime (libstdc++, libgcc)|/usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright")
if(LIBZIP_LICENSE)
  list(APPEND parts "libzip|${LIBZIP_LICENSE}")
endif()
if(MBEDTLS_LICENSE)
  list(APPEND parts "Mbed TLS (its SHA-256)|${MBEDTLS_LICENSE}")
endif()
string(CONCAT text "gcftool.exe and zorm-skin-manager.exe include the following software, under these terms\n"
       "(zorm-skin-manager.exe: libspng, zlib and the runtimes; gcftool.exe: all of them).\n")
foreach(part IN LISTS parts)
  string(REPLACE "|" ";" fields "${part}")
  list(GET fields 0 name)
  list(GET fields 1 file)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "missing notice for ${name}: ${file}")
  endif()
  file(READ "${file}" notice)
  string(APPEND text "\n==== ${name} ====\n\n${notice}")
endforeach()
file(WRITE "${OUTPUT}" "${text}")
