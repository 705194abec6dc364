# Builds the game's asset pack: every image, sound and particle description the
# game asks for by name, as flat files in KELMORA_PACK_DIR.
#
# The pack is every source found under assets/, each file named after its source:
#   assets/art/<name>.svg              <name>.png, rasterised by rsvg-convert
#   assets/art/<name>.recolor          <name>.png, a later patient: the first patient's SVG that the
#                                      recipe names, recoloured (tools/assets/recolor-svg.py), rasterised
#   assets/sound/<name>.sh             <name> (.mp3 .wav .m4a), a recipe run by tools/assets/make-sound.sh
#                                      (an .m4a then re-encoded as MP3 under its name: tools/assets/mixer-form.sh)
#   assets/sound/voices.txt            one spoken line a line, each its own pack file, spoken by
#                                      Piper's neural voice (tools/assets/spoken-line.sh), or taken
#                                      from assets/sound/recorded/ when a recording of it is there
#   assets/particles/<name>            <name> (.plist), copied
#   assets/particles/<name>.in         <name> (.plist), with the texture its first line names
#                                      (assets/particles/<texture>.svg) embedded
# So a new image is its SVG alone. The names found are written to
# pack-files.txt in the build folder. One custom command per file, so make -j
# spreads the work and an edit re-makes only what it touches. A source of no
# known kind stops the configure step; a recipe that produced nothing stops the
# build (tools/assets/check-pack.sh), and the tests check that every file the
# game's code names is in the pack (tests/assets/check-named-files.sh).

get_filename_component(KELMORA_ASSET_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
if(NOT DEFINED KELMORA_PACK_DIR)
  set(KELMORA_PACK_DIR "${CMAKE_BINARY_DIR}/pack")
endif()
# Review material (contact sheet, scene composites) stays out of the pack.
set(KELMORA_ASSET_REVIEW_DIR "${CMAKE_BINARY_DIR}/asset-review")

set(_assets "${KELMORA_ASSET_ROOT}/assets")
set(_tools "${KELMORA_ASSET_ROOT}/tools/assets")
set(KELMORA_PACK_FILES "${CMAKE_BINARY_DIR}/pack-files.txt")

find_program(KELMORA_RSVG_CONVERT rsvg-convert)
find_program(KELMORA_FFMPEG ffmpeg)
find_program(KELMORA_TEXT2WAVE text2wave)
set(_voice "/usr/share/festival/voices/us/cmu_us_slt_arctic_hts")
foreach(_tool KELMORA_RSVG_CONVERT KELMORA_FFMPEG KELMORA_TEXT2WAVE)
  if(NOT ${_tool})
    message(FATAL_ERROR "Asset pipeline: ${_tool} not found. Install librsvg2-bin, ffmpeg, festival "
                        "and festvox-us-slt-hts (scripts/install-deps.sh does it).")
  endif()
endforeach()
if(NOT EXISTS "${_voice}")
  message(FATAL_ERROR "Asset pipeline: festival's voice ${_voice} is missing. Install "
                      "festvox-us-slt-hts (scripts/install-deps.sh does it).")
endif()

# Every pack file's name, from the sources (sorted by the globs).
file(GLOB _art_sources CONFIGURE_DEPENDS "${_assets}/art/*.svg" "${_assets}/art/*.recolor")
file(GLOB _sound_sources CONFIGURE_DEPENDS "${_assets}/sound/*.sh")
file(GLOB _particle_sources CONFIGURE_DEPENDS "${_assets}/particles/*.plist" "${_assets}/particles/*.plist.in")
set(_pack_names "")
# The spoken lines: the first field of every line of voices.txt that is not a comment.
set(_voice_list "${_assets}/sound/voices.txt")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_voice_list}")
file(STRINGS "${_voice_list}" _voice_entries REGEX "^[^#].*[|]")
set(_voice_lines "")
foreach(_entry IN LISTS _voice_entries)
  string(REGEX REPLACE "[|].*$" "" _line_file "${_entry}")
  if(EXISTS "${_assets}/sound/${_line_file}.sh")
    message(FATAL_ERROR "Asset pipeline: ${_line_file} is both a line of voices.txt and a recipe in assets/sound/")
  endif()
  list(APPEND _voice_lines "${_line_file}")
endforeach()
set(KELMORA_SPOKEN_LINES "${_voice_lines}")
file(GLOB _recordings CONFIGURE_DEPENDS "${_assets}/sound/recorded/*.wav" "${_assets}/sound/recorded/*.flac")

# The neural voice: Piper in a virtual environment of this build and its voices
# from the model hub (tools/assets/piper-setup.sh); without them, one line says
# so and the lines are spoken by festival as before. Delete build/piper to try again.
option(KELMORA_NEURAL_VOICES "Speak the pack's lines with Piper's neural voice (else festival's)" ON)
set(_piper_dir "${CMAKE_BINARY_DIR}/piper")
set(_piper_state "${_piper_dir}/state.sh")
set(_piper_mode on)
if(NOT KELMORA_NEURAL_VOICES)
  set(_piper_mode off)
