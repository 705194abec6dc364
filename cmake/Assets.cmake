# Builds the game's asset pack: every image, sound and particle description the
# game asks for by name, as flat files in KELMORA_PACK_DIR.
#
# assets/manifest.txt is the list of files the pack provides. Each entry is made
# from one source, found by the entry's extension:
#   .png                 assets/art/<name without .png>.svg, rasterised by rsvg-convert
#   .mp3 .wav .m4a       assets/sound/<name>.sh, a recipe run by tools/assets/make-sound.sh
#                        (an .m4a then re-encoded as MP3 under its name: tools/assets/mixer-form.sh)
#   .plist               assets/particles/<name> (copied) or <name>.in (texture embedded)
# One custom command per file, so make -j spreads the work and an edit re-makes
# only what it touches. A manifest entry without a source stops the configure
# step; a recipe that produced nothing stops the build (tools/assets/check-pack.sh).

get_filename_component(KELMORA_ASSET_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
if(NOT DEFINED KELMORA_PACK_DIR)
  set(KELMORA_PACK_DIR "${CMAKE_BINARY_DIR}/pack")
endif()
# Review material (contact sheet, scene composites) stays out of the pack.
set(KELMORA_ASSET_REVIEW_DIR "${CMAKE_BINARY_DIR}/asset-review")

set(_assets "${KELMORA_ASSET_ROOT}/assets")
set(_tools "${KELMORA_ASSET_ROOT}/tools/assets")
set(KELMORA_ASSET_MANIFEST "${_assets}/manifest.txt")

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

file(STRINGS "${KELMORA_ASSET_MANIFEST}" _manifest_lines ENCODING UTF-8)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${KELMORA_ASSET_MANIFEST}")

set(_pack_outputs "")
set(_png_outputs "")
set(_sound_outputs "")
set(_no_source "")
set(_sound_helpers "${_tools}/make-sound.sh" "${_tools}/sound-lib.sh")

foreach(_name IN LISTS _manifest_lines)
  string(STRIP "${_name}" _name)
  if(_name STREQUAL "" OR _name MATCHES "^#")
    continue()
  endif()
  set(_out "${KELMORA_PACK_DIR}/${_name}")
  if(_name MATCHES "\\.png$")
    string(REGEX REPLACE "\\.png$" ".svg" _svg "${_name}")
    set(_src "${_assets}/art/${_svg}")
    if(NOT EXISTS "${_src}")
      list(APPEND _no_source "${_name} (wants assets/art/${_svg})")
      continue()
    endif()
    add_custom_command(OUTPUT "${_out}"
      COMMAND bash "${_tools}/render-svg.sh" "${_src}" "${_out}"
      DEPENDS "${_src}" "${_tools}/render-svg.sh"
      COMMENT "art ${_name}" VERBATIM)
    list(APPEND _png_outputs "${_out}")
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
      set(_tex_svg "${_assets}/art/${_embed}")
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
  message(FATAL_ERROR "Asset pipeline: manifest entries with no source:\n  ${_missing_text}")
endif()

# Every manifest entry must come out of its recipe as a non-empty file.
set(_pack_stamp "${KELMORA_ASSET_REVIEW_DIR}/pack-complete.stamp")
add_custom_command(OUTPUT "${_pack_stamp}"
  COMMAND bash "${_tools}/check-pack.sh" "${KELMORA_ASSET_MANIFEST}" "${KELMORA_PACK_DIR}" "${_pack_stamp}"
  DEPENDS ${_pack_outputs} "${KELMORA_ASSET_MANIFEST}" "${_tools}/check-pack.sh"
  COMMENT "checking the asset pack against assets/manifest.txt" VERBATIM)

# Review sheets: every image with its name and size, and each scene's parts at
# their layout points with the layer squeeze applied, as a player sees them.
set(_review_outputs "${KELMORA_ASSET_REVIEW_DIR}/contact-sheet.png")
add_custom_command(OUTPUT "${KELMORA_ASSET_REVIEW_DIR}/contact-sheet.png"
  COMMAND bash "${_tools}/contact-sheet.sh" "${KELMORA_ASSET_MANIFEST}" "${KELMORA_PACK_DIR}"
          "${KELMORA_ASSET_REVIEW_DIR}/contact-sheet.png"
  DEPENDS ${_png_outputs} "${_tools}/contact-sheet.sh" "${_tools}/png-size.sh"
  COMMENT "asset contact sheet" VERBATIM)
file(GLOB _scene_layouts CONFIGURE_DEPENDS "${_assets}/review/*.txt")
foreach(_layout IN LISTS _scene_layouts)
  get_filename_component(_scene "${_layout}" NAME_WE)
  set(_sheet "${KELMORA_ASSET_REVIEW_DIR}/scene-${_scene}.png")
  add_custom_command(OUTPUT "${_sheet}"
    COMMAND bash "${_tools}/scene-check.sh" "${_layout}" "${KELMORA_PACK_DIR}" "${_sheet}"
    DEPENDS ${_png_outputs} "${_layout}" "${_tools}/scene-check.sh" "${_tools}/png-size.sh"
    COMMENT "scene composite ${_scene}" VERBATIM)
  list(APPEND _review_outputs "${_sheet}")
endforeach()

# The offered tool against the same tool dimmed, for every tray icon of every
# scene layout (lines marked "# tray icon"); the build stops under the bar.
set(_contrast_report "${KELMORA_ASSET_REVIEW_DIR}/tray-contrast.txt")
add_custom_command(OUTPUT "${_contrast_report}"
  COMMAND bash "${_tools}/check-tray-contrast.sh" "${KELMORA_PACK_DIR}" "${_contrast_report}" -- ${_scene_layouts}
  DEPENDS ${_png_outputs} ${_scene_layouts} "${_tools}/check-tray-contrast.sh" "${_tools}/scene-check.sh"
  COMMENT "measuring how the offered tool stands out on the tray" VERBATIM)
list(APPEND _review_outputs "${_contrast_report}")

# Loudness, peaks and the music's loop seam of every sound, as the game decodes
# them; the build stops if one is off level, clips or clicks.
set(_sound_report "${KELMORA_ASSET_REVIEW_DIR}/sound-levels.txt")
add_custom_command(OUTPUT "${_sound_report}"
  COMMAND bash "${_tools}/check-sounds.sh" "${KELMORA_PACK_DIR}" "${_sound_report}"
  DEPENDS ${_sound_outputs} "${_tools}/check-sounds.sh" "${_tools}/sound-lib.sh"
  COMMENT "measuring the loudness of every sound" VERBATIM)
list(APPEND _review_outputs "${_sound_report}")

add_custom_target(kelmora_assets ALL DEPENDS ${_pack_outputs} "${_pack_stamp}" ${_review_outputs})
