# Runs one fuzz target for a fixed time over a corpus folder seeded from SEEDS.
file(MAKE_DIRECTORY ${CORPUS})
if(EXISTS ${SEEDS})
  file(GLOB seedfiles ${SEEDS}/*)
  foreach(f ${seedfiles})
    file(COPY ${f} DESTINATION ${CORPUS})
  endforeach()
endif()
# The target's own flags, one a line.
set(options)
if(OPTIONS AND EXISTS ${OPTIONS})
  file(STRINGS ${OPTIONS} options REGEX "^-")
endif()
# Scratch files of a run go to a folder of its own, emptied before and after: libFuzzer ends a
# timed run without the process's exit handlers.
set(scratch ${CORPUS}.tmp)
file(REMOVE_RECURSE ${scratch})
file(MAKE_DIRECTORY ${scratch})
# Every UBSan report ends the run, as a crash or a leak does: a recovered report would pass.
# ASan leaves out what it finds inside the libraries asan.supp names (faults of dependencies).
execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${scratch} UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
                        ASAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/asan.supp
                        ${EXE} -max_total_time=${SECONDS} -rss_limit_mb=2048 -timeout=10
                        -print_final_stats=0 ${options} ${CORPUS}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
file(REMOVE_RECURSE ${scratch})
if(NOT rc EQUAL 0)
  string(LENGTH "${err}" n)
  if(n GREATER 6000)
    math(EXPR start "${n} - 6000")
    string(SUBSTRING "${err}" ${start} 6000 err)
  endif()
  message(FATAL_ERROR "fuzz target failed (${rc}):\n${err}")
endif()