endif()
add_custom_command(OUTPUT "${_piper_state}"
  COMMAND bash "${_tools}/piper-setup.sh" "${_piper_dir}" "${_piper_state}" ${_piper_mode}
  DEPENDS "${_tools}/piper-setup.sh" "${_tools}/piper-requirements.txt"
  COMMENT "the neural voice (Piper and its voices from the model hub)" VERBATIM)
set(KELMORA_PIPER_STATE "${_piper_state}")

# Art, then sounds (recipes and spoken lines in one sorted run), then particles.
foreach(_kind art sound particle)
  set(_kind_names "")
  foreach(_src IN LISTS _${_kind}_sources)
    get_filename_component(_file "${_src}" NAME)
    string(REGEX REPLACE "\\.(svg|recolor)$" ".png" _file "${_file}")
    string(REGEX REPLACE "\\.(sh|in)$" "" _file "${_file}")
    list(APPEND _kind_names "${_file}")
  endforeach()
  if(_kind STREQUAL "sound")
    list(APPEND _kind_names ${_voice_lines})
    list(SORT _kind_names)
  endif()
  list(APPEND _pack_names ${_kind_names})
endforeach()
list(REMOVE_DUPLICATES _pack_names)  # a template and a copy of one name: the template is made
list(JOIN _pack_names "\n" _pack_list_text)
file(GENERATE OUTPUT "${KELMORA_PACK_FILES}" CONTENT "${_pack_list_text}\n")

set(_pack_outputs "")
set(_png_outputs "")
set(_sound_outputs "")
set(_no_source "")
set(_sound_helpers "${_tools}/make-sound.sh" "${_tools}/sound-lib.sh")

foreach(_name IN LISTS _pack_names)
  set(_out "${KELMORA_PACK_DIR}/${_name}")
  if(_name MATCHES "\\.png$")
    string(REGEX REPLACE "\\.png$" ".svg" _svg "${_name}")
    set(_src "${_assets}/art/${_svg}")
    string(REGEX REPLACE "\\.png$" ".recolor" _recolor "${_name}")
    if(NOT EXISTS "${_src}" AND EXISTS "${_assets}/art/${_recolor}")
      # A later patient: made from the art its recipe names, so it depends on all of the art.
      set(_recipe "${_assets}/art/${_recolor}")
      file(STRINGS "${_recipe}" _from REGEX "^from ")
      string(REGEX REPLACE "^from " "" _from "${_from}")
      file(GLOB _parts "${_assets}/art/parts/*.svgpart")
      add_custom_command(OUTPUT "${_out}"
        COMMAND bash "${_tools}/render-recolor.sh" "${_recipe}" "${_out}"
        DEPENDS "${_recipe}" "${_assets}/art/${_from}" ${_parts} "${_tools}/render-recolor.sh"
                "${_tools}/recolor-svg.py" "${_tools}/render-svg.sh"
        COMMENT "art ${_name} (recoloured)" VERBATIM)
      list(APPEND _png_outputs "${_out}")
      list(APPEND _pack_outputs "${_out}")
      continue()
    endif()
    if(NOT EXISTS "${_src}")
      list(APPEND _no_source "${_name} (wants assets/art/${_svg})")
      continue()
    endif()
    add_custom_command(OUTPUT "${_out}"
      COMMAND bash "${_tools}/render-svg.sh" "${_src}" "${_out}"
      DEPENDS "${_src}" "${_tools}/render-svg.sh"
      COMMENT "art ${_name}" VERBATIM)
    list(APPEND _png_outputs "${_out}")
  elseif(_name IN_LIST _voice_lines)
    set(_mixer_form "")
    if(_name MATCHES "\\.m4a$")
      set(_mixer_form COMMAND bash "${_tools}/mixer-form.sh" "${_out}")
    endif()
    add_custom_command(OUTPUT "${_out}"
      COMMAND bash "${_tools}/make-sound.sh" "${_tools}/spoken-line.sh" "${_out}"
              "${_voice_list}" "${_name}" "${_piper_state}" "${_assets}/sound/recorded"
      ${_mixer_form}
      DEPENDS "${_voice_list}" "${_tools}/spoken-line.sh" "${_tools}/piper-say.py" "${_piper_state}"
              ${_sound_helpers} "${_tools}/mixer-form.sh" ${_recordings}
      COMMENT "spoken line ${_name}" VERBATIM)
    list(APPEND _sound_outputs "${_out}")
  elseif(_name MATCHES "\\.(mp3|wav|m4a)$")
    set(_src "${_assets}/sound/${_name}.sh")
    if(NOT EXISTS "${_src}")
      list(APPEND _no_source "${_name} (wants assets/sound/${_name}.sh)")
      continue()
    endif()
    # An .m4a keeps its name but is stored in a form every host's decoder
    # reads (tools/assets/mixer-form.sh).
    set(_mixer_form "")
    if(_name MATCHES "\\.m4a$")
      set(_mixer_form COMMAND bash "${_tools}/mixer-form.sh" "${_out}")
    endif()
    add_custom_command(OUTPUT "${_out}"
      COMMAND bash "${_tools}/make-sound.sh" "${_src}" "${_out}"
      ${_mixer_form}
      DEPENDS "${_src}" ${_sound_helpers} "${_tools}/mixer-form.sh"
      COMMENT "sound ${_name}" VERBATIM)
    list(APPEND _sound_outputs "${_out}")
  elseif(_name MATCHES "\\.plist$")
    set(_src "${_assets}/particles/${_name}")
    if(EXISTS "${_src}.in")
      # The template names the art that is embedded as gzip+base64 textureImageData.
      file(STRINGS "${_src}.in" _embed REGEX "^<!-- embed: .* -->$")
      string(REGEX REPLACE "^<!-- embed: (.*) -->$" "\\1" _embed "${_embed}")
      set(_tex_svg "${_assets}/particles/${_embed}")
      if(_embed STREQUAL "" OR NOT EXISTS "${_tex_svg}")
        list(APPEND _no_source "${_name} (its template embeds missing art '${_embed}')")
        continue()
      endif()
      add_custom_command(OUTPUT "${_out}"
        COMMAND bash "${_tools}/make-particle.sh" "${_src}.in" "${_out}" "${_tex_svg}"
        DEPENDS "${_src}.in" "${_tex_svg}" "${_tools}/make-particle.sh" "${_tools}/render-svg.sh"
        COMMENT "particles ${_name} (embedded texture)" VERBATIM)
    elseif(EXISTS "${_src}")
      add_custom_command(OUTPUT "${_out}"
        COMMAND bash "${_tools}/make-particle.sh" "${_src}" "${_out}"
        DEPENDS "${_src}" "${_tools}/make-particle.sh"
        COMMENT "particles ${_name}" VERBATIM)
    else()
      list(APPEND _no_source "${_name} (wants assets/particles/${_name} or ${_name}.in)")
      continue()
    endif()
  else()
    list(APPEND _no_source "${_name} (no recipe for this kind of file)")
    continue()
  endif()
  list(APPEND _pack_outputs "${_out}")
