# The C libraries of the engine, built for the browser from Debian's own
# source packages. scripts/web-deps.sh fetches and unpacks them into
# KELMORA_WEB_DEPS_DIR; here they become the same targets the native build
# gets from pkg-config and FindZLIB, so the engine's CMake does not change.
set(KELMORA_WEB_DEPS_DIR "${CMAKE_BINARY_DIR}/deps" CACHE PATH "Unpacked Debian sources of zlib and tinyxml2")
set(_zlib "${KELMORA_WEB_DEPS_DIR}/src/zlib")
set(_tinyxml2 "${KELMORA_WEB_DEPS_DIR}/src/tinyxml2")
if(NOT EXISTS "${_zlib}/zlib.h" OR NOT EXISTS "${_tinyxml2}/tinyxml2.cpp")
  message(FATAL_ERROR "Web build: Debian sources of zlib and tinyxml2 are not in ${KELMORA_WEB_DEPS_DIR}/src; "
                      "run scripts/web-deps.sh ${KELMORA_WEB_DEPS_DIR} (scripts/web.sh does it)")
endif()

set(_zlib_sources adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees
    trees uncompr zutil)
list(TRANSFORM _zlib_sources PREPEND "${_zlib}/")
list(TRANSFORM _zlib_sources APPEND ".c")
add_library(web_zlib STATIC ${_zlib_sources})
target_include_directories(web_zlib SYSTEM PUBLIC "${_zlib}")
target_compile_definitions(web_zlib PRIVATE Z_HAVE_UNISTD_H)
target_compile_options(web_zlib PRIVATE -w)
add_library(ZLIB::ZLIB ALIAS web_zlib)

add_library(web_tinyxml2 STATIC "${_tinyxml2}/tinyxml2.cpp")
target_include_directories(web_tinyxml2 SYSTEM PUBLIC "${_tinyxml2}")
target_compile_options(web_tinyxml2 PRIVATE -w)
add_library(PkgConfig::TINYXML2 ALIAS web_tinyxml2)

# Header-only libraries from Debian's packages, offered without the rest of
# the machine's /usr/include (its C library headers are not the browser's).
set(_headers "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${_headers}")
foreach(_lib nlohmann)
  if(NOT EXISTS "/usr/include/${_lib}")
    message(FATAL_ERROR "Web build: /usr/include/${_lib} missing (scripts/install-deps.sh installs it)")
  endif()
  file(CREATE_LINK "/usr/include/${_lib}" "${_headers}/${_lib}" SYMBOLIC)
endforeach()
include_directories(SYSTEM "${_headers}")
