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
execute_process(COMMAND ${EXE} -max_total_time=${SECONDS} -rss_limit_mb=2048 -timeout=10
                        -print_final_stats=0 ${options} ${CORPUS}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  string(LENGTH "${err}" n)
  if(n GREATER 6000)
    math(EXPR start "${n} - 6000")
    string(SUBSTRING "${err}" ${start} 6000 err)
  endif()
  message(FATAL_ERROR "fuzz target failed (${rc}):\n${err}")
endif()
