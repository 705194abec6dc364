# The spoken lines of the pack, for the game: the first field of every line of
# assets/sound/voices.txt, written as C string literals to
# <build>/generated/spoken_lines.inc, so the game tells the audio service which
# files are voices (heard whole) from the same one list the asset build speaks.
set(_spoken_list "${CMAKE_SOURCE_DIR}/assets/sound/voices.txt")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_spoken_list}")
file(STRINGS "${_spoken_list}" _spoken_entries REGEX "^[^#].*[|]")
set(_spoken_text "// Made by cmake/SpokenLines.cmake from assets/sound/voices.txt.\n")
foreach(_entry IN LISTS _spoken_entries)
  string(REGEX REPLACE "[|].*$" "" _spoken_file "${_entry}")
  if(_spoken_file MATCHES "[\"\\\\]")
    message(FATAL_ERROR "assets/sound/voices.txt: a file name may hold no quote or backslash: ${_spoken_file}")
  endif()
  string(APPEND _spoken_text "\"${_spoken_file}\",\n")
endforeach()
set(KELMORA_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
file(CONFIGURE OUTPUT "${KELMORA_GENERATED_DIR}/spoken_lines.inc" CONTENT "${_spoken_text}")
