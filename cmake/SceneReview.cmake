# Review composites of each scene as the game lays it out: kelmora-sim plays
# assets/review/<scene>.script on the scene's screen and dumps it, the dump
# becomes asset-review/layouts/<scene>.txt (tools/assets/layout-from-dump.sh),
# and that layout is drawn from pack images into asset-review/scene-<scene>.png.
# The tray contrast check measures the same layouts. No position is written down
# twice: the layouts come from the scenes' definitions through the game itself.
#
# Every assets/review/<scene>.script makes one; its first line names the
# screen the runner starts on ("# screen: Eye_SurgeryView").
#
# Included by the top level after kelmora-sim is defined, with the asset
# pipeline (Assets.cmake) in the same scope.

set(_review_tools "${KELMORA_ASSET_ROOT}/tools/assets")
set(_scene_layouts "")
set(_scene_sheets "")
file(GLOB _review_scripts CONFIGURE_DEPENDS "${KELMORA_ASSET_ROOT}/assets/review/*.script")
foreach(_script IN LISTS _review_scripts)
  get_filename_component(_scene "${_script}" NAME_WE)
  file(STRINGS "${_script}" _first LIMIT_COUNT 1)
  if(NOT _first MATCHES "^# screen: ([A-Za-z0-9_]+)$")
    message(FATAL_ERROR "Scene review: ${_script} must start with a line \"# screen: <screen name>\"")
  endif()
  set(_screen "${CMAKE_MATCH_1}")
  set(_trace "${KELMORA_ASSET_REVIEW_DIR}/scene-${_scene}.trace")
  set(_layout "${KELMORA_ASSET_REVIEW_DIR}/layouts/${_scene}.txt")
  set(_sheet "${KELMORA_ASSET_REVIEW_DIR}/scene-${_scene}.png")
  add_custom_command(OUTPUT "${_layout}"
    COMMAND "$<TARGET_FILE:kelmora-sim>" --script "${_script}" --trace "${_trace}" --seed 1
            --assets "${KELMORA_PACK_DIR}" --scene ${_screen}
    COMMAND bash "${_review_tools}/layout-from-dump.sh" "${_trace}" "${KELMORA_PACK_DIR}" "${_layout}"
    DEPENDS kelmora-sim "${KELMORA_ASSET_REVIEW_DIR}/pack-complete.stamp" "${_script}" "${_review_tools}/layout-from-dump.sh" "${_review_tools}/png-size.sh"
    COMMENT "scene layout ${_scene}, as the game builds it" VERBATIM)
  add_custom_command(OUTPUT "${_sheet}"
    COMMAND bash "${_review_tools}/scene-check.sh" "${_layout}" "${KELMORA_PACK_DIR}" "${_sheet}"
    DEPENDS ${_png_outputs} "${_layout}" "${_review_tools}/scene-check.sh" "${_review_tools}/png-size.sh"
    COMMENT "scene composite ${_scene}" VERBATIM)
  list(APPEND _scene_layouts "${_layout}")
  list(APPEND _scene_sheets "${_sheet}")
endforeach()
# The tests' contrast check reads the same layouts.
set_property(GLOBAL PROPERTY KELMORA_SCENE_LAYOUTS "${_scene_layouts}")

# The offered tool against the same tool dimmed, for every tray icon of every
# scene layout (lines marked "# tray icon"); the build stops under the bar.
set(_contrast_report "${KELMORA_ASSET_REVIEW_DIR}/tray-contrast.txt")
add_custom_command(OUTPUT "${_contrast_report}"
  COMMAND bash "${_review_tools}/check-tray-contrast.sh" "${KELMORA_PACK_DIR}" "${_contrast_report}" -- ${_scene_layouts}
  DEPENDS ${_png_outputs} ${_scene_layouts} "${_review_tools}/check-tray-contrast.sh" "${_review_tools}/scene-check.sh"
  COMMENT "measuring how the offered tool stands out on the tray" VERBATIM)

add_custom_target(kelmora_scene_review ALL DEPENDS ${_scene_sheets} "${_contrast_report}")