endforeach()

if(_no_source)
  list(JOIN _no_source "\n  " _missing_text)
  message(FATAL_ERROR "Asset pipeline: sources the pipeline cannot make:\n  ${_missing_text}")
endif()

# Every pack file must come out of its recipe as a non-empty file.
set(_pack_stamp "${KELMORA_ASSET_REVIEW_DIR}/pack-complete.stamp")
add_custom_command(OUTPUT "${_pack_stamp}"
  COMMAND bash "${_tools}/check-pack.sh" "${KELMORA_PACK_FILES}" "${KELMORA_PACK_DIR}" "${_pack_stamp}"
  DEPENDS ${_pack_outputs} "${KELMORA_PACK_FILES}" "${_tools}/check-pack.sh"
  COMMENT "checking the asset pack against its sources" VERBATIM)

# Review sheet: every image with its name and size.
set(_review_outputs "${KELMORA_ASSET_REVIEW_DIR}/contact-sheet.png")
add_custom_command(OUTPUT "${KELMORA_ASSET_REVIEW_DIR}/contact-sheet.png"
  COMMAND bash "${_tools}/contact-sheet.sh" "${KELMORA_PACK_FILES}" "${KELMORA_PACK_DIR}"
          "${KELMORA_ASSET_REVIEW_DIR}/contact-sheet.png"
  DEPENDS ${_png_outputs} "${_tools}/contact-sheet.sh" "${_tools}/png-size.sh"
  COMMENT "asset contact sheet" VERBATIM)
# The scene composites and the tray contrast check read the scenes the game
# builds, so they come after the runner: cmake/SceneReview.cmake.

# Loudness, peaks and the music's loop seam of every sound, as the game decodes
# them; the build stops if one is off level, clips or clicks.
set(_sound_report "${KELMORA_ASSET_REVIEW_DIR}/sound-levels.txt")
add_custom_command(OUTPUT "${_sound_report}"
  COMMAND bash "${_tools}/check-sounds.sh" "${KELMORA_PACK_DIR}" "${_sound_report}"
  DEPENDS ${_sound_outputs} "${_tools}/check-sounds.sh" "${_tools}/sound-lib.sh"
  COMMENT "measuring the loudness of every sound" VERBATIM)
list(APPEND _review_outputs "${_sound_report}")

add_custom_target(kelmora_assets ALL DEPENDS ${_pack_outputs} "${_pack_stamp}" ${_review_outputs})
