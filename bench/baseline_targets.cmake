# Adds moment_frame_bench.cpp, found beside this file, to another checkout's
# build, so a baseline (today's main, say) is timed by the very same program:
#   cmake -S BASELINE -B BASELINE/build-bench -DCMAKE_PROJECT_INCLUDE=<this file>
# scripts/bench.sh copies both files into the baseline's build folder first.
# The project's own lists are read first; the target is added once they are
# done, when the libraries it links exist.
include_guard(GLOBAL)  # once, however many projects the lists declare
set(KELMORA_MOMENT_BENCH_SOURCE "${CMAKE_CURRENT_LIST_DIR}/moment_frame_bench.cpp")
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL kelmora_add_moment_bench)

function(kelmora_add_moment_bench)
  if(NOT TARGET kelmora_sim_core)
    message(FATAL_ERROR "the baseline has no kelmora_sim_core library to time a moment with")
  endif()
  add_executable(moment_frame_bench "${KELMORA_MOMENT_BENCH_SOURCE}")
  target_link_libraries(moment_frame_bench PRIVATE kelmora_sim_core)
  target_compile_definitions(moment_frame_bench PRIVATE KELMORA_PACK="${KELMORA_PACK_DIR}")
  # Beside the baseline's own benchmarks, where scripts/bench.sh looks.
  set_target_properties(moment_frame_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
  if(TARGET kelmora_assets)
    add_dependencies(moment_frame_bench kelmora_assets)
  endif()
endfunction()
